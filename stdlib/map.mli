(* Maps from keys to values, as balanced trees ordered by the comparison of
   keys given to empty (cmp x y negative, zero or positive as x is below,
   equal to or above y). Maps are not modified: the operations build new
   ones. *)

type ('a, 'b) t;;

value empty : ('a -> 'a -> int) -> ('a, 'b) t;;
        (* the empty map, with its order of keys *)
value add : 'a -> 'b -> ('a, 'b) t -> ('a, 'b) t;;
        (* the map with the key bound to the value, replacing its binding *)
value find : 'a -> ('a, 'b) t -> 'b;;
        (* the key's value; Not_found *)
value mem : 'a -> ('a, 'b) t -> bool;;
value remove : 'a -> ('a, 'b) t -> ('a, 'b) t;;
        (* the map without the key's binding *)
value iter : ('a -> 'b -> unit) -> ('a, 'b) t -> unit;;
        (* applies the function to the bindings in increasing order of keys *)
value fold : ('a -> 'b -> 'c -> 'c) -> ('a, 'b) t -> 'c -> 'c;;
        (* fold f m c is f kn vn (... (f k1 v1 c) ...), in increasing order *)
value cardinal : ('a, 'b) t -> int;;
        (* the number of bindings *)
