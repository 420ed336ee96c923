%token A
  /* open
%%
