type parse_tables =
  { actions : (unit -> obj__obj) vect;
    transl : int vect;
    lhs : string;
    len : string;
    defred : string;
    dgoto : string;
    sindex : string;
    rindex : string;
    gindex : string;
    tablesize : int;
    table : string;
    check : string };;
exception yyexit of obj__obj;;
exception Parse_error;;
value yyparse : parse_tables -> int -> (lexing__lexbuf -> 'a) -> lexing__lexbuf -> 'b;;
value peek_val : int -> 'a;;
value symbol_start : unit -> int;;
