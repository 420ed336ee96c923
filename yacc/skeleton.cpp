// Fixed texts of the generated module.
#include "skeleton.h"

const char *const header[] = {
    "#open \"obj\";;",
    "#open \"parsing\";;",
    nullptr,
};

const char *const define_tables[] = {
    "let yytables =",
    "  { actions=yyact;",
    "    transl=yytransl;",
    "    lhs=yylhs;",
    "    len=yylen;",
    "    defred=yydefred;",
    "    dgoto=yydgoto;",
    "    sindex=yysindex;",
    "    rindex=yyrindex;",
    "    gindex=yygindex;",
    "    tablesize=YYTABLESIZE;",
    "    table=yytable;",
    "    check=yycheck };;",
    nullptr,
};

// The nullptr entry stops the loop and is neither written nor counted, so header gives 2 and
// define_tables 13. Passing each text through "%s" keeps a percent sign in it from being taken as
// a format.
int write_section(FILE *f, const char *const section[]) {
  int n = 0;
  for (; section[n]; ++n) fprintf(f, "%s\n", section[n]);
  return n;
}
