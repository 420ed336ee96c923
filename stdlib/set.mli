(* Sets, as balanced trees ordered by the comparison given to empty (cmp x
   y negative, zero or positive as x is below, equal to or above y). Sets
   are not modified: the operations build new ones. *)

type 'a t;;

value empty : ('a -> 'a -> int) -> 'a t;;
        (* the empty set, with its order *)
value is_empty : 'a t -> bool;;
value mem : 'a -> 'a t -> bool;;
value add : 'a -> 'a t -> 'a t;;
        (* the set with the element (replacing an equal one) *)
value remove : 'a -> 'a t -> 'a t;;
        (* the set without the element *)
value union : 'a t -> 'a t -> 'a t;;
value inter : 'a t -> 'a t -> 'a t;;
value diff : 'a t -> 'a t -> 'a t;;
        (* the elements of the first that are not in the second *)
        (* The result of union, inter and diff has the first set's order. *)
value equal : 'a t -> 'a t -> bool;;
        (* whether the two sets have the same elements *)
value iter : ('a -> unit) -> 'a t -> unit;;
        (* applies the function to the elements in increasing order *)
value fold : ('a -> 'b -> 'b) -> 'a t -> 'b -> 'b;;
        (* fold f s b is f xn (... (f x1 b) ...), in increasing order *)
value cardinal : 'a t -> int;;
value elements : 'a t -> 'a list;;
        (* the elements in increasing order *)
value choose : 'a t -> 'a;;
        (* the smallest element; Not_found on the empty set *)
