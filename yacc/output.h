// The generated module <prefix>.ml: the user's text, the token translation, the
// nine 16-bit parse tables, the semantic actions, the tables record, the entry
// functions and the trailer.
//
// A 16-bit table is a string literal of two bytes per entry, low byte first, each
// byte written as a backslash and three decimal digits; the first entry stays on the
// `let` line and every continuation line holds eight entries, each line but the last
// ending inside the string with a backslash.
//
// The shift and reduce actions of the states and the non-default gotos of the
// nonterminals are sparse vectors packed into one pair of arrays, table and check: a
// vector with base b holds its entry for key k at table[b + k] with check[b + k] = k.
#pragma once

// The number of newlines written to the module so far; every line comment that names
// the module gives the true number of the line that follows it.
extern int outline;

// Writes the whole module. Fatal "maximum table size exceeded" when the packed table
// would need a slot above MAXTABLE - 1.
void output();
