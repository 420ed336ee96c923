(* Exceptions raised several frames deep and from primitives and library
   functions; handlers that do not match pass the exception on; a handler
   sees the locals of its function as they were. *)
exception Found of int;;
exception Pair of string * int;;
exception Empty;;
let show n = print_int n; print_newline ();;

let rec dive n = if n = 0 then raise (Found 42) else 1 + dive (n - 1);;
let a = 7 in
let r = try dive 50 with Found k -> k + a in
show r;;

let outer () =
  try (try raise (Pair ("p", 3)) with Found _ -> 0 | Empty -> 1)
  with Pair (s, n) -> print_string s; n;;
show (outer ());;

let relay () = try (try raise Empty with Empty -> raise (Found 5)) with Found n -> n * 10;;
show (relay ());;

(* a handler inside a loop, around a call that raises on some iterations *)
let check n = if n mod 3 = 0 then raise (Found n) else n;;
let total = ref 0 in
for i = 1 to 10 do
  total := !total + (try check i with Found k -> 100 * k)
done;
show !total;;

let report f =
  (try f (); print_string "no exception" with
     Division_by_zero -> print_string "Division_by_zero"
   | Invalid_argument s -> print_string ("Invalid_argument " ^ s)
   | Failure s -> print_string ("Failure " ^ s)
   | Not_found -> print_string "Not_found");
  print_newline ();;
report (fun () -> show (1 / 0));
report (fun () -> show (7 mod (3 - 3)));
report (fun () -> show (hd []));
report (fun () -> show (make_vect 3 0).(3));
report (fun () -> (make_vect 3 0).(-1) <- 1);
report (fun () -> let _ = "abc".[3] in ());
report (fun () -> "abc".[-1] <- `x`);
report (fun () -> show (assoc 3 [1, 2]));
report (fun () -> failwith "mine");
report (fun () -> show (int_of_char `a`));;

(* A handler that matches none of the exception passes it on, from a
   function with locals of its own bound around it and from a phrase. *)
let pass_on x =
  let a = x + 1 in
  let b = a * 2 in
  let r = try if x > 0 then raise (Pair ("up", b)) else a with Found k -> k + a + b in
  r + 1;;
show (try pass_on 3 with Pair (s, n) -> print_string s; n);;
show (pass_on 0);;
let caught = try (let z = 5 in 1 + (try raise Empty with Found k -> k + z)) with Empty -> -5;;
show caught;;
