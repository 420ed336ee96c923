(* A tail-recursive loop of three curried arguments, 20,000,000 iterations
   (bench/loop.vs by hand). *)
let rec loop i n acc =
  if i > n then acc else let r = i mod 7 in loop (i + 1) n (acc + (r * r) mod 7);;
print_int (loop 1 20000000 0); print_newline ();;
