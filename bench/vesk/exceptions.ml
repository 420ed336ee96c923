(* 3,000,000 exceptions raised two calls deep and caught
   (bench/exceptions.vs by hand). *)
exception Found of int;;
let thrower x = raise (Found (x mod 3));;
let middle x = 1 + thrower x;;
let rec loop i n acc =
  if i > n then acc else loop (i + 1) n (acc + (try middle i with Found k -> k));;
print_int (loop 1 3000000 0); print_newline ();;
