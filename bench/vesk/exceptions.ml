(* 3,000,000 exceptions raised two calls deep and caught
   (bench/exceptions.vs by hand). The two functions are defined by
   `let rec` so that they stay calls: the compiler replaces a call of a
   small function of the module, defined by `let`, by its body, and the
   raise would then be made in the loop itself. *)
exception Found of int;;
let rec thrower x = raise (Found (x mod 3));;
let rec middle x = 1 + thrower x;;
let rec loop i n acc =
  if i > n then acc else loop (i + 1) n (acc + (try middle i with Found k -> k));;
print_int (loop 1 3000000 0); print_newline ();;
