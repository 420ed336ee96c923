// Transitive closure of a relation held as a square bit matrix (rows of
// words_for(n) words, see defs.h), computed in place a word at a time.
#pragma once

#include "defs.h"

// R := R+ for an n x n bit matrix.
void transitive_closure(bitword *R, int n);
// R := R* (the transitive closure with every diagonal bit set).
void reflexive_transitive_closure(bitword *R, int n);
