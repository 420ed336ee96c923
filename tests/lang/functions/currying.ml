(* Partial, exact and over-application of known and unknown functions,
   functions that return functions, primitives used as values, and the
   order of evaluation of an application. *)
let show n = print_int n; print_newline ();;

let add3 x y z = 100 * x + 10 * y + z;;
show (add3 1 2 3);;
let p = add3 4;;
show (p 5 6);;
let q = p 7;;
show (q 8);;
(* one parameter, a function of two as its result: over-application *)
let k a = add3 a;;
show (k 9 8 7);;
let twice f x = f (f x);;
show (twice (add3 0 1) 5);;
let compose f g x = f (g x);;
show (compose (fun x -> x * 2) (fun x -> x + 1) 10);;

(* closures keep their own environment *)
let make_counter () = let n = ref 0 in fun () -> incr n; !n;;
let c1 = make_counter () and c2 = make_counter ();;
c1 (); c1 ();;
show (c1 ()); show (c2 ());;

let f a = fun b -> fun c -> a - b - c;;
show (f 10 3 2);;
let g = f 10;;
show (g 1 1);;

(* primitives and externals as values, whole or partially applied *)
let plus = ( + );;
show (plus 2 3);;
show (fold_left ( + ) 0 [1; 2; 3; 4]);;
let apply2 h = h 1 2;;
show (apply2 ( - ));;
show (apply2 max);;
let from_10 = ( - ) 10;;
show (from_10 3);;

let sum8 a b c d e f g h = a + b + c + d + e + f + g + h;;
show (sum8 1 2 3 4 5 6 7 8);;
let s4 = sum8 1 2 3 4;;
show (s4 10 20 30 40);;

(* arguments right to left, the function last *)
let trace s v = print_string s; v;;
let r = (trace "f" add3) (trace "a" 1) (trace "b" 2) (trace "c" 3) in
print_newline (); show r;;
