external ( = ) : 'a -> 'a -> bool = "%equal";;
external ( <> ) : 'a -> 'a -> bool = "%notequal";;
external ( < ) : 'a -> 'a -> bool = "%lessthan";;
external ( <= ) : 'a -> 'a -> bool = "%lessequal";;
external ( > ) : 'a -> 'a -> bool = "%greaterthan";;
external ( >= ) : 'a -> 'a -> bool = "%greaterequal";;
external ( == ) : 'a -> 'a -> bool = "%eq";;
external ( != ) : 'a -> 'a -> bool = "%noteq";;
external compare : 'a -> 'a -> int = "compare";;
