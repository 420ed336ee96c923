(* Lexer buffers: the input of a lexer, read one byte at a time, and the
   current lexeme, the bytes from the lexeme's start to the read position.

   The buffer's text always ends with the last byte read from the input:
   when the read position reaches the text's end, the refill function moves
   the bytes of the current lexeme towards the start (or into a larger
   text), appends the next bytes of the input, and sets the positions.
   Input positions count the bytes from the start of the input, 0 first. *)

type lexbuf =
  { refill_buff : lexbuf -> unit;   (* called when lex_curr_pos reaches the text's end *)
    mutable lex_buffer : string;    (* the text *)
    mutable lex_abs_pos : int;      (* input position of the text's byte 0 *)
    mutable lex_start_pos : int;    (* text position of the current lexeme's start *)
    mutable lex_curr_pos : int;     (* text position of the next byte to read *)
    mutable lex_eof_reached : bool };; (* whether the input has ended *)

value create_lexer : (string -> int -> int -> int) -> lexbuf;;
        (* a buffer over a reading function: f s start len stores at most len
           bytes into s from start and returns how many, 0 at the end *)
value create_lexer_channel : io__in_channel -> lexbuf;;
        (* a buffer over the channel's bytes *)
value create_lexer_string : string -> lexbuf;;
        (* a buffer over the string's bytes *)

external next_char : lexbuf -> char = "get_next_char";;
        (* the next byte of the input; at its end, the byte `\000`, again at
           each call (the positions stay at the end) *)
value start_lexeme : lexbuf -> unit;;
        (* the current lexeme starts at the read position *)
value backtrack : lexbuf -> unit;;
        (* moves the read position back one byte, to read it again; never
           before the lexeme's start *)

value get_lexeme : lexbuf -> string;;
        (* the current lexeme, as a fresh string *)
value get_lexeme_char : lexbuf -> int -> char;;
        (* get_lexeme_char lb i: the lexeme's byte i; Invalid_argument
           "get_lexeme_char" outside the lexeme *)
value get_lexeme_start : lexbuf -> int;;
        (* the input position of the lexeme's first byte *)
value get_lexeme_end : lexbuf -> int;;
        (* the input position just after the lexeme *)
