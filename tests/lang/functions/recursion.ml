(* Deep and mutual recursion, tail calls in constant stack. *)
let show n = print_int n; print_newline ();;
let say b = print_string (if b then "yes" else "no"); print_newline ();;

let rec length l = match l with [] -> 0 | _ :: t -> 1 + length t;;
let rec build n acc = if n = 0 then acc else build (n - 1) (n :: acc);;
show (length (build 100000 []));;

let rec even n = if n = 0 then true else odd (n - 1)
and odd n = if n = 0 then false else even (n - 1);;
say (even 1000);;
let local_parity n =
  let rec ev n = n = 0 || od (n - 1)
  and od n = n <> 0 && ev (n - 1) in
  ev n;;
say (local_parity 7);;

(* ten million iterations: only tail calls keep the stacks small *)
let rec loop i acc = if i = 0 then acc else loop (i - 1) (acc + 2);;
show (loop 10000000 0);;
let rec ping n = if n = 0 then 0 else pong (n - 1)
and pong n = if n = 0 then 1 else ping (n - 1);;
show (ping 1000001);;

let count_down from =
  let rec go n acc = if n < 0 then acc else go (n - 1) (n :: acc) in
  go from [];;
show (list_length (count_down 9));;

