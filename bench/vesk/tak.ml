(* tak 28 18 9: curried, non-tail calls (bench/tak.vs by hand). *)
let rec tak x y z =
  if y < x then tak (tak (x - 1) y z) (tak (y - 1) z x) (tak (z - 1) x y) else z;;
print_int (tak 28 18 9); print_newline ();;
