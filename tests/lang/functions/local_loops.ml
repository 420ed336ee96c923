(* Local recursive functions called only for the value of the term that
   calls them, which the compiler makes loops: the parameters bound in
   order at each iteration; closures made in the body keep their
   iteration's values; a loop whose value is an operand, entered from two
   places, with lets before its call, with a match, beside a function that
   stays a closure; many iterations; an exception out of it; six parameters
   rotated at each iteration, so that each one bound to its neighbour's
   argument would show. *)
let show n = print_int n; print_newline ();;

let diff a b = let rec go x y = if y = 0 then x else go (x - 1) (y - 1) in go a b;;
show (diff 10 3);;

let fs =
  let rec collect i acc = if i = 3 then acc else collect (i + 1) ((fun () -> i * 10) :: acc) in
  collect 0 [];;
show (list_length fs);;
iter (fun f -> show (f ())) fs;;

show (1 + (let rec sum i acc = if i = 0 then acc else sum (i - 1) (acc + i) in sum 100 0));;

let pick c =
  let rec count n k = if n = 0 then k else count (n - 1) (k + 1) in
  if c then count 5 0 else count 2 100;;
show (pick true);;
show (pick false);;

let squares n =
  let rec go i acc = if i > n then acc else let sq = i * i in let next = i + 1 in go next (acc + sq) in
  go 1 0;;
show (squares 4);;

(* inner is a loop that ends by calling outer, which stays a closure *)
let count_pairs n =
  let rec outer i acc =
    if i > n then acc
    else let rec inner j acc = if j > i then outer (i + 1) acc else inner (j + 1) (acc + 1) in
      inner 1 acc in
  outer 1 0;;
show (count_pairs 4);;

let length l = let rec go l n = match l with [] -> n | _ :: t -> go t (n + 1) in go l 0;;
show (length [1; 2; 3; 4]);;
show (diff 1000000 1000000);;

(* The first parameters passed as themselves, by one call and not by the
   other. *)
let occurrences x l =
  let rec go x n l = match l with [] -> n | y :: t -> if y = x then go x (n + 1) t else go x n t in
  go x 0 l;;
show (occurrences 2 [2; 1; 2; 3; 2]);;

(* Parameters that every call from the body passes along, after others:
   the first call's arguments are still evaluated right to left, with one
   or with several that print; a call that passes along one more. *)
let trace s v = print_string s; v;;
let sum_to n =
  let rec go i n acc = if i > n then acc else go (i + 1) n (acc + i) in
  go (trace "i " 1) (trace "n " n) (trace "acc " 0);;
let sum_from i n =
  let rec go i n acc = if i > n then acc else go (i + 1) n (acc + i) in
  go i n (trace "once " 0);;
show (sum_to 4 + sum_from 2 4);;
let weave a x b y =
  let rec go a x b y =
    if b = 0 then [a; x; b; y] else if a < 3 then go (a + 1) x (b - 1) y else go a x (b - 1) y in
  go (trace "a " a) x (trace "b " b) y;;
iter show (weave 0 7 5 9);;

let find_first p l =
  let rec go l = match l with [] -> raise Not_found | x :: t -> if p x then x else go t in
  go l;;
show (find_first (fun x -> x > 2) [1; 2; 3; 4]);;
show (try find_first (fun x -> x > 9) [1; 2] with Not_found -> -1);;

let rotate k =
  let rec go a b c d e k = if k = 0 then [a; b; c; d; e] else go b c d e a (k - 1) in
  go 1 2 3 4 5 k;;
iter show (rotate 2);;
iter show (rotate 9);;

(* Loops whose call is an operand of the term that defines them: a let's
   value with locals bound on both sides, an argument among others that
   print as they are evaluated (right to left), a condition, a case of a
   match, the body of a handler the loop leaves by an exception; and one
   called twice, which stays a closure. *)
let first_word line =
  let n = string_length line in
  let rec stop j = if j < n && nth_char line j <> ` ` then stop (j + 1) else j in
  let j = stop 0 in
  let rest = n - j in
  print_string (sub_string line 0 j); print_string "|"; show rest;;
first_word "ab cd";;
first_word "word";;

let trace s v = print_string s; v;;
let pair k =
  let rec down i acc = if i = 0 then trace "loop " acc else down (i - 1) (acc + i) in
  (trace "a " 1, down k 0, trace "c " 100);;
let (a, b, c) = pair 4 in show (a + b + c);;

let parity n =
  let rec even i = if i >= n then i = n else even (i + 2) in
  if even 0 then "even" else "odd";;
print_string (parity 6); print_string " "; print_string (parity 7); print_newline ();;

let scan l =
  let rec total l acc = match l with [] -> acc | x :: t -> total t (acc + x) in
  match l with [] -> -1 | [x] -> x | _ -> 10 * total l 0;;
show (scan []); show (scan [7]); show (scan [1; 2; 3]);;

let first_negative v =
  let rec at i = if v.(i) < 0 then raise (Failure (string_of_int i)) else at (i + 1) in
  try at 0 with Failure s -> int_of_string s | Invalid_argument _ -> -1;;
show (first_negative [| 3; 1; -4; 1 |]); show (first_negative [| 1 |]);;

let twice n =
  let rec count i acc = if i = 0 then acc else count (i - 1) (acc + 1) in
  let a = count n 0 in
  a + count (2 * n) 0;;
show (twice 5);;
