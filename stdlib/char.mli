(* Characters: the bytes 0 to 255. *)

external int_of_char : char -> int = "%identity";;
        (* the character's code *)
value char_of_int : int -> char;;
        (* the character of a code; Invalid_argument "char_of_int" outside
           0..255 *)
value char_for_read : char -> string;;
        (* the character as it is written between back-quotes: \n \t \b \r
           \\ \` and \ddd for the other unprintable ones *)
external is_printable : char -> bool = "is_printable";;
        (* false for the codes 0 to 31, true for the others *)
