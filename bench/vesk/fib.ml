(* fib 35: naive, non-tail recursion (bench/fib.vs by hand). *)
let rec fib n = if n < 2 then n else fib (n - 1) + fib (n - 2);;
print_int (fib 35); print_newline ();;
