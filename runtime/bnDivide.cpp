/* Division of a number by a digit and by a number (see bignum.h).
 *
 * A quotient digit is formed from a two-digit partial dividend in 64 bits:
 * the partial remainder r is below the divisor d, so (r * 2^32 + next) / d
 * fits in a digit. */
#include <stdint.h>

#include "bignum.h"

/* True when p lies strictly inside the slice (nn, nl) past its first digit. */
static bool strictly_inside(const BigNumDigit *p, const BigNumDigit *nn, BigNumLength nl)
{
  uintptr_t at = (uintptr_t)p, start = (uintptr_t)nn;
  return at > start && at < start + (uintptr_t)nl * sizeof(BigNumDigit);
}

/* The divisor is normalised (its top bit set) together with the dividend,
 * in place; nothing is lost, since nn[nl-1] < d. Afterwards the dividend is
 * shifted back wherever the quotient has not overwritten it, so a caller
 * that places the quotient over the dividend (in place, or one digit up as
 * BnnDivide does) finds its other digits intact. When the quotient starts
 * inside the dividend, the digit just below it is saved before the shift
 * and put back after, because shifting the part below the quotient alone
 * cannot recover the bits that moved into the quotient's first digit. */
BigNumDigit BnnDivideDigit(BigNum qq, BigNum nn, BigNumLength nl, BigNumDigit d)
{
  int k = BnnNumLeadingZeroBitsInDigit(d);
  bool quotient_inside = strictly_inside(qq, nn, nl);
  BigNumDigit below_quotient = 0;
  if (k > 0) {
    if (quotient_inside) below_quotient = qq[-1];
    BnnShiftLeft(nn, nl, k);
    d <<= k;
  }
  uint64_t r = nn[nl - 1];
  for (BigNumLength i = nl - 1; i > 0; i--) {
    uint64_t partial = (r << Bn_digit_bits) | nn[i - 1];
    qq[i - 1] = (BigNumDigit)(partial / d);
    r = partial % d;
  }
  if (k > 0) {
    if (quotient_inside) {
      BnnShiftRight(nn, (BigNumLength)(qq - nn), k);
      qq[-1] = below_quotient;
    } else if (qq == nn) {
      nn[nl - 1] >>= k;
    } else {
      BnnShiftRight(nn, nl, k);
    }
  }
  return (BigNumDigit)(r >> k);
}

/* Long division of nn[0..nl] by a normalised divisor dd (top bit set),
 * nl >= dl: the quotient digits replace nn[dl..nl], the remainder is left in
 * nn[0..dl-1].
 *
 * dd is replaced by its two's complement for the duration, so adding q times
 * it to the window nn[k..k+dl] subtracts q * dd and leaves q in the window's
 * top digit exactly when the remainder is then in [0, dd). The estimate q,
 * from the window's top two digits and the divisor's top digit, is never
 * too small and at most 2 too large; while it is too large the top digit
 * differs from q, and the divisor is added back and q lowered. */
static void divide(BigNum nn, BigNumLength nl, BigNum dd, BigNumLength dl)
{
  BigNumDigit top = dd[dl - 1];
  BnnComplement(dd, dl);
  BnnAddCarry(dd, dl, 1);
  for (BigNumLength k = nl - dl; k >= 0; k--) {
    BigNumLength i = k + dl;
    BigNumDigit q;
    if (nn[i] == top)
      q = Bn_all_ones;
    else  // the top digit is normalised, so this is BnnDivideDigit of nn[i-1..i] by it
      q = (BigNumDigit)((((uint64_t)nn[i] << Bn_digit_bits) | nn[i - 1]) / top);
    BnnMultiplyDigit(nn + k, dl + 1, dd, dl, q);
    while (nn[i] != q) {
      BnnSubtract(nn + k, dl + 1, dd, dl, 1);
      BnnSubtractBorrow(&q, 1, 0);
    }
  }
  BnnComplement(dd, dl);
  BnnAddCarry(dd, dl, 1);
}

void BnnDivide(BigNum nn, BigNumLength nl, BigNum dd, BigNumLength dl)
{
  BigNumCmp order = BnnCompare(nn, nl, dd, dl);
  if (order < 0) {
    BnnSetToZero(nn + dl, nl - dl);
  } else if (order == 0) {
    BnnSetToZero(nn, nl);
    nn[dl] = 1;
  } else if (dl == 1) {
    nn[0] = BnnDivideDigit(nn + 1, nn, nl, dd[0]);
  } else {
    int k = BnnNumLeadingZeroBitsInDigit(dd[dl - 1]);
    BnnShiftLeft(dd, dl, k);
    BnnShiftLeft(nn, nl, k);
    divide(nn, nl - 1, dd, dl);
    BnnShiftRight(dd, dl, k);
    BnnShiftRight(nn, dl, k);
  }
}
