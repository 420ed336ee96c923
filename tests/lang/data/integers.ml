(* Integers are 31-bit and wrap; division truncates toward zero and by
   zero raises; shifts count modulo 32. *)
let show n = print_int n; print_newline ();;
let say b = print_endline (if b then "yes" else "no");;
show max_int; show min_int;;
show (max_int + 1); show (min_int - 1);;
say (max_int + 1 = min_int);;
show (max_int * 2); show (65536 * 65536);;
show (1073741823 + 1073741823);;
show (-7 / 2); show (-7 mod 2); show (7 mod -2); show (7 / -2);;
show (min_int / -1);;
show (1 lsl 33); show (-1 lsr 1); show (-16 asr 2); show (5 land 3); show (5 lor 3); show (5 lxor 3);;
show (lnot 0); show (-(-5)); show (abs min_int);;
(* constants beyond 16 bits and negative literals *)
show (100000 - 99999); show (-100000 + 1); show (0x7FFFFFFF); show (-1073741824);;
let zero = 0;;
let guarded f = try show (f ()) with Division_by_zero -> print_endline "Division_by_zero";;
guarded (fun () -> 10 / zero); guarded (fun () -> 10 mod zero); guarded (fun () -> zero / 10);;
