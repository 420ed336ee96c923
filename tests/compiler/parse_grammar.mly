/* A grammar whose generated parser the front end must read unchanged: typed
   tokens, %type, a mid-rule action and two entry points. */
%{
let additions = ref 0;;
%}
%token <int> INT
%token <string> NAME
%token PLUS LET EQUAL EOF
%start expr_eof bindings
%type <int> expr_eof expr
%type <(string * int) list> bindings
%left PLUS
%%
expr_eof : expr EOF                     { $1 } ;
expr     : INT                          { $1 }
         | expr PLUS { incr additions } expr { $1 + $4 } ;
bindings : /* empty */                  { [] }
         | LET NAME EQUAL expr bindings { ($2, $4) :: $5 } ;
%%
let count_additions () = !additions;;
