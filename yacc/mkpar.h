// Parse actions: one list per state, sorted by token index; for one token the shift
// (at most one) comes first, then the reductions by increasing rule number. Conflicts
// are resolved by precedence and associativity where both sides have a precedence,
// otherwise in favour of the shift or of the smaller rule, and counted.
#pragma once

#include <cstdio>
#include <vector>

struct action {
  int symbol;       // token index
  int number;       // target state (shift) or internal rule number (reduce)
  int prec;         // the token's precedence (shift) or the rule's (reduce)
  char action_code; // SHIFT or REDUCE
  char assoc;       // the token's or the rule's associativity
  char suppressed;  // IN_FORCE, BY_CONFLICT or BY_PRECEDENCE
};

extern std::vector<std::vector<action>> parser; // per state
extern int final_state;
extern std::vector<int> SRconflicts; // per state
extern std::vector<int> RRconflicts; // per state
extern int SRtotal;
extern int RRtotal;
extern std::vector<char> rules_used; // per rule
extern int nunused;
extern std::vector<int> defred;      // per state: internal rule number, or 0

// Builds the action lists, resolves and reports conflicts and rules never reduced,
// and chooses the default reductions.
void make_parser();
void free_parser();
// Writes "1 shift/reduce conflict", ", " and "3 reduce/reduce conflicts" and the like,
// leaving out a kind whose count is 0.
void print_conflict_counts(FILE *f, int SRcount, int RRcount);
