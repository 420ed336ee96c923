%token <int * string> PAIR
%token <int> NUM
%token END
%start main
%type <int> main
%%
main  : items END      { $1 } ;
items : item           { $1 }
      | items item     { $1 + $2 } ;
item  : PAIR           { fst $1 }
      | NUM            { $1 } ;
