(* Booleans: the type bool = false | true is predefined. *)

external not : bool -> bool = "%not";;
        (* the negation *)
value string_of_bool : bool -> string;;
        (* "true" or "false" *)
value bool_of_string : string -> bool;;
        (* the inverse of string_of_bool; Invalid_argument "bool_of_string"
           for any other text *)
