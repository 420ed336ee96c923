(* The string operations without range checks: positions and lengths must
   lie inside the strings. *)

external nth_char : string -> int -> char = "%string_get";;
external set_nth_char : string -> int -> char -> unit = "%string_set";;
external create_string : int -> string = "create_string";;
        (* the length must not be negative *)
external blit_string : string -> int -> string -> int -> int -> unit
                     = "blit_string";;
external fill_string : string -> int -> int -> char -> unit = "fill_string";;
value sub_string : string -> int -> int -> string;;
