%token <int> INT
%token LT PLUS EOL
%nonassoc LT
%left PLUS
%start main
%type <int> main
%%
main : expr EOL          { 0 } ;
expr : INT               { 0 }
     | expr LT expr      { 0 }
     | expr PLUS expr    { 0 } ;
