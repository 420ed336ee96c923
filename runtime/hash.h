/* The structural hash of an integer, shared by the primitive
 * hash_univ_param (hash.cpp) and the interpreter's instruction that
 * specialises it (quicken.h). */
#ifndef VESK_HASH_H
#define VESK_HASH_H

#include "vesk/values.h"

/* Whether the budgets count and limit (integer words) let one value be
 * mixed in: then an integer or a string hashes as itself alone. */
static inline bool hash_lets_one_value(value count, value limit)
{
  return Int_val(count) >= 0 && Int_val(limit) >= 1;
}

/* The hash of the integer word v when the budgets let it in: its low 30
 * bits. */
static inline value hash_of_int_let_in(value v)
{
  return Val_int((uint32_t)Int_val(v) & 0x3FFFFFFFu);
}

/* The hash of the integer word v: its low 30 bits when the budgets let one
 * value in, 0 when they let none, what the walk gives for it. */
static inline value hash_of_int(value count, value limit, value v)
{
  return hash_lets_one_value(count, limit) ? hash_of_int_let_in(v) : Val_int(0);
}

#endif
