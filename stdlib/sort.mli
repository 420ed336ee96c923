(* Sorting lists. The order is a "less or equal" test. *)

value sort : ('a -> 'a -> bool) -> 'a list -> 'a list;;
        (* the elements in increasing order; stable: equal elements keep
           their order; a merge sort, n log n comparisons *)
value merge : ('a -> 'a -> bool) -> 'a list -> 'a list -> 'a list;;
        (* merges two sorted lists into one; of equal elements, those of the
           first list come first *)
