type 'a t = { order : 'a -> 'a -> int; tree : 'a baltree__t };;

let empty order = { order = order; tree = baltree__Empty };;

let is_empty s = match s.tree with baltree__Empty -> true | _ -> false;;

let mem x s = baltree__mem (s.order x) s.tree;;

let add x s = { order = s.order; tree = baltree__add (s.order x) x s.tree };;

let remove x s = { order = s.order; tree = baltree__remove (s.order x) s.tree };;

let iter f s = baltree__iter f s.tree;;

let fold f s acc = baltree__fold f s.tree acc;;

let cardinal s = baltree__cardinal s.tree;;

let elements s = baltree__elements s.tree;;

let choose s = baltree__min_elt s.tree;;

let union s1 s2 = fold add s2 s1;;

let inter s1 s2 = fold (fun x s -> if mem x s2 then add x s else s) s1 (empty s1.order);;

let diff s1 s2 = fold (fun x s -> if mem x s2 then s else add x s) s1 (empty s1.order);;

let equal s1 s2 =
  let rec same l1 l2 =
    match l1, l2 with
      [], [] -> true
    | x :: r1, y :: r2 -> s1.order x y = 0 && same r1 r2
    | _ -> false in
  same (elements s1) (elements s2);;
