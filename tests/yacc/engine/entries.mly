%token <int> INT
%token PLUS EOF
%start expr_eof sum
%type <int> expr_eof sum
%%
expr_eof : sum EOF        { $1 } ;
sum      : sum PLUS INT   { $1 + $3 }
         | INT            { $1 } ;
