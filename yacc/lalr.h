// LALR(1) lookaheads by the method of DeRemer and Pennello.
//
// Every (state, completed rule) pair is a lookahead slot; the slots of state s are
// lookaheads[s] .. lookaheads[s + 1] - 1, in the order of the state's reduction
// record. LA holds one token set (tokensetsize words) per slot.
//
// Gotos are the transitions on nonterminals, numbered grouped by nonterminal in
// increasing symbol index and, within one nonterminal, by increasing source state:
// the gotos on A are goto_map[A - ntokens] .. goto_map[A - ntokens + 1] - 1.
#pragma once

#include <vector>

#include "defs.h"
#include "lr0.h"

extern int tokensetsize;
extern std::vector<int> accessing_symbol;            // per state
extern std::vector<const shifts *> shift_table;      // per state, or nullptr
extern std::vector<const reductions *> reduction_table; // per state, or nullptr
extern std::vector<int> lookaheads;                  // nstates + 1 entries
extern std::vector<int> LAruleno;                    // per slot
extern std::vector<bitword> LA;                      // per slot, tokensetsize words
extern int ngotos;
extern std::vector<int> goto_map;                    // nvars + 1 entries
extern std::vector<int> from_state;                  // per goto
extern std::vector<int> to_state;                    // per goto

// The gotos on nonterminal `symbol`: [goto_begin, goto_end).
int goto_begin(int symbol);
int goto_end(int symbol);

// Computes the tables above. Fatal "too many gotos" beyond MAXGOTOS gotos.
void lalr();
