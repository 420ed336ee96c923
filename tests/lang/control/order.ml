(* The order of evaluation: right to left for the arguments of an
   application (the function last), tuples, constructor arguments, records,
   list and vector literals and operator operands; `let ... and ...` in the
   order written; && and || only as needed. *)
let t s v = print_string s; v;;
let nl () = print_newline ();;
type shape = Box of int * int * int;;
type r = { first : int; second : int };;
let f a b c = a + b + c;;
let _ = (t "f" f) (t "1" 1) (t "2" 2) (t "3" 3) in nl ();;
let _ = (t "1" 1, t "2" 2, t "3" 3) in nl ();;
let _ = Box (t "1" 1, t "2" 2, t "3" 3) in nl ();;
let _ = { first = t "1" 1; second = t "2" 2 } in nl ();;
let _ = { second = t "2" 2; first = t "1" 1 } in nl ();;
let _ = [t "1" 1; t "2" 2; t "3" 3] in nl ();;
let _ = [| t "1" 1; t "2" 2; t "3" 3 |] in nl ();;
let _ = t "1" 1 + t "2" 2 * t "3" 3 in nl ();;
let _ = t "1" "a" ^ t "2" "b" in nl ();;
let x = t "x" 1 and y = t "y" 2 in print_int (x + y); nl ();;
let _ = t "a" false && t "b" true in nl ();;
let _ = t "a" true || t "b" true in nl ();;
let _ = t "a" true && t "b" false || t "c" true in nl ();;
if t "c" (1 < 2) then print_string "then" else print_string "else"; nl ();;
