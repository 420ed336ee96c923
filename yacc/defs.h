// Shared vocabulary of the parser generator: the limits every phase obeys, the codes
// stored in symbol, rule and action records, and the word-wide bit sets that the
// automaton construction and the lookahead computation use.
//
// Bit sets and bit matrices are arrays of 32-bit words: bit k of a set lives in word
// k / 32 at position k % 32, and a matrix of n columns has words_for(n) words per row.
#pragma once

#include <cstdint>
#include <vector>

// Limits fixed by the 16-bit parse tables: state numbers, goto numbers and table
// indices must all fit a signed 16-bit entry.
constexpr int MAXSTATES = 32767;      // states are numbered 0 .. MAXSTATES - 1
constexpr int MAXGOTOS = 32767;       // gotos are numbered 0 .. MAXGOTOS - 1
constexpr int MAXTABLE = 32500;       // a packed slot at or beyond this index is fatal
constexpr int MAX_ENTRY_POINTS = 255; // entry numbers are token numbers 1 .. 255

// The packed table starts at this capacity and grows by the step below, so that it is
// reallocated rarely; the unused tail is never written out.
constexpr int INITIAL_TABLE_SIZE = 1000;
constexpr int TABLE_GROWTH = 200;

// Number of hash chains of the symbol table; hash values are masked with it - 1.
constexpr int SYMBOL_TABLE_SIZE = 1024;

// Symbol classes of a symbol record.
constexpr char UNKNOWN = 0;
constexpr char TERM = 1;
constexpr char NONTERM = 2;

// Associativity of a symbol or rule; TOKEN doubles as "none" and as the kind of a
// plain token declaration.
constexpr char TOKEN = 0;
constexpr char LEFT = 1;
constexpr char RIGHT = 2;
constexpr char NONASSOC = 3;

// The value of a token whose number is not yet known, and of a rule without %prec.
constexpr int UNDEFINED = -1;

// Action codes and suppression marks of a parse action.
constexpr char SHIFT = 1;
constexpr char REDUCE = 2;
constexpr char IN_FORCE = 0;
constexpr char BY_CONFLICT = 1;   // removed by an unresolved conflict, reported
constexpr char BY_PRECEDENCE = 2; // removed by precedence or associativity, silent

// Word-wide bit sets.
using bitword = std::uint32_t;
constexpr int BITS_PER_WORD = 32;

inline int words_for(int nbits) { return (nbits + BITS_PER_WORD - 1) / BITS_PER_WORD; }
inline void set_bit(bitword *row, int k) { row[k / BITS_PER_WORD] |= bitword(1) << (k % BITS_PER_WORD); }
inline bool test_bit(const bitword *row, int k) {
  return (row[k / BITS_PER_WORD] >> (k % BITS_PER_WORD)) & 1;
}
// row |= other, both of n words.
inline void or_into(bitword *row, const bitword *other, int n) {
  for (int i = 0; i < n; ++i) row[i] |= other[i];
}
