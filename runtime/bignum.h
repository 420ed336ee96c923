/* The digit kernel of the natural numbers.
 *
 * A number is a slice of 32-bit digits, least significant first (digit i
 * weighs 2^(32*i)), given as a pointer and a length. Every operation works in
 * place on slices that the caller owns; none allocates, collects or raises,
 * and none checks its preconditions (the nat primitives check the few whose
 * violation would trap or produce no defined result).
 *
 * Carries are 0 or 1. After an addition 1 means a carry out; after a
 * subtraction the same word means the opposite: 1 is no borrow, 0 a borrow
 * of one unit (subtracting adds the complement). */
#ifndef VESK_BIGNUM_H
#define VESK_BIGNUM_H

#include <stdint.h>

typedef uint32_t BigNumDigit;
typedef BigNumDigit *BigNum;
typedef int32_t BigNumLength;  /* a digit count, never negative */
typedef int BigNumCarry;       /* 0 or 1 */
typedef int BigNumCmp;         /* -1, 0 or 1 */

/* One digit with every bit set. */
#define Bn_all_ones ((BigNumDigit)0xFFFFFFFFu)
/* Bits in a digit. */
#define Bn_digit_bits 32

/* The number of digits of the slice up to and including its highest
 * non-zero one: 0 for an all-zero slice and for a slice of length 0. */
static inline BigNumLength BnnSignificantDigits(const BigNumDigit *nn, BigNumLength nl)
{
  while (nl > 0 && nn[nl - 1] == 0) nl--;
  return nl;
}

/* Digit-wise operations and carries. */
void BnnSetToZero(BigNum nn, BigNumLength nl);
/* Copies nl digits from nn to mm; the ranges may overlap either way. */
void BnnAssign(BigNum mm, const BigNumDigit *nn, BigNumLength nl);
void BnnSetDigit(BigNum nn, BigNumDigit d);
/* The significant digits of the slice, but at least 1 (zero is one digit). */
BigNumLength BnnNumDigits(const BigNumDigit *nn, BigNumLength nl);
/* 0..32; 32 for d = 0. */
int BnnNumLeadingZeroBitsInDigit(BigNumDigit d);
void BnnComplement(BigNum nn, BigNumLength nl);
/* Shift the slice by nbits (0..31) toward its high (left) or low (right)
 * end; the result is the bits shifted out, in the low bits of a digit for a
 * left shift and in its high bits for a right shift (0 when nbits is 0). */
BigNumDigit BnnShiftLeft(BigNum mm, BigNumLength ml, int nbits);
BigNumDigit BnnShiftRight(BigNum mm, BigNumLength ml, int nbits);
/* nn += carry; the carry out (1 when nl is 0 or every digit wrapped). */
BigNumCarry BnnAddCarry(BigNum nn, BigNumLength nl, BigNumCarry carry);
/* mm += nn + carry, ml >= nl; the carry out. */
BigNumCarry BnnAdd(BigNum mm, BigNumLength ml, const BigNumDigit *nn, BigNumLength nl,
                   BigNumCarry carry);
/* nn -= 1 - carry; 0 on a borrow out (nl is 0 or every digit wrapped). */
BigNumCarry BnnSubtractBorrow(BigNum nn, BigNumLength nl, BigNumCarry carry);
/* mm -= nn + (1 - carry), ml >= nl; 0 on a borrow out. */
BigNumCarry BnnSubtract(BigNum mm, BigNumLength ml, const BigNumDigit *nn, BigNumLength nl,
                        BigNumCarry carry);

/* Comparisons. */
BigNumCmp BnnCompareDigits(BigNumDigit d1, BigNumDigit d2);
/* Numeric comparison of two slices of any lengths. */
BigNumCmp BnnCompare(const BigNumDigit *mm, BigNumLength ml, const BigNumDigit *nn,
                     BigNumLength nl);

/* Multiplication. */
/* pp += mm * d, pl >= ml + 1; the carry out of pp[pl-1]. */
BigNumCarry BnnMultiplyDigit(BigNum pp, BigNumLength pl, const BigNumDigit *mm,
                             BigNumLength ml, BigNumDigit d);
/* pp += mm * nn, pl >= ml + nl; the sum of the carries out of pp[pl-1]. */
BigNumCarry BnnMultiply(BigNum pp, BigNumLength pl, const BigNumDigit *mm, BigNumLength ml,
                        const BigNumDigit *nn, BigNumLength nl);

/* Division. */
/* qq[0..nl-2] = nn div d; the result is nn mod d. Requires nl >= 1, d != 0
 * and nn[nl-1] < d. The quotient may overwrite the dividend in place
 * (qq = nn) or one digit up (qq = nn + 1); the digits of nn it does not
 * overwrite are left as they were. */
BigNumDigit BnnDivideDigit(BigNum qq, BigNum nn, BigNumLength nl, BigNumDigit d);
/* nn div dd into nn[dl..nl-1], nn mod dd into nn[0..dl-1]. Requires
 * nl >= 1, dl >= 1, dd[dl-1] != 0 and nn[nl-1] < dd[dl-1] (so that when
 * nl <= dl the dividend is below the divisor and the quotient is empty).
 * dd is used as scratch space and restored, so it must not overlap nn. */
void BnnDivide(BigNum nn, BigNumLength nl, BigNum dd, BigNumLength dl);

#endif
