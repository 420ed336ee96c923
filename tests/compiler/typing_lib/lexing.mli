type lexbuf;;
value create_lexer_string : string -> lexbuf;;
value get_lexeme : lexbuf -> string;;
