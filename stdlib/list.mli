(* Lists. *)

value list_length : 'a list -> int;;
value hd : 'a list -> 'a;;
        (* the first element; Failure "hd" on [] *)
value tl : 'a list -> 'a list;;
        (* all but the first element; Failure "tl" on [] *)
value nth : 'a list -> int -> 'a;;
        (* nth l n: the element at position n, from 0; Failure "nth" when
           there is none *)
value rev : 'a list -> 'a list;;
value rev_append : 'a list -> 'a list -> 'a list;;
        (* rev_append l1 l2 is rev l1 @ l2, without a deep stack *)
value ( @ ) : 'a list -> 'a list -> 'a list;;
        (* the elements of the first, then of the second *)
value map : ('a -> 'b) -> 'a list -> 'b list;;
        (* the list of the images, computed from the first element on *)
value iter : ('a -> unit) -> 'a list -> unit;;
        (* applies the function to the elements from the first on *)
value fold_left : ('a -> 'b -> 'a) -> 'a -> 'b list -> 'a;;
        (* fold_left f a [b1; ...; bn] is f (... (f a b1) ...) bn *)
value fold_right : ('a -> 'b -> 'b) -> 'a list -> 'b -> 'b;;
        (* fold_right f [a1; ...; an] b is f a1 (... (f an b) ...) *)
value filter : ('a -> bool) -> 'a list -> 'a list;;
        (* the elements that satisfy the predicate, in order *)
value exists : ('a -> bool) -> 'a list -> bool;;
value for_all : ('a -> bool) -> 'a list -> bool;;
value mem : 'a -> 'a list -> bool;;
        (* whether an element is structurally equal to the value *)
value assoc : 'a -> ('a * 'b) list -> 'b;;
        (* the value paired with the first key equal to the given one;
           Not_found *)
value mem_assoc : 'a -> ('a * 'b) list -> bool;;
value remove_assoc : 'a -> ('a * 'b) list -> ('a * 'b) list;;
        (* the list without its first pair whose key equals the given one *)
value flat_map : ('a -> 'b list) -> 'a list -> 'b list;;
        (* the images' elements, one image after the other *)
value partition : ('a -> bool) -> 'a list -> 'a list * 'a list;;
        (* the elements that satisfy the predicate and those that do not,
           each in order *)
value combine : 'a list -> 'b list -> ('a * 'b) list;;
        (* the pairs of elements at the same positions;
           Invalid_argument "combine" when the lengths differ *)
value split : ('a * 'b) list -> 'a list * 'b list;;
        (* the inverse of combine *)
value flatten : 'a list list -> 'a list;;
        (* the lists' elements one list after the other *)
