// Closure of LR(0) kernels.
//
// first_derives[A] (a bit set over rule numbers) holds every rule whose left-hand side
// can begin a derivation from nonterminal A, A's own rules included. The closure of a
// kernel is then the kernel merged with the first items of the rules in the union of
// first_derives over the nonterminals after the kernel's dots.
#pragma once

#include <vector>

#include "defs.h"

extern std::vector<int> itemset; // the last closure: item numbers in increasing order

// Builds first_derives; needs derives (lr0.h).
void set_first_derives();
// itemset := closure of the sorted kernel items nucleus[0 .. n - 1].
void closure(const int *nucleus, int n);
// Frees first_derives and the work areas.
void finalize_closure();
