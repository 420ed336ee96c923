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

// s1 ^ s2 (args: s1, s2): a string of both lengths, then the two copies.
Lam *concat_in_line(LamBuilder &b, const std::vector<Lam *> &args);

// sub_string s start len (args in that order): `failure` (a raise) when
// start or len is negative or the range passes the end of s, else a new
// string of len bytes copied from start.
Lam *sub_string_in_line(LamBuilder &b, const std::vector<Lam *> &args, Lam *failure);

// string_of_int n (args: n): format_int with `format`, the constant "%d".
Lam *string_of_int_in_line(LamBuilder &b, const std::vector<Lam *> &args, SConst *format);

} // namespace vesk

#endif
