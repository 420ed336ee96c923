(* The driver of the parsers that veskyacc writes. The run-time's parse
   engine runs the automaton over the tables; yyparse reads the tokens,
   runs the semantic actions, grows the stacks and recovers from syntax
   errors through the grammar's error token. *)

type parse_tables =
  { actions : (unit -> obj__obj) vect;  (* the semantic action of each rule *)
    transl : int vect;     (* token number of each token constructor *)
    lhs : string;          (* the tables below are 16-bit, little-endian *)
    len : string;
    defred : string;
    dgoto : string;
    sindex : string;
    rindex : string;
    gindex : string;
    tablesize : int;       (* the last index of table and check *)
    table : string;
    check : string };;

exception yyexit of obj__obj;;
        (* raised by the action of an entry rule with the parse's result *)
exception Parse_error;;
        (* the input is rejected: a syntax error from which the grammar's
           error rules could not recover *)

value yyparse : parse_tables -> int -> (lexing__lexbuf -> 'a) -> lexing__lexbuf -> 'b;;
        (* yyparse tables entry lexer lexbuf parses from the entry point
           whose number is given, reading the tokens with lexer; the value
           of the entry symbol, or Parse_error *)
value peek_val : int -> 'a;;
        (* in an action: the value of the symbol n places from the right
           end of the rule's right-hand side, 0 the last *)
value symbol_start : unit -> int;;
value symbol_end : unit -> int;;
        (* in an action: the input positions of the start and end of the
           text the rule matched (for an empty rule, both the end of what
           comes before) *)
value rhs_start : int -> int;;
value rhs_end : int -> int;;
        (* in an action: the input positions of the start and end of the
           n-th symbol of the right-hand side, 1 the first *)
value clear_parser : unit -> unit;;
        (* drops the semantic values that the parse in progress holds on its
           stacks, so that the memory manager can reclaim them *)
