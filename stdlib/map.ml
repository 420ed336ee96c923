(* The tree holds the bindings as pairs, ordered by their keys. *)
type ('a, 'b) t = { order : 'a -> 'a -> int; tree : ('a * 'b) baltree__t };;

let empty order = { order = order; tree = baltree__Empty };;

let key_order m key (k, _) = m.order key k;;

let add key data m =
  { order = m.order; tree = baltree__add (key_order m key) (key, data) m.tree };;

let find key m = snd (baltree__find (key_order m key) m.tree);;

let mem key m = baltree__mem (key_order m key) m.tree;;

let remove key m = { order = m.order; tree = baltree__remove (key_order m key) m.tree };;

let iter f m = baltree__iter (fun (k, v) -> f k v) m.tree;;

let fold f m acc = baltree__fold (fun (k, v) acc -> f k v acc) m.tree acc;;

let cardinal m = baltree__cardinal m.tree;;
