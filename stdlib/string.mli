(* Strings: mutable sequences of bytes, indexed from 0. The functions that
   take a position or a length raise Invalid_argument with their own name
   when the range does not lie inside the string. *)

external string_length : string -> int = "%string_length";;
        (* the number of bytes *)
external nth_char : string -> int -> char = "%checked_string_get";;
        (* s.[i]: the byte at position i *)
external set_nth_char : string -> int -> char -> unit = "%checked_string_set";;
        (* s.[i] <- c: stores c at position i *)
value create_string : int -> string;;
        (* a fresh string of n bytes of unspecified contents *)
value make_string : int -> char -> string;;
        (* a fresh string of n copies of the character *)
external sub_string : string -> int -> int -> string = "%sub_string";;
        (* sub_string s start len: a fresh copy of len bytes from start *)
external ( ^ ) : string -> string -> string = "%string_concat";;
        (* a fresh string: the first, then the second *)
value concat : string list -> string;;
        (* a fresh string: the strings of the list one after the other *)
external blit_string : string -> int -> string -> int -> int -> unit
                     = "blit_string";;
        (* blit_string src srcstart dst dststart len copies len bytes; the
           two ranges may overlap *)
external fill_string : string -> int -> int -> char -> unit = "fill_string";;
        (* fill_string s start len c stores c at the len positions from
           start *)
value index_char : string -> char -> int;;
        (* the position of the first occurrence of the character; Not_found *)
value rindex_char : string -> char -> int;;
        (* the position of the last occurrence of the character; Not_found *)
value string_for_read : string -> string;;
        (* the string as a literal writes it between its double quotes: a
           backslash before a double quote or a backslash, \n \t \b \r,
           and \ddd for the other unprintable bytes *)
external compare_strings : string -> string -> int = "compare_strings";;
        (* by bytes, unsigned: -1 or 1 at the first difference, -2 when the
           first is a proper prefix of the second, 2 the other way, 0 when
           equal *)
