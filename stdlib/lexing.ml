(* The text starts as 1024 bytes, all before the input (lex_abs_pos is
   -1024): the first read refills it. *)
let initial_size = 1024;;

(* Keeps the current lexeme (the bytes from lex_start_pos to the text's
   end), moving it to the start of the text, or of a text twice as large
   when it fills more than half; reads after it what the input gives; then
   moves both to the end of the text. At the end of the input a byte `\000`
   is appended once; later refills read that byte again, so positions do
   not move past the end. *)
let refill read lexbuf =
  let s = lexbuf.lex_buffer in
  let len = string_length s in
  if lexbuf.lex_eof_reached then begin
    lexbuf.lex_curr_pos <- len - 1;
    if lexbuf.lex_start_pos > len - 1 then lexbuf.lex_start_pos <- len - 1
  end else begin
    let keep = len - lexbuf.lex_start_pos in
    let text = if 2 * keep > len then create_string (2 * len) else s in
    let size = string_length text in
    blit_string s lexbuf.lex_start_pos text 0 keep;
    let n = read text keep (size - keep) in
    let n =
      if n > 0 then n
      else begin
        set_nth_char text keep `\000`;
        lexbuf.lex_eof_reached <- true;
        1
      end in
    let first = size - keep - n in
    blit_string text 0 text first (keep + n);
    lexbuf.lex_buffer <- text;
    lexbuf.lex_abs_pos <- lexbuf.lex_abs_pos + lexbuf.lex_start_pos - first;
    lexbuf.lex_start_pos <- first;
    lexbuf.lex_curr_pos <- first + keep
  end;;

let create_lexer read =
  { refill_buff = refill read;
    lex_buffer = create_string initial_size;
    lex_abs_pos = minus initial_size;
    lex_start_pos = initial_size;
    lex_curr_pos = initial_size;
    lex_eof_reached = false };;

let create_lexer_channel channel =
  create_lexer (fun text start len -> input channel text start len);;

let create_lexer_string s =
  let position = ref 0 in
  create_lexer (fun text start len ->
    let n = min len (string_length s - !position) in
    blit_string s !position text start n;
    position := !position + n;
    n);;

let start_lexeme lexbuf = lexbuf.lex_start_pos <- lexbuf.lex_curr_pos;;

let backtrack lexbuf =
  if lexbuf.lex_curr_pos > lexbuf.lex_start_pos then
    lexbuf.lex_curr_pos <- lexbuf.lex_curr_pos - 1;;

let get_lexeme lexbuf =
  sub_string lexbuf.lex_buffer lexbuf.lex_start_pos
    (lexbuf.lex_curr_pos - lexbuf.lex_start_pos);;

let get_lexeme_char lexbuf i =
  if i < 0 || i >= lexbuf.lex_curr_pos - lexbuf.lex_start_pos
  then invalid_arg "get_lexeme_char"
  else nth_char lexbuf.lex_buffer (lexbuf.lex_start_pos + i);;

let get_lexeme_start lexbuf = lexbuf.lex_abs_pos + lexbuf.lex_start_pos;;

let get_lexeme_end lexbuf = lexbuf.lex_abs_pos + lexbuf.lex_curr_pos;;
