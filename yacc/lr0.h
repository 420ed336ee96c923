// The LR(0) automaton.
//
// States are numbered breadth-first from 0 in creation order: the successors of a
// state are created in increasing order of the symbol that leads to them. Each state
// has its kernel items in increasing order, at most one shift record (the target
// states in increasing order of their accessing symbols, so tokens come before
// nonterminals) and at most one reduction record (its completed rules in closure
// order).
#pragma once

#include <vector>

struct core {
  int link = -1;            // next state with the same first kernel item, or -1
  int number = 0;           // state number
  int accessing_symbol = 0; // the symbol shifted to enter the state (0 for state 0)
  std::vector<int> items;   // kernel items, increasing
};

struct shifts {
  int number;              // the state
  std::vector<int> shift;  // target states, by increasing accessing symbol
};

struct reductions {
  int number;              // the state
  std::vector<int> rules;  // completed rules, in closure order
};

extern int nstates;
extern std::vector<core> states;                // indexed by state number
extern std::vector<shifts> shift_list;          // creation order
extern std::vector<reductions> reduction_list;  // creation order
extern std::vector<char> nullable;              // per symbol index

// The rules of nonterminal `symbol` in increasing number, ended by -1.
const int *derives_of(int symbol);

// set_derives, set_nullable, generate_states. Fatal "too many states" beyond
// MAXSTATES states.
void lr0();
// Releases the state, shift and reduction records.
void free_lr0_states();
