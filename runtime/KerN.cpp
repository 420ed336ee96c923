/* The digit kernel: assignment, digit counts, complement, shifts, and
 * addition and subtraction with explicit carries (see bignum.h).
 *
 * Sums are formed in 64 bits: the low half is the digit, the high half the
 * carry into the next one. */
#include <string.h>

#include "bignum.h"

void BnnSetToZero(BigNum nn, BigNumLength nl)
{
  if (nl > 0) memset(nn, 0, (size_t)nl * sizeof(BigNumDigit));
}

void BnnAssign(BigNum mm, const BigNumDigit *nn, BigNumLength nl)
{
  if (nl > 0) memmove(mm, nn, (size_t)nl * sizeof(BigNumDigit));
}

void BnnSetDigit(BigNum nn, BigNumDigit d)
{
  nn[0] = d;
}

BigNumLength BnnNumDigits(const BigNumDigit *nn, BigNumLength nl)
{
  BigNumLength significant = BnnSignificantDigits(nn, nl);
  return significant == 0 ? 1 : significant;
}

int BnnNumLeadingZeroBitsInDigit(BigNumDigit d)
{
  return d == 0 ? Bn_digit_bits : __builtin_clz(d);
}

void BnnComplement(BigNum nn, BigNumLength nl)
{
  for (BigNumLength i = 0; i < nl; i++) nn[i] = ~nn[i];
}

/* A shift by 0 returns at once: the carried bits would need a shift by the
 * full digit width, which C leaves undefined. */
BigNumDigit BnnShiftLeft(BigNum mm, BigNumLength ml, int nbits)
{
  if (nbits == 0) return 0;
  int back = Bn_digit_bits - nbits;
  BigNumDigit carried = 0;
  for (BigNumLength i = 0; i < ml; i++) {
    BigNumDigit digit = mm[i];
    mm[i] = (digit << nbits) | carried;
    carried = digit >> back;
  }
  return carried;
}

BigNumDigit BnnShiftRight(BigNum mm, BigNumLength ml, int nbits)
{
  if (nbits == 0) return 0;
  int back = Bn_digit_bits - nbits;
  BigNumDigit carried = 0;
  for (BigNumLength i = ml; i > 0; i--) {
    BigNumDigit digit = mm[i - 1];
    mm[i - 1] = (digit >> nbits) | carried;
    carried = digit << back;
  }
  return carried;
}

BigNumCarry BnnAddCarry(BigNum nn, BigNumLength nl, BigNumCarry carry)
{
  if (carry == 0) return 0;
  for (BigNumLength i = 0; i < nl; i++)
    if (++nn[i] != 0) return 0;
  return 1;
}

BigNumCarry BnnAdd(BigNum mm, BigNumLength ml, const BigNumDigit *nn, BigNumLength nl,
                   BigNumCarry carry)
{
  uint64_t sum = (uint64_t)carry;
  for (BigNumLength i = 0; i < nl; i++) {
    sum += (uint64_t)mm[i] + nn[i];
    mm[i] = (BigNumDigit)sum;
    sum >>= Bn_digit_bits;
  }
  return BnnAddCarry(mm + nl, ml - nl, (BigNumCarry)sum);
}

BigNumCarry BnnSubtractBorrow(BigNum nn, BigNumLength nl, BigNumCarry carry)
{
  if (carry == 1) return 1;
  for (BigNumLength i = 0; i < nl; i++)
    if (nn[i]-- != 0) return 1;
  return 0;
}

BigNumCarry BnnSubtract(BigNum mm, BigNumLength ml, const BigNumDigit *nn, BigNumLength nl,
                        BigNumCarry carry)
{
  uint64_t sum = (uint64_t)carry;
  for (BigNumLength i = 0; i < nl; i++) {
    sum += (uint64_t)mm[i] + (BigNumDigit)~nn[i];
    mm[i] = (BigNumDigit)sum;
    sum >>= Bn_digit_bits;
  }
  return BnnSubtractBorrow(mm + nl, ml - nl, (BigNumCarry)sum);
}
