%token B
%token <int> C
%start a b
%type <int> a
%type <string> b
%%
a : B { 1 } C { $3 + $2 } | { 0 } { 1 } ;
b : a error { "e" } | '\n' "a\"b" '\x41' { "x" } %prec C ;
%% let trailer = 1
