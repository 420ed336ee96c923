external ( +. ) : float -> float -> float = "%add_float";;
external minus_float : float -> float = "%neg_float";;
external float_of_int : int -> float = "%float_of_int";;
value string_of_float : float -> string;;
