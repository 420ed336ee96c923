// The library's short string operations compiled in line.
//
// `s1 ^ s2`, `sub_string s start len` and `string_of_int n` are `%`
// externals of the library whose terms make the new string where they
// stand: a create_string and the blit_string calls, or one format_int
// call, where a call of a library function would add a closure call and
// its return to every concatenation, slice and number shown.
#ifndef VESK_COMPILER_STRING_OPS_H
#define VESK_COMPILER_STRING_OPS_H

#include <vector>

#include "lambda.h"

namespace vesk {

// s1 ^ s2 ^ ... (pieces: s1, s2, ...; two or more): a string of all their
// lengths, then a copy of each. A concatenation whose operand is another
// one makes one string of the pieces of both: the operands are evaluated
// in the same order, last first, and the string between is never seen. A
// right operand's pieces are taken only when the operands to its left are
// variables or constants, which cannot change its bytes before they are
// copied.
Lam *concat_in_line(LamBuilder &b, const std::vector<Lam *> &pieces);

// The most pieces one string is made of at once: the offsets are sums of
// the lengths before them, written out for each piece.
constexpr size_t max_concat_pieces = 6;

// sub_string s start len (args in that order): `failure` (a raise) when
// start or len is negative or the range passes the end of s, else a new
// string of len bytes copied from start.
Lam *sub_string_in_line(LamBuilder &b, const std::vector<Lam *> &args, Lam *failure);

// string_of_int n (args: n): format_int with `format`, the constant "%d".
Lam *string_of_int_in_line(LamBuilder &b, const std::vector<Lam *> &args, SConst *format);

} // namespace vesk

#endif
