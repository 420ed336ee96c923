(* Generated parsers driven by the library's yyparse: precedences, stacks
   that must grow, two entry points, a token of two arguments, the end of
   the input as token 0, recovery through the error token, and the input
   positions of symbols. A sentence is a line of token names; an INT carries
   its token's number in the sentence, from 1. *)
#open "lexing";;

let count = ref 0;;

(* The next word of the sentence, "" at its end. *)
let next_word lexbuf =
  let rec skip () =
    start_lexeme lexbuf;
    match next_char lexbuf with
      ` ` -> skip ()
    | `\000` -> ""
    | _ ->
        let rec rest () =
          match next_char lexbuf with ` ` | `\000` -> backtrack lexbuf | _ -> rest () in
        rest ();
        get_lexeme lexbuf in
  incr count;
  skip ();;

(* The constant constructor after a token type's last one: the extra last
   entry of the token translation, the end of the input. *)
let end_of_input constructors = obj__magic (obj__obj_block constructors 0);;

let prec_token lexbuf =
  match next_word lexbuf with
    "INT" -> prec_parser__INT !count
  | "PLUS" -> prec_parser__PLUS
  | "MINUS" -> prec_parser__MINUS
  | "TIMES" -> prec_parser__TIMES
  | "LPAREN" -> prec_parser__LPAREN
  | "RPAREN" -> prec_parser__RPAREN
  | "EOL" -> prec_parser__EOL
  | w -> failwith ("prec: " ^ w);;

let entries_token lexbuf =
  match next_word lexbuf with
    "INT" -> entries_parser__INT !count
  | "PLUS" -> entries_parser__PLUS
  | "EOF" -> entries_parser__EOF
  | "$end" -> end_of_input 3
  | w -> failwith ("entries: " ^ w);;

let pair_token lexbuf =
  match next_word lexbuf with
    "PAIR" -> pair_parser__PAIR (!count, "pair")
  | "NUM" -> pair_parser__NUM !count
  | "END" -> pair_parser__END
  | "$end" -> end_of_input 3
  | w -> failwith ("pair: " ^ w);;

let recover_token lexbuf =
  match next_word lexbuf with
    "INT" -> recover_parser__INT !count
  | "PLUS" -> recover_parser__PLUS
  | "SEMI" -> recover_parser__SEMI
  | "" -> recover_parser__EOF
  | w -> failwith ("recover: " ^ w);;

let parse show parser sentence =
  count := 0;
  try show (parser (create_lexer_string sentence))
  with parsing__Parse_error -> print_endline ("error at " ^ string_of_int !count);;

let int n = print_int n; print_newline ();;
let rec ints = function
    [] -> ""
  | [x] -> string_of_int x
  | x :: rest -> string_of_int x ^ "; " ^ ints rest;;
let int_list l = print_endline ("[" ^ ints l ^ "]");;

let prec = parse int (prec_parser__main prec_token);;
prec "INT EOL";;
prec "INT PLUS INT TIMES INT EOL";;
prec "INT TIMES INT PLUS INT EOL";;
prec "INT MINUS INT MINUS INT EOL";;
prec "MINUS INT TIMES INT EOL";;
prec "LPAREN INT PLUS INT RPAREN TIMES INT EOL";;
prec "INT PLUS EOL";;
prec "INT INT EOL";;
prec "RPAREN";;
prec "LPAREN INT EOL";;
(* 300 parentheses around one INT: the stacks grow past their first size. *)
let nested = concat [make_string 300 `(`; "I"; make_string 300 `)`];;
let words = concat (map (function `(` -> "LPAREN " | `)` -> "RPAREN " | _ -> "INT ")
                        (list_of_vect (init_vect (string_length nested) (nth_char nested))));;
prec (words ^ "EOL");;

let expr_eof = parse int (entries_parser__expr_eof entries_token);;
let sum = parse int (entries_parser__sum entries_token);;
expr_eof "INT PLUS INT EOF";;
expr_eof "INT EOF";;
sum "INT PLUS INT $end";;
sum "INT $end";;
expr_eof "INT INT";;
sum "PLUS";;
sum "INT EOF";;

let pairs = parse int (pair_parser__main pair_token);;
pairs "PAIR NUM END";;
pairs "NUM PAIR PAIR END";;
pairs "END";;
pairs "PAIR $end";;

let lines = parse int_list (recover_parser__main recover_token);;
lines "INT PLUS INT SEMI INT SEMI";;
lines "INT PLUS PLUS INT SEMI INT SEMI";;
lines "INT SEMI PLUS SEMI INT SEMI";;
lines "";;
lines "INT PLUS";;

(* The positions grammar reads characters: digits, + and blanks. *)
let rec positions_token lexbuf =
  start_lexeme lexbuf;
  match next_char lexbuf with
    ` ` -> positions_token lexbuf
  | `+` -> positions_parser__PLUS
  | `\000` -> positions_parser__EOF
  | c ->
      let rec digits n =
        let d = next_char lexbuf in
        if d >= `0` && d <= `9` then digits (10 * n + int_of_char d - 48)
        else begin backtrack lexbuf; n end in
      positions_parser__INT (digits (int_of_char c - 48));;
print_endline (positions_parser__main positions_token (create_lexer_string "  12 + 3+45"));;
