(* Lexer buffers: words and their positions from a string, a word longer
   than the buffer (which then grows), the end of the input read again, and
   a buffer over a channel. *)
#open "lexing";;

(* The next word: blanks skipped, then letters up to a blank or the end. *)
let rec word lexbuf =
  start_lexeme lexbuf;
  match next_char lexbuf with
    ` ` | `\n` -> word lexbuf
  | `\000` -> ""
  | _ ->
      let rec rest () =
        match next_char lexbuf with
          ` ` | `\n` | `\000` -> backtrack lexbuf
        | _ -> rest () in
      rest ();
      get_lexeme lexbuf;;

let rec words lexbuf =
  let w = word lexbuf in
  if w <> "" then begin
    print_string (w ^ " " ^ string_of_int (get_lexeme_start lexbuf) ^ "-"
                  ^ string_of_int (get_lexeme_end lexbuf) ^ "; ");
    words lexbuf
  end else print_endline ("end at " ^ string_of_int (get_lexeme_start lexbuf));;

words (create_lexer_string "one two\n  three");;
words (create_lexer_string "");;

let lexbuf = create_lexer_string "ab";;
let c1 = next_char lexbuf in let c2 = next_char lexbuf in
  let e1 = next_char lexbuf in let e2 = next_char lexbuf in
  print_endline (make_string 1 c1 ^ make_string 1 c2 ^ " "
                 ^ string_of_bool (e1 = `\000` && e2 = `\000`) ^ " "
                 ^ string_of_int (get_lexeme_end lexbuf));
  print_char (get_lexeme_char lexbuf 1); print_newline ();
  (try let _ = get_lexeme_char lexbuf 3 in ()
   with Invalid_argument s -> print_endline s);;

(* A word of 5000 letters among short ones. *)
let long = make_string 5000 `x`;;
let lexbuf = create_lexer_string ("a " ^ long ^ " b");;
print_string (word lexbuf ^ " ");;
let w = word lexbuf in
  print_string (string_of_bool (w = long) ^ " " ^ string_of_int (get_lexeme_start lexbuf) ^ " ");;
let w = word lexbuf in print_endline (w ^ " " ^ string_of_int (get_lexeme_start lexbuf));;

let ch = open_out "words" in output_string ch "from a file"; close_out ch;;
let ch = open_in "words" in words (create_lexer_channel ch); close_in ch;;
