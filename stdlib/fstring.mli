(* The string operations without range checks: positions and lengths must
   lie inside the strings. (The run-time itself checks the ranges of
   blit_string and fill_string, which are the same here as in string.) *)

external nth_char : string -> int -> char = "%string_get";;
external set_nth_char : string -> int -> char -> unit = "%string_set";;
external create_string : int -> string = "create_string";;
        (* the length must not be negative *)
external blit_string : string -> int -> string -> int -> int -> unit
                     = "blit_string";;
external fill_string : string -> int -> int -> char -> unit = "fill_string";;
value sub_string : string -> int -> int -> string;;
