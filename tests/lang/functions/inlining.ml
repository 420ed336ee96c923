(* Calls of this module's small functions, which the compiler replaces by
   their bodies: each argument is still evaluated once, right to left, when
   the body uses it twice or not at all; the body's own variables are its
   own; partial and over-applications still call; a raise reaches the
   caller's handler; a string literal of the body stays one constant. *)
let trace = ref [];;
let note x = trace := x :: !trace; x;;
let twice x = x + x;;
let first x y = x;;
let sub3 a b c = a - b - c;;
let shadow x = let y = x * 10 in y + 1;;
let fail text = raise (Failure text);;
let label n = if n = 0 then "ab" else "cd";;

let rec print_list = function
    [] -> print_newline ()
  | [x] -> print_int x; print_newline ()
  | x :: rest -> print_int x; print_string " "; print_list rest;;

print_int (twice (note 1)); print_newline ();;
print_int (first (note 2) (note 3)); print_newline ();;
print_int (sub3 (note 10) (note 4) (note 1)); print_newline ();;
print_list (rev !trace);;
print_int (let y = 7 in shadow y + y); print_newline ();;
print_int (twice (twice 3)); print_newline ();;
let add = sub3 10 in print_int (add 1 2); print_newline ();;
print_int (first (fun z -> z * 2) 0 21); print_newline ();;
try fail "boom" with Failure s -> print_string s; print_newline ();;
let s = label 0 in set_nth_char s 0 `x`; print_string (label 0); print_newline ();;

(* A test made of a body whose argument is computed (bound to a local of
   the test's own): the locals after it, on both ways out, are those before
   it, in an if, a while, after && and under not. *)
let is_small x = x >= 0 && x < 10;;
let classify a b =
  let before = a * 100 in
  let r = if is_small (a + b) then before + 1 else before + 2 in
  let s = if b > 0 && not (is_small (a - b)) then r + before else r - before in
  print_int r; print_string " "; print_int s; print_newline ();;
classify 2 3;;
classify 20 3;;
classify 5 3;;
let count_small l =
  let n = ref 0 and rest = ref l in
  while !rest <> [] && is_small (hd !rest * 2) do incr n; rest := tl !rest done;
  !n;;
print_int (count_small [1; 4; 3; 7; 0]); print_newline ();;
