(* Structural comparison of structured values through the run-time, and
   the instructions where the type is int, char or string. *)
let b x = if x then "T" else "F";;
let line l = print_endline (concat (map b l));;
type t = A | B of int | C of t * t;;
type entry = { name : string; size : int };;
line [[1; 2] = [1; 2]; [1; 2] <> [1; 2]; [1; 2] < [1; 3]; [1] < [1; 0]; [] < [0]];;
line [(1, "b") > (1, "a"); (2, "a") > (1, "z"); compare (1, 2) (1, 2) = 0];;
line [C (A, B 1) = C (A, B 1); B 2 < B 3; A < B 0; C (A, A) > B 100; A = A];;
line [{ name = "x"; size = 1 } < { name = "x"; size = 2 }; { name = "y"; size = 0 } > { name = "x"; size = 9 }];;
line ["abc" < "abd"; "ab" < "abc"; "b" > "abc"; "" = ""; compare "b" "a" > 0];;
line [max_int > min_int; -1 < 0; `a` < `b`; `z` >= `z`; 3 <= 2];;
line [1.5 < 2.5; 2.0 = 2.0; [1.0; 2.0] < [1.0; 3.0]; -1.0 > -2.0];;
type light = Red | Amber | Green;;
line [true > false; () = (); Red = Red; Red <> Amber; Amber < Green];;
(* a value compared with itself is equal without a walk; two closures are refused *)
let id x = x;;
line [id == id; "s" == "s"];;
print_endline (try if (fun x -> x) = (fun x -> x + 0) then "equal" else "different"
               with Invalid_argument s -> s);;
(* against a constant constructor or an integer: the same answers *)
let empty l = l = [];;
type t2 = K | L of int;;
line [empty []; empty [1]; L 0 <> K; K = K; [0] <> []];;
