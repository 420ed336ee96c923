%token <int> INT
%token PLUS TIMES EOL
%start main
%type <int> main
%%
main : expr EOL          { 0 } ;
expr : INT               { 0 }
     | expr PLUS expr    { 0 }
     | expr TIMES expr   { 0 } ;
