(* Balanced binary trees (the heights of a node's two subtrees differ by at
   most 2), ordered. The order is given to each operation as a function that
   compares the value looked for (or added) with an element of the tree:
   negative, zero or positive as the value is below, equal to or above the
   element. A tree must always be used with the same order. The trees are not
   modified: the operations build new ones, sharing what did not change. *)

type 'a t = Empty | Node of 'a t * 'a * 'a t * int;;
        (* left subtree, element, right subtree, height *)

value add : ('a -> int) -> 'a -> 'a t -> 'a t;;
        (* add (cmp x) x t: the tree with x; it replaces an equal element *)
value mem : ('a -> int) -> 'a t -> bool;;
        (* mem (cmp x) t: whether an element equal to x is there *)
value find : ('a -> int) -> 'a t -> 'a;;
        (* find (cmp x) t: the element equal to x; Not_found *)
value remove : ('a -> int) -> 'a t -> 'a t;;
        (* remove (cmp x) t: the tree without the element equal to x *)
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
