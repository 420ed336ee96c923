external string_length : string -> int = "%string_length";;
value nth_char : string -> int -> char;;
value ( ^ ) : string -> string -> string;;
