/* The natural-number primitives: thin wrappers around the digit kernel.
 *
 * A nat is a block of tag 252 (never scanned by the collector) whose words
 * are its digits; the value points at digit 0. A slice is three arguments
 * (nat, offset, length) and a place two (nat, offset); offsets, lengths,
 * carries and bit counts are tagged integers. The language library keeps
 * every slice inside its nat and respects the kernel's length relations,
 * so those are not checked here. What is checked is what would otherwise
 * trap or have no defined result: a division whose divisor's top digit does
 * not exceed the dividend's (a zero divisor included), and a shift by 32
 * bits or more. Those raise the invalid-argument exception with the
 * primitive's name.
 *
 * Only create_nat allocates (and so may collect); the others neither
 * allocate nor collect, and raise only as said above. */
#include "bignum.h"
#include "vesk/fail.h"
#include "vesk/memory.h"
#include "vesk/prims.h"

/* The digit at offset ofs of a nat. */
static inline BigNum digits_at(value nat, value ofs)
{
  return Ptr_val(nat) + Int_val(ofs);
}

static inline BigNumLength length_val(value len)
{
  return (BigNumLength)Int_val(len);
}

/* The bit count of a shift, 0..31. */
static int shift_count(value bits, const char *primitive)
{
  uint32_t n = (uint32_t)Int_val(bits);
  if (n >= Bn_digit_bits) invalid_argument(primitive);
  return (int)n;
}

/* Refuses a division unless the dividend nn[0..nl-1] has a top digit below
 * the divisor's top digit, which is also what makes every quotient digit fit
 * (and rules out a zero divisor). */
static void check_division(const BigNumDigit *nn, BigNumLength nl, BigNumDigit divisor_top,
                           const char *primitive)
{
  if (nl < 1 || nn[nl - 1] >= divisor_top) invalid_argument(primitive);
}

/* A nat of that many digits, not initialised: in the minor heap up to the
 * size the array builders also keep there, in the major heap above it. A
 * size no block can have fails as an allocation the heap cannot hold. */
value create_nat(value size)
{
  int32_t n = Int_val(size);
  if (n == 0) return Atom(Abstract_tag);
  if (n < 0 || (uint32_t)n > Max_block_size) raise_out_of_memory();
  if (n <= Max_young_size - 1) return alloc((mlsize_t)n, Abstract_tag);
  return alloc_shr((mlsize_t)n, Abstract_tag);
}

value set_to_zero_nat(value nat, value ofs, value len)
{
  BnnSetToZero(digits_at(nat, ofs), length_val(len));
  return Val_unit;
}

value blit_nat(value nat1, value ofs1, value nat2, value ofs2, value len)
{
  BnnAssign(digits_at(nat1, ofs1), digits_at(nat2, ofs2), length_val(len));
  return Val_unit;
}

/* The integer's untagged value, sign-extended to 32 bits. */
value set_digit_nat(value nat, value ofs, value digit)
{
  BnnSetDigit(digits_at(nat, ofs), (BigNumDigit)Int_val(digit));
  return Val_unit;
}

/* The digit as an integer: its top bit is lost. */
value nth_digit_nat(value nat, value ofs)
{
  return Val_int(*digits_at(nat, ofs));
}

value num_digits_nat(value nat, value ofs, value len)
{
  return Val_int(BnnNumDigits(digits_at(nat, ofs), length_val(len)));
}

value num_leading_zero_bits_in_digit(value nat, value ofs)
{
  return Val_int(BnnNumLeadingZeroBitsInDigit(*digits_at(nat, ofs)));
}

/* Whether the digit, unsigned, is a non-negative integer (below 2^30). */
value is_digit_int(value nat, value ofs)
{
  return Val_bool(*digits_at(nat, ofs) < ((BigNumDigit)1 << 30));
}

value is_digit_zero(value nat, value ofs)
{
  return Val_bool(*digits_at(nat, ofs) == 0);
}

value is_digit_normalized(value nat, value ofs)
{
  return Val_bool((*digits_at(nat, ofs) & ((BigNumDigit)1 << 31)) != 0);
}

value is_digit_odd(value nat, value ofs)
{
  return Val_bool((*digits_at(nat, ofs) & 1) != 0);
}

value incr_nat(value nat, value ofs, value len, value carry_in)
{
  return Val_int(BnnAddCarry(digits_at(nat, ofs), length_val(len), Int_val(carry_in)));
}

/* X += Y + carry: nat1 ofs1 len1 nat2 ofs2 len2 carry. */
value add_nat(value *argv, int argc)
{
  return Val_int(BnnAdd(digits_at(argv[0], argv[1]), length_val(argv[2]),
                        digits_at(argv[3], argv[4]), length_val(argv[5]), Int_val(argv[6])));
}

