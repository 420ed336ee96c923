(* Comparisons. = <> < <= > >= and compare are structural: they follow the
   values' representation, whatever their type, and raise Invalid_argument
   on functional values. == and != compare addresses (physical equality). *)

external ( = ) : 'a -> 'a -> bool = "%equal";;
external ( <> ) : 'a -> 'a -> bool = "%notequal";;
external ( < ) : 'a -> 'a -> bool = "%lessthan";;
external ( <= ) : 'a -> 'a -> bool = "%lessequal";;
external ( > ) : 'a -> 'a -> bool = "%greaterthan";;
external ( >= ) : 'a -> 'a -> bool = "%greaterequal";;
external ( == ) : 'a -> 'a -> bool = "%eq";;
external ( != ) : 'a -> 'a -> bool = "%noteq";;
external compare : 'a -> 'a -> int = "compare";;
        (* negative, zero or positive as the first is below, equal to or
           above the second *)
value min : 'a -> 'a -> 'a;;
        (* the smaller of the two; the first when they are equal *)
value max : 'a -> 'a -> 'a;;
        (* the larger of the two; the first when they are equal *)
