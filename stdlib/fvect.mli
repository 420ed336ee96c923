(* The vector operations without range checks: positions must lie inside
   the vectors. *)

external vect_item : 'a vect -> int -> 'a = "%vect_get";;
external vect_assign : 'a vect -> int -> 'a -> unit = "%vect_set";;