value complement_nat(value nat, value ofs, value len)
{
  BnnComplement(digits_at(nat, ofs), length_val(len));
  return Val_unit;
}

value decr_nat(value nat, value ofs, value len, value carry_in)
{
  return Val_int(BnnSubtractBorrow(digits_at(nat, ofs), length_val(len), Int_val(carry_in)));
}

/* X -= Y + (1 - carry): nat1 ofs1 len1 nat2 ofs2 len2 carry. */
value sub_nat(value *argv, int argc)
{
  return Val_int(BnnSubtract(digits_at(argv[0], argv[1]), length_val(argv[2]),
                             digits_at(argv[3], argv[4]), length_val(argv[5]),
                             Int_val(argv[6])));
}

/* X += Y * D: nat1 ofs1 len1 nat2 ofs2 len2 nat3 ofs3. */
value mult_digit_nat(value *argv, int argc)
{
  return Val_int(BnnMultiplyDigit(digits_at(argv[0], argv[1]), length_val(argv[2]),
                                  digits_at(argv[3], argv[4]), length_val(argv[5]),
                                  *digits_at(argv[6], argv[7])));
}

/* X += Y * Z: nat1 ofs1 len1 nat2 ofs2 len2 nat3 ofs3 len3. */
value mult_nat(value *argv, int argc)
{
  return Val_int(BnnMultiply(digits_at(argv[0], argv[1]), length_val(argv[2]),
                             digits_at(argv[3], argv[4]), length_val(argv[5]),
                             digits_at(argv[6], argv[7]), length_val(argv[8])));
}

/* X <<= bits, the bits shifted out into the digit at C:
 * nat1 ofs1 len1 nat2 ofs2 bits. */
value shift_left_nat(value *argv, int argc)
{
  int bits = shift_count(argv[5], "shift_left_nat");
  *digits_at(argv[3], argv[4]) =
      BnnShiftLeft(digits_at(argv[0], argv[1]), length_val(argv[2]), bits);
  return Val_unit;
}

/* Q = X div D (the length of X minus one digits), the digit at R = X mod D:
 * natq ofsq natr ofsr nat1 ofs1 len1 natd ofsd. */
value div_digit_nat(value *argv, int argc)
{
  BigNum dividend = digits_at(argv[4], argv[5]);
  BigNumLength length = length_val(argv[6]);
  BigNumDigit divisor = *digits_at(argv[7], argv[8]);
  check_division(dividend, length, divisor, "div_digit_nat");
  *digits_at(argv[2], argv[3]) =
      BnnDivideDigit(digits_at(argv[0], argv[1]), dividend, length, divisor);
  return Val_unit;
}

/* X div Y into the top len1 - len2 digits of X, X mod Y into its bottom
 * len2 digits: nat1 ofs1 len1 nat2 ofs2 len2. */
value div_nat(value *argv, int argc)
{
  BigNum dividend = digits_at(argv[0], argv[1]), divisor = digits_at(argv[3], argv[4]);
  BigNumLength dividend_length = length_val(argv[2]), divisor_length = length_val(argv[5]);
  if (divisor_length < 1) invalid_argument("div_nat");
  check_division(dividend, dividend_length, divisor[divisor_length - 1], "div_nat");
  BnnDivide(dividend, dividend_length, divisor, divisor_length);
  return Val_unit;
}

/* X >>= bits, the bits shifted out into the digit at C:
 * nat1 ofs1 len1 nat2 ofs2 bits. */
value shift_right_nat(value *argv, int argc)
{
  int bits = shift_count(argv[5], "shift_right_nat");
  *digits_at(argv[3], argv[4]) =
      BnnShiftRight(digits_at(argv[0], argv[1]), length_val(argv[2]), bits);
  return Val_unit;
}

value compare_digits_nat(value nat1, value ofs1, value nat2, value ofs2)
{
  return Val_int(BnnCompareDigits(*digits_at(nat1, ofs1), *digits_at(nat2, ofs2)));
}

/* nat1 ofs1 len1 nat2 ofs2 len2. */
value compare_nat(value *argv, int argc)
{
  return Val_int(BnnCompare(digits_at(argv[0], argv[1]), length_val(argv[2]),
                            digits_at(argv[3], argv[4]), length_val(argv[5])));
}

value land_digit_nat(value nat1, value ofs1, value nat2, value ofs2)
{
  *digits_at(nat1, ofs1) &= *digits_at(nat2, ofs2);
  return Val_unit;
}

value lor_digit_nat(value nat1, value ofs1, value nat2, value ofs2)
{
  *digits_at(nat1, ofs1) |= *digits_at(nat2, ofs2);
  return Val_unit;
}

value lxor_digit_nat(value nat1, value ofs1, value nat2, value ofs2)
{
  *digits_at(nat1, ofs1) ^= *digits_at(nat2, ofs2);
  return Val_unit;
}
