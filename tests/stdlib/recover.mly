/* Lines of sums ended by semicolons; a line with a syntax error is skipped
   up to its semicolon and counts as -1. */
%token <int> INT
%token PLUS SEMI EOF
%left PLUS
%start main
%type <int list> main
%%
main  : lines EOF          { rev $1 } ;
lines :                    { [] }
      | lines line         { $2 :: $1 } ;
line  : expr SEMI          { $1 }
      | error SEMI         { -1 } ;
expr  : INT                { $1 }
      | expr PLUS expr     { $1 + $3 } ;
