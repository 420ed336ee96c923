\token A
\start s
%type <int> s
\%
s : A = $1 } ;
