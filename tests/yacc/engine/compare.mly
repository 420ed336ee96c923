%token <int> INT
%token LT EOL
%nonassoc LT
%start main
%type <int> main
%%
main : expr EOL          { 0 } ;
expr : INT               { 0 }
     | expr LT expr      { 0 } ;
