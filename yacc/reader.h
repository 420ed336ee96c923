// The grammar reader: the lexical level, the declarations, the rules with their
// semantic actions, the entry points, and the packed grammar that every later phase
// reads.
//
// The packed grammar:
// - symbol indices: 0 is $end; 1 .. ntokens - 1 the tokens in creation order (error is
//   1); start_symbol = ntokens is $accept; start_symbol + 1 is %entry%; then the other
//   nonterminals in creation order. nsyms symbols, nvars = nsyms - ntokens of them
//   nonterminals.
// - ritem: every rule's right-hand side as symbol indices, each followed by its negated
//   rule number. Positions 0..3 hold -1, %entry%, $end, -2: the accept rule 2. Rules 0
//   and 1 are placeholders; the grammar's rules start at 3 (written out as rule 1). A
//   position in ritem is an item, the dot standing before that symbol.
// - rlhs[r], rrhs[r] (first item of rule r; rrhs[nrules] = nitems), rprec[r], rassoc[r].
#pragma once

#include <string>
#include <vector>

// Input position. line holds the current line with its newline (nullptr at the end of
// the file), cptr the next character in it, lineno the number of lines read.
extern char *line;
extern char *cptr;
extern int lineno;
extern bool saw_eof; // the input has been read to its end

extern int nitems;
extern int nrules;
extern int nsyms;
extern int ntokens;
extern int nvars;
extern int start_symbol;

extern std::vector<std::string> symbol_name;
extern std::vector<int> symbol_value; // token number; nonterminal number; -1 for $accept
extern std::vector<int> symbol_prec;
extern std::vector<char> symbol_assoc;
extern std::vector<char> symbol_true_token;

extern std::vector<int> ritem;
extern std::vector<int> rlhs;
extern std::vector<int> rrhs;
extern std::vector<int> rprec;
extern std::vector<char> rassoc;

// Reads the whole grammar file, writes the token type and the entry declarations to
// the interface file, the actions and entry functions to their temporary files, and
// packs the grammar. Ends the run through done on any error.
void reader();
// Reads the next line into line (nullptr at the end of the file).
void get_line();
