%token A
%start s
%type <int> s
%%
s : x { 0 } | y { 0 } | s s { 1 } ;
x : A { 0 } | { 1 } ;
y : A { 0 } ;
