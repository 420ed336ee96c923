(* The functions that build a list in order compute the head's part before
   the tail's: the language evaluates a constructor's arguments from right
   to left, so f x :: map f l would apply f to the last element first.
   Those that walk a list with tail calls do it in a local function, which
   the compiler makes a loop; a module-level function would call itself
   through its global at each element. rev_append keeps that call, which
   the interpreter runs as fused instructions at less cost than the loop's
   rebinding of two parameters. *)

let list_length l =
  let rec count n = function [] -> n | _ :: rest -> count (n + 1) rest in
  count 0 l;;

let hd = function [] -> failwith "hd" | x :: _ -> x;;

let tl = function [] -> failwith "tl" | _ :: rest -> rest;;

let nth l n =
  let rec walk l n =
    match l with
      [] -> failwith "nth"
    | x :: rest -> if n = 0 then x else walk rest (n - 1) in
  if n < 0 then failwith "nth" else walk l n;;

let rec rev_append l acc = match l with [] -> acc | x :: rest -> rev_append rest (x :: acc);;

let rev l = rev_append l [];;

let rec ( @ ) l1 l2 = match l1 with [] -> l2 | x :: rest -> x :: (rest @ l2);;

let rec map f = function
    [] -> []
  | x :: rest -> let y = f x in y :: map f rest;;

let iter f l =
  let rec walk = function [] -> () | x :: rest -> f x; walk rest in
  walk l;;

let fold_left f acc l =
  let rec walk acc = function [] -> acc | x :: rest -> walk (f acc x) rest in
  walk acc l;;

let rec fold_right f l acc = match l with [] -> acc | x :: rest -> f x (fold_right f rest acc);;

let rec filter p = function
    [] -> []
  | x :: rest -> if p x then x :: filter p rest else filter p rest;;

let exists p l =
  let rec walk = function [] -> false | x :: rest -> p x || walk rest in
  walk l;;

let for_all p l =
  let rec walk = function [] -> true | x :: rest -> p x && walk rest in
  walk l;;

let mem x l =
  let rec walk = function [] -> false | y :: rest -> x = y || walk rest in
  walk l;;

let assoc key l =
  let rec walk = function
      [] -> raise Not_found
    | (k, v) :: rest -> if k = key then v else walk rest in
  walk l;;

let mem_assoc key l =
  let rec walk = function
      [] -> false
    | (k, _) :: rest -> k = key || walk rest in
  walk l;;

let rec remove_assoc key = function
    [] -> []
  | (k, _ as pair) :: rest -> if k = key then rest else pair :: remove_assoc key rest;;

let rec flat_map f = function
    [] -> []
  | x :: rest -> let l = f x in l @ flat_map f rest;;

let partition p l =
  let rec split yes no = function
      [] -> rev yes, rev no
    | x :: rest -> if p x then split (x :: yes) no rest else split yes (x :: no) rest in
  split [] [] l;;

let rec combine l1 l2 =
  match l1, l2 with
    [], [] -> []
  | x :: r1, y :: r2 -> (x, y) :: combine r1 r2
  | _ -> invalid_arg "combine";;

let rec split = function
    [] -> [], []
  | (x, y) :: rest -> let xs, ys = split rest in x :: xs, y :: ys;;

let rec flatten = function [] -> [] | l :: rest -> l @ flatten rest;;
