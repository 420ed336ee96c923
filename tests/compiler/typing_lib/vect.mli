value make_vect : int -> 'a -> 'a vect;;
value vect_item : 'a vect -> int -> 'a;;
value vect_assign : 'a vect -> int -> 'a -> unit;;
external vect_length : 'a vect -> int = "%vect_length";;
