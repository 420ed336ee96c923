(* A desk calculator: every line of standard input is an expression of
   integers with + - * / and parentheses, and its value is printed. A line
   with an error (a syntax error, with the character where it was found; a
   bad character; a division by zero) is reported on standard error and the
   calculator goes on with the next one; the exit status is then 1. Blank
   lines are skipped.

     veskyacc calc.mly && veskc -o calc calc.mli calc.ml main.ml
     echo '1+2*3' | ./calc *)
#open "calc";;
#open "lexing";;

exception Bad_character of char;;

let is_digit c = c >= `0` && c <= `9`;;

(* The rest of a number whose first digits make n. *)
let rec number lexbuf n =
  let c = next_char lexbuf in
  if is_digit c then number lexbuf (10 * n + int_of_char c - 48)
  else begin backtrack lexbuf; n end;;

let rec token lexbuf =
  start_lexeme lexbuf;
  match next_char lexbuf with
    ` ` | `\t` | `\r` -> token lexbuf
  | `\n` | `\000` -> EOL
  | `+` -> PLUS
  | `-` -> MINUS
  | `*` -> TIMES
  | `/` -> DIV
  | `(` -> LPAREN
  | `)` -> RPAREN
  | c -> if is_digit c then INT (number lexbuf (int_of_char c - 48)) else raise (Bad_character c);;

let failed = ref false;;

let report message = failed := true; prerr_endline message;;

(* Each line is parsed from a buffer of its own, so that an error leaves
   nothing behind for the next line. The lexeme last read is the token at
   which the parser stopped. *)
let calculate line =
  let lexbuf = create_lexer_string (line ^ "\n") in
  let where () = " at character " ^ string_of_int (get_lexeme_start lexbuf + 1) in
  try
    print_int (main token lexbuf);
    print_newline ()
  with
    parsing__Parse_error -> report ("syntax error" ^ where ())
  | Bad_character c -> report ("bad character `" ^ char_for_read c ^ "`" ^ where ())
  | Division_by_zero -> report "division by zero";;

let blank line =
  let rec from i =
    i >= string_length line
    || (match nth_char line i with ` ` | `\t` | `\r` -> true | _ -> false) && from (i + 1) in
  from 0;;

(try
   while true do
     let line = input_line std_in in
     if not (blank line) then calculate line
   done
 with End_of_file -> ());;

exit (if !failed then 1 else 0);;
