external vect_item : 'a vect -> int -> 'a = "%vect_get";;
external vect_assign : 'a vect -> int -> 'a -> unit = "%vect_set";;
