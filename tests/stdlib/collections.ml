(* Queues, stacks, sets, maps and balanced trees; random numbers in their
   ranges; file names. *)

let rec ints = function
    [] -> ""
  | [x] -> string_of_int x
  | x :: rest -> string_of_int x ^ "; " ^ ints rest;;
let show l = print_endline ("[" ^ ints l ^ "]");;

let q = queue__new ();;
(try let _ = queue__take q in () with queue__Empty -> print_endline "queue: Empty");;
queue__add 1 q; queue__add 2 q; print_int (queue__take q); queue__add 3 q;
print_int (queue__peek q); print_int (queue__length q);
queue__iter print_int q; print_newline ();;
queue__clear q; print_int (queue__length q);
(try let _ = queue__peek q in () with queue__Empty -> print_endline " Empty");;

let s = stack__new ();;
stack__push 1 s; stack__push 2 s; stack__push 3 s;
print_int (stack__pop s); print_int (stack__top s); print_int (stack__length s);
stack__iter print_int s; print_newline ();;
stack__clear s;
(try let _ = stack__pop s in () with stack__Empty -> print_endline "stack: Empty");;

(* A set of 1000 numbers added in a scrambled order, then thinned out. *)
let rec fill set i = if i = 1000 then set else fill (set__add (i * 7 mod 1000) set) (i + 1);;
let big = fill (set__empty (fun a b -> a - b)) 0;;
let rec thin set i = if i >= 1000 then set else thin (set__remove i set) (i + 2);;
let odd = thin big 0;;
print_int (set__cardinal big); print_char ` `; print_int (set__cardinal odd); print_char ` `;
print_endline (string_of_bool (set__mem 3 odd) ^ " " ^ string_of_bool (set__mem 4 odd));;
let rec first n l = match l with x :: rest when n > 0 -> x :: first (n - 1) rest | _ -> [];;
show (first 5 (set__elements odd));;
let a = list__fold_left (fun s x -> set__add x s) (set__empty (fun a b -> a - b)) [5; 1; 3; 1];;
let b = list__fold_left (fun s x -> set__add x s) (set__empty (fun a b -> a - b)) [3; 4; 5];;
show (set__elements (set__union a b)); show (set__elements (set__inter a b));
show (set__elements (set__diff a b));;
print_endline (string_of_bool (set__equal a (set__add 5 a)) ^ " " ^ string_of_bool (set__equal a b)
               ^ " " ^ string_of_bool (set__is_empty (set__diff a a)) ^ " " ^ string_of_int (set__choose a));;
(try let _ = set__choose (set__diff a a) in () with Not_found -> print_endline "choose: Not_found");;

(* Maps ordered the other way round. *)
let m = list__fold_left (fun m (k, v) -> map__add k v m) (map__empty (fun a b -> b - a))
          [1, "one"; 2, "two"; 3, "three"; 2, "deux"];;
map__iter (fun k v -> print_int k; print_string v; print_char ` `) m; print_newline ();;
print_endline (map__find 2 m ^ " " ^ string_of_int (map__cardinal m) ^ " "
               ^ string_of_bool (map__mem 1 (map__remove 1 m)));;
(try let _ = map__find 4 m in () with Not_found -> print_endline "find: Not_found");;
print_endline (map__fold (fun k v acc -> acc ^ v) m "");;

let rec heights = function
    baltree__Empty -> 0
  | baltree__Node (l, _, r, h) ->
      let hl = heights l and hr = heights r in
      if h <> 1 + max hl hr || hl > hr + 2 || hr > hl + 2 then -1000 else h;;
let rec tree t i = if i = 0 then t else tree (baltree__add (fun x -> i - x) i t) (i - 1);;
let t = tree baltree__Empty 1000;;
let balanced t = let h = heights t in h >= 10 && h <= 20;;
print_string (string_of_bool (balanced t)); print_char ` `;
print_int (baltree__cardinal t); print_char ` `;
print_int (baltree__find (fun x -> 500 - x) t); print_char ` `;
print_int (baltree__min_elt t); print_char ` `;
print_endline (string_of_bool (balanced (baltree__remove (fun x -> 1 - x) t)));;

random__init 42;;
let in_range = ref true and trues = ref 0 in
  for i = 1 to 1000 do
    let n = random__int 10 and x = random__float 2.0 in
    if n < 0 || n >= 10 || x < 0.0 || x >= 2.0 then in_range := false;
    if random__bool () then incr trues
  done;
  print_endline (string_of_bool !in_range ^ " " ^ string_of_bool (!trues > 400 && !trues < 600));;
let draw () = random__init 7; let a = random__int 1000 in let b = random__int 1000 in a, b;;
print_endline (string_of_bool (draw () = draw ()));;
(try let _ = random__int 0 in () with Invalid_argument s -> print_endline s);;

print_endline (filename__concat "a" "b" ^ " " ^ filename__concat "a/" "b" ^ " "
               ^ filename__basename "a/b.ml" ^ " " ^ filename__basename "c" ^ " "
               ^ filename__dirname "a/b.ml" ^ " " ^ filename__dirname "c" ^ " "
               ^ filename__dirname "/c" ^ " " ^ filename__dirname "a//b");;
print_endline (string_of_bool (filename__check_suffix "a.ml" ".ml") ^ " "
               ^ string_of_bool (filename__check_suffix "ml" ".ml") ^ " "
               ^ filename__chop_suffix "a.ml" ".ml" ^ " "
               ^ string_of_bool (filename__is_absolute "/a") ^ " "
               ^ string_of_bool (filename__is_absolute "a"));;
(try let _ = filename__chop_suffix "a.c" ".ml" in () with Invalid_argument s -> print_endline s);;
