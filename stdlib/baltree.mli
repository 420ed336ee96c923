(* Balanced binary trees (the heights of a node's two subtrees differ by at
   most 2), ordered by a comparison function: cmp x y is negative, zero or
   positive as x is below, equal to or above y. Every operation that looks
   an element up takes the comparison; a tree must always be used with the
   same one. The trees are not modified: the operations build new ones,
   sharing what did not change. *)

type 'a t = Empty | Node of 'a t * 'a * 'a t * int;;
        (* left subtree, element, right subtree, height *)

value add : ('a -> 'a -> int) -> 'a -> 'a t -> 'a t;;
        (* the tree with the element; it replaces an equal one *)
value mem : ('a -> 'a -> int) -> 'a -> 'a t -> bool;;
        (* whether an element equal to the given one is there *)
value find : ('a -> 'a -> int) -> 'a -> 'a t -> 'a;;
        (* the element equal to the given one; Not_found *)
value remove : ('a -> 'a -> int) -> 'a -> 'a t -> 'a t;;
        (* the tree without the element equal to the given one *)
value join : 'a t -> 'a t -> 'a t;;
        (* the elements of both, every one of the first being below every one
           of the second *)
value min_elt : 'a t -> 'a;;
        (* the smallest element; Not_found on Empty *)
value iter : ('a -> unit) -> 'a t -> unit;;
        (* applies the function to the elements in increasing order *)
value fold : ('a -> 'b -> 'b) -> 'a t -> 'b -> 'b;;
        (* fold f t b is f xn (... (f x1 b) ...), x1 ... xn in increasing
           order *)
value cardinal : 'a t -> int;;
        (* the number of elements *)
value elements : 'a t -> 'a list;;
        (* the elements in increasing order *)
