(* Integers: 31 bits, signed; arithmetic wraps around. *)

external minus : int -> int = "%neg_int";;
        (* -n *)
external ( + ) : int -> int -> int = "%add_int";;
external ( - ) : int -> int -> int = "%sub_int";;
external ( * ) : int -> int -> int = "%mul_int";;
external ( / ) : int -> int -> int = "%div_int";;
        (* rounds towards zero; Division_by_zero *)
external ( mod ) : int -> int -> int = "%mod_int";;
        (* the remainder, of the sign of the dividend; Division_by_zero *)
external succ : int -> int = "%succ_int";;
external pred : int -> int = "%pred_int";;
value abs : int -> int;;
        (* the absolute value; abs min_int is min_int *)
value min_int : int;;
        (* -1073741824 *)
value max_int : int;;
        (* 1073741823 *)

external ( land ) : int -> int -> int = "%and_int";;
external ( lor ) : int -> int -> int = "%or_int";;
external ( lxor ) : int -> int -> int = "%xor_int";;
value lnot : int -> int;;
        (* the bitwise complement *)
external ( lsl ) : int -> int -> int = "%lsl_int";;
external ( lsr ) : int -> int -> int = "%lsr_int";;
external ( asr ) : int -> int -> int = "%asr_int";;
        (* shifts count modulo 32; lsr fills with zeros, asr with the sign *)

external string_of_int : int -> string = "%string_of_int";;
        (* the decimal text, with a - when negative *)
value int_of_string : string -> int;;
        (* reads decimal, or 0x 0o 0b prefixed, with an optional leading -,
           within the range of integer literals: decimal from min_int to
           max_int, prefixed up to the bit pattern 0x7FFFFFFF (which wraps
           to negatives); Failure "int_of_string" for anything else,
           including a text without digits such as "-" or "0x" *)
external format_int : string -> int -> string = "format_int";;
        (* the run-time's formatting of one integer conversion, such as
           "%5d" or "%x" *)
