/* Comparison of digits and of numbers (see bignum.h). */
#include "bignum.h"

BigNumCmp BnnCompareDigits(BigNumDigit d1, BigNumDigit d2)
{
  return d1 > d2 ? 1 : d1 < d2 ? -1 : 0;
}

/* More significant digits make the larger number; with equal counts the
 * highest digit that differs decides. Zero digits above the significant
 * ones (and the digits of an empty slice) are never read. */
BigNumCmp BnnCompare(const BigNumDigit *mm, BigNumLength ml, const BigNumDigit *nn,
                     BigNumLength nl)
{
  ml = BnnSignificantDigits(mm, ml);
  nl = BnnSignificantDigits(nn, nl);
  if (ml != nl) return ml > nl ? 1 : -1;
  for (BigNumLength i = ml; i > 0; i--)
    if (mm[i - 1] != nn[i - 1]) return BnnCompareDigits(mm[i - 1], nn[i - 1]);
  return 0;
}
