#open "obj";;
#open "parsing";;
#open "float";;
(* Line 5, file /work/wt/parse/build/debug/tests/compiler/yacc_outputs/calc.ml *)
let yytransl = [|
  257 (* INT *);
  258 (* PLUS *);
  259 (* MINUS *);
  260 (* TIMES *);
  261 (* DIV *);
  262 (* LPAREN *);
  263 (* RPAREN *);
  264 (* EOL *);
    0|];;

let yylhs = "\255\255\
\001\000\002\000\002\000\002\000\002\000\002\000\002\000\002\000\
\000\000";;

let yylen = "\002\000\
\002\000\001\000\003\000\003\000\003\000\003\000\003\000\002\000\
\002\000";;

let yydefred = "\000\000\
\000\000\000\000\002\000\000\000\000\000\009\000\000\000\008\000\
\000\000\000\000\000\000\000\000\000\000\001\000\003\000\000\000\
\000\000\006\000\007\000";;

let yydgoto = "\002\000\
\006\000\007\000";;

let yysindex = "\003\000\
\027\255\000\000\000\000\027\255\027\255\000\000\008\255\000\000\
\022\255\027\255\027\255\027\255\027\255\000\000\000\000\254\254\
\254\254\000\000\000\000";;

let yyrindex = "\000\000\
\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\
\000\000\000\000\000\000\000\000\000\000\000\000\000\000\012\255\
\015\255\000\000\000\000";;

let yygindex = "\000\000\
\000\000\252\255";;

let YYTABLESIZE = 33;;
let yytable = "\008\000\
\009\000\012\000\013\000\001\000\000\000\016\000\017\000\018\000\
\019\000\010\000\011\000\012\000\013\000\004\000\004\000\014\000\
\005\000\005\000\004\000\004\000\000\000\005\000\005\000\010\000\
\011\000\012\000\013\000\003\000\015\000\004\000\000\000\000\000\
\005\000";;

let yycheck = "\004\000\
\005\000\004\001\005\001\001\000\255\255\010\000\011\000\012\000\
\013\000\002\001\003\001\004\001\005\001\002\001\003\001\008\001\
\002\001\003\001\007\001\008\001\255\255\007\001\008\001\002\001\
\003\001\004\001\005\001\001\001\007\001\003\001\255\255\255\255\
\006\001";;

let yyact = [|
  (fun () -> failwith "parser")
(* Rule 1, file /work/wt/parse/examples/calc.mly, line 16 *)
; (fun () -> repr(( (peek_val 1 : int) ) : int))
(* Rule 2, file /work/wt/parse/examples/calc.mly, line 19 *)
; (fun () -> repr(( (peek_val 0 : int) ) : int))
(* Rule 3, file /work/wt/parse/examples/calc.mly, line 20 *)
; (fun () -> repr(( (peek_val 1 : int) ) : int))
(* Rule 4, file /work/wt/parse/examples/calc.mly, line 21 *)
; (fun () -> repr(( (peek_val 2 : int) + (peek_val 0 : int) ) : int))
(* Rule 5, file /work/wt/parse/examples/calc.mly, line 22 *)
; (fun () -> repr(( (peek_val 2 : int) - (peek_val 0 : int) ) : int))
(* Rule 6, file /work/wt/parse/examples/calc.mly, line 23 *)
; (fun () -> repr(( (peek_val 2 : int) * (peek_val 0 : int) ) : int))
(* Rule 7, file /work/wt/parse/examples/calc.mly, line 24 *)
; (fun () -> repr(( (peek_val 2 : int) / (peek_val 0 : int) ) : int))
(* Rule 8, file /work/wt/parse/examples/calc.mly, line 25 *)
; (fun () -> repr(( - (peek_val 0 : int) ) : int))
(* Entry main *)
; (fun () -> raise (yyexit (peek_val 0)))
|];;
let yytables =
  { actions=yyact;
    transl=yytransl;
    lhs=yylhs;
    len=yylen;
    defred=yydefred;
    dgoto=yydgoto;
    sindex=yysindex;
    rindex=yyrindex;
    gindex=yygindex;
    tablesize=YYTABLESIZE;
    table=yytable;
    check=yycheck };;
let main lexfun lexbuf = yyparse yytables 1 lexfun lexbuf;;
