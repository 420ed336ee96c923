%ident "v1"
%{ let x = "%}" (* %} *) `"` %}
%union{ int x; "}" (* } *) }
%token <int * string> P 300
%left '+' '-'
%right '^'
%nonassoc '<'
%start e
%type <int> e
%%
e : e '+' e { $1 + $3 } | e '-' e { $1 } | e '^' e { $3 } | e '<' e { 0 }
  | P { fst $1 } ;
%%
let z = 3
