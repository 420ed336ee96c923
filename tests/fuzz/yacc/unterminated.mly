%start s
%%
s : A { "abc
