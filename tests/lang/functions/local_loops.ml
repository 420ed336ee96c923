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
