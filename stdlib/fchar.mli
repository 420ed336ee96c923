(* The character operations without range checks. *)

external char_of_int : int -> char = "%identity";;
        (* the character of the low 8 bits' code; the code must be in 0..255 *)
