external ( + ) : int -> int -> int = "%add_int";;
external ( - ) : int -> int -> int = "%sub_int";;
external ( * ) : int -> int -> int = "%mul_int";;
external ( / ) : int -> int -> int = "%div_int";;
external ( mod ) : int -> int -> int = "%mod_int";;
external minus : int -> int = "%neg_int";;
external succ : int -> int = "%succ_int";;
value string_of_int : int -> string;;
value max_int : int;;
