/* Sums whose semantic values tell the input positions of what each rule
   matched: the rule's (symbol_start, symbol_end) and its symbols' (rhs_start,
   rhs_end); an empty rule in front. */
%{
let span a b = string_of_int a ^ "-" ^ string_of_int b;;
%}
%token <int> INT
%token PLUS EOF
%start main
%type <string> main
%%
main : opt sum EOF     { $1 ^ " " ^ $2 ^ " eof " ^ span (rhs_start 3) (rhs_end 3)
                         ^ " main " ^ span (symbol_start ()) (symbol_end ()) } ;
opt  :                 { "opt " ^ span (symbol_start ()) (symbol_end ()) } ;
sum  : INT             { "[" ^ span (symbol_start ()) (symbol_end ()) ^ "]" }
     | sum PLUS INT    { $1 ^ " [" ^ span (symbol_start ()) (symbol_end ()) ^ " "
                         ^ span (rhs_start 3) (rhs_end 3) ^ "]" } ;
