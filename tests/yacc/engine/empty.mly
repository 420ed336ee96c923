%token <int> A
%token B SEMI
%start main
%type <int> main
%%
main : opt list SEMI     { 0 } ;
opt  :                   { 0 }
     | B                 { 1 } ;
list : A                 { 0 }
     | list { 1 } A      { 2 } ;
