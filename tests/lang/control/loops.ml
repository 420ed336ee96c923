(* while and for loops: bounds evaluated once, a fresh variable for each
   iteration, loops that end at max_int and min_int. *)
let show n = print_int n; print_newline ();;
let trace s v = print_string s; v;;

let n = ref 0 in
while !n < 5 do incr n done;
show !n;;
let i = ref 10 in while (decr i; !i > 100) do show 0 done; show !i;;

(* bounds once, the start first *)
let hi = ref 3 in
for j = trace "lo " 1 to trace "hi " !hi do hi := 10; print_int j; print_string " " done;
print_newline ();;
for j = 3 downto 1 do print_int j done; print_newline ();;
for j = 1 to 0 do print_string "never" done;;
for j = max_int - 2 to max_int do print_int (j - max_int); print_string " " done; print_newline ();;
for j = min_int + 2 downto min_int do print_int (j - min_int); print_string " " done; print_newline ();;

(* closures made in the body keep their own iteration's value *)
let fs = make_vect 4 (fun () -> 0);;
for k = 0 to 3 do fs.(k) <- (fun () -> k * k) done;;
show (fs.(0) () + fs.(1) () + fs.(2) () + fs.(3) ());;
let acc = ref [] in
for k = 1 to 3 do
  let sq = k * k in
  acc := (fun () -> sq + k) :: !acc
done;
show (fold_left (fun s f -> s * 10 + f ()) 0 !acc);;

(* nested loops over a matrix *)
let m = make_matrix 3 4 0;;
for r = 0 to 2 do for c = 0 to 3 do m.(r).(c) <- r * c done done;;
let total = ref 0 in
for r = 0 to 2 do for c = 0 to 3 do total := !total + m.(r).(c) done done;
show !total;;
