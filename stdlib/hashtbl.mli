(* Hash tables, with the structural equality of keys and the run-time's
   hash function. A key may have several bindings: the latest hides the
   others until it is removed. The table grows as it fills. *)

type ('a, 'b) t;;

value new : int -> ('a, 'b) t;;
        (* an empty table; the integer is the initial number of buckets *)
value clear : ('a, 'b) t -> unit;;
        (* removes every binding *)
value add : ('a, 'b) t -> 'a -> 'b -> unit;;
        (* a new binding, which hides the key's earlier ones *)
value replace : ('a, 'b) t -> 'a -> 'b -> unit;;
        (* replaces the key's latest binding, or adds one when it has none *)
value find : ('a, 'b) t -> 'a -> 'b;;
        (* the key's latest binding; Not_found *)
value find_all : ('a, 'b) t -> 'a -> 'b list;;
        (* all the key's bindings, the latest first *)
value mem : ('a, 'b) t -> 'a -> bool;;
        (* whether the key has a binding *)
value remove : ('a, 'b) t -> 'a -> unit;;
        (* removes the key's latest binding, uncovering the one before;
           nothing when it has none *)
value iter : ('a -> 'b -> unit) -> ('a, 'b) t -> unit;;
        (* applies the function to every binding, in no specified order *)
value length : ('a, 'b) t -> int;;
        (* the number of bindings *)
value hash : 'a -> int;;
        (* a hash of the value, at least 0, equal for equal values *)
external hash_param : int -> int -> 'a -> int = "hash_univ_param";;
        (* hash_param meaningful total x: the hash that looks at most at
           meaningful values that carry data and total values in all *)
