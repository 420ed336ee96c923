external string_length : string -> int = "%string_length";;
value nth_char : string -> int -> char;;
value set_nth_char : string -> int -> char -> unit;;
value ( ^ ) : string -> string -> string;;
