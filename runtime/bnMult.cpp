/* Multiplication of a number by a digit and by a number, accumulated into
 * a product slice (see bignum.h).
 *
 * Each partial product is formed exactly in 64 bits: a digit times a digit
 * plus two digits is at most (2^32 - 1)^2 + 2 (2^32 - 1) = 2^64 - 1. */
#include "bignum.h"

BigNumCarry BnnMultiplyDigit(BigNum pp, BigNumLength pl, const BigNumDigit *mm,
                             BigNumLength ml, BigNumDigit d)
{
  if (d == 0) return 0;
  if (d == 1) return BnnAdd(pp, pl, mm, ml, 0);
  uint64_t carry = 0;
  for (BigNumLength i = 0; i < ml; i++) {
    uint64_t product = (uint64_t)mm[i] * d + carry + pp[i];
    pp[i] = (BigNumDigit)product;
    carry = product >> Bn_digit_bits;
  }
  BigNumDigit before = pp[ml];
  pp[ml] = before + (BigNumDigit)carry;
  if (pp[ml] >= before) return 0;
  return BnnAddCarry(pp + ml + 1, pl - ml - 1, 1);
}

BigNumCarry BnnMultiply(BigNum pp, BigNumLength pl, const BigNumDigit *mm, BigNumLength ml,
                        const BigNumDigit *nn, BigNumLength nl)
{
  BigNumCarry carries = 0;
  for (BigNumLength j = 0; j < nl; j++)
    carries += BnnMultiplyDigit(pp + j, pl - j, mm, ml, nn[j]);
  return carries;
}
