(* Vectors: mutable arrays, indexed from 0. The functions that take a
   position or a length raise Invalid_argument with their own name when the
   range does not lie inside the vector. *)

external vect_length : 'a vect -> int = "%vect_length";;
        (* the number of elements *)
external vect_item : 'a vect -> int -> 'a = "%checked_vect_get";;
        (* v.(i): the element at position i *)
external vect_assign : 'a vect -> int -> 'a -> unit = "%checked_vect_set";;
        (* v.(i) <- x: stores x at position i *)
value make_vect : int -> 'a -> 'a vect;;
        (* a vector of n elements, all x; Invalid_argument "make_vect" when
           n is negative, Out_of_memory when it is too large *)
value init_vect : int -> (int -> 'a) -> 'a vect;;
        (* init_vect n f is [| f 0; ...; f (n-1) |], computed in that order *)
value make_matrix : int -> int -> 'a -> 'a vect vect;;
        (* make_matrix n m x: n distinct rows of m elements, all x *)
value sub_vect : 'a vect -> int -> int -> 'a vect;;
        (* sub_vect v start len: a fresh vector of len elements from start *)
value concat_vect : 'a vect -> 'a vect -> 'a vect;;
        (* a fresh vector: the elements of the first, then of the second *)
value blit_vect : 'a vect -> int -> 'a vect -> int -> int -> unit;;
        (* blit_vect src srcstart dst dststart len copies len elements; the
           two ranges may overlap *)
value fill_vect : 'a vect -> int -> int -> 'a -> unit;;
        (* fill_vect v start len x stores x at the len positions from start *)
value map_vect : ('a -> 'b) -> 'a vect -> 'b vect;;
        (* the vector of the images, computed from the first element on *)
value iter_vect : ('a -> unit) -> 'a vect -> unit;;
        (* applies the function to the elements from the first on *)
value list_of_vect : 'a vect -> 'a list;;
value vect_of_list : 'a list -> 'a vect;;
