// The natural-number primitives and the digit kernel behind them.
//
// Random operands are checked against a reference written differently from
// the kernel: sums and differences with 128-bit accumulators, products by
// columns (all digit products of one weight at once), quotients only through
// the identity q * d + r = x with r < d, shifts as products by a power of two.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "runtime_fixture.h"
#include "vesk/prims.h"

namespace {

using digits = std::vector<uint32_t>;
using u128 = unsigned __int128;

// ---- The reference ----

// a + b + carry, a and b of any lengths; one digit longer than the longer.
digits ref_add(const digits &a, const digits &b, unsigned carry = 0)
{
  size_t n = std::max(a.size(), b.size());
  digits sum(n + 1);
  u128 acc = carry;
  for (size_t i = 0; i < n; i++) {
    acc += (u128)(i < a.size() ? a[i] : 0) + (i < b.size() ? b[i] : 0);
    sum[i] = (uint32_t)acc;
    acc >>= 32;
  }
  sum[n] = (uint32_t)acc;
  return sum;
}

// a - b - borrow modulo 2^(32 * a.size()); *borrowed tells whether it wrapped.
digits ref_sub(const digits &a, const digits &b, unsigned borrow, bool *borrowed)
{
  digits diff(a.size());
  __int128 acc = -(__int128)borrow;
  for (size_t i = 0; i < a.size(); i++) {
    acc += (__int128)a[i] - (i < b.size() ? b[i] : 0);
    diff[i] = (uint32_t)acc;
    acc = acc < 0 ? -1 : 0;
  }
  *borrowed = acc < 0;
  return diff;
}

// The full product, a.size() + b.size() digits, one column at a time.
digits ref_mul(const digits &a, const digits &b)
{
  digits product(a.size() + b.size());
  u128 column = 0;
  for (size_t k = 0; k < product.size(); k++) {
    for (size_t i = 0; i < a.size(); i++)
      if (k >= i && k - i < b.size()) column += (u128)a[i] * b[k - i];
    product[k] = (uint32_t)column;
    column >>= 32;
  }
  return product;
}

// -1, 0 or 1, from the sign of a - b.
int ref_compare(const digits &a, const digits &b)
{
  digits wide_a = a, wide_b = b;
  wide_a.resize(std::max(a.size(), b.size()) + 1);
  bool borrowed;
  digits diff = ref_sub(wide_a, wide_b, 0, &borrowed);
  if (borrowed) return -1;
  for (uint32_t d : diff)
    if (d != 0) return 1;
  return 0;
}

digits resized(digits d, size_t n)
{
  d.resize(n);
  return d;
}

digits slice(const digits &d, size_t from, size_t count)
{
  return digits(d.begin() + from, d.begin() + from + count);
}

// ---- Operands ----

struct operands {
  std::mt19937 rng{20240607};

  // Uniform digits, with a good share of the values where carries, borrows
  // and quotient estimates go wrong.
  uint32_t digit()
  {
    static const uint32_t edges[] = {0, 1, 2, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFE, 0xFFFFFFFF};
    if (rng() % 3 == 0) return edges[rng() % std::size(edges)];
    return rng();
  }
  int below(int n) { return (int)(rng() % (uint32_t)n); }
  digits number(int length)
  {
    digits d(length);
    for (auto &x : d) x = digit();
    return d;
  }
};

// ---- Nats holding slices ----

// One nat holding the given slices one after another, each with a guard
// digit before it and the last with one after it, so that a primitive that
// writes outside its slice changes a guard. The nat comes from create_nat
// and is a local root for the object's lifetime, so a collection (a raise
// allocates) may move it.
class nat_slices {
 public:
  nat_slices(std::initializer_list<digits> contents) : roots_{c_roots_head, 1, {&nat_}}
  {
    c_roots_head = &roots_;
    int at = 0;
    for (const digits &d : contents) {
      guards_.push_back(at++);
      offsets_.push_back(at);
      lengths_.push_back((int)d.size());
      at += (int)d.size();
    }
    guards_.push_back(at++);
    nat_ = create_nat(Val_int(at));
    for (size_t g = 0; g < guards_.size(); g++) digit(guards_[g]) = guard_digit(g);
    size_t i = 0;
    for (const digits &d : contents) {
      for (size_t k = 0; k < d.size(); k++) digit(offsets_[i] + (int)k) = d[k];
      i++;
    }
  }
  ~nat_slices() { c_roots_head = roots_.link; }
  nat_slices(const nat_slices &) = delete;
  nat_slices &operator=(const nat_slices &) = delete;

  value nat() const { return nat_; }
  value ofs(size_t i, int plus = 0) const { return Val_int(offsets_[i] + plus); }
  value len(size_t i) const { return Val_int(lengths_[i]); }
  digits at(size_t i) const
  {
    digits d(lengths_[i]);
    for (int k = 0; k < lengths_[i]; k++) d[k] = digit(offsets_[i] + k);
    return d;
  }
  bool guards_intact() const
  {
    for (size_t g = 0; g < guards_.size(); g++)
      if (digit(guards_[g]) != guard_digit(g)) return false;
    return true;
  }

 private:
  static uint32_t guard_digit(size_t g) { return 0xA5A5A500u + (uint32_t)g; }
  uint32_t &digit(int k) const { return Ptr_val(nat_)[k]; }
  value nat_ = Val_int(0);
  vesk_root_record roots_;
  std::vector<int> offsets_, lengths_, guards_;
};

const int Rounds = 400;
const int Max_digits = 40;

}  // namespace

// ---- Random operands against the reference ----

TEST(NatKernel, AddAndSubtractWithCarries)
{
  start_runtime();
  operands gen;
  for (int round = 0; round < Rounds; round++) {
    int ml = 1 + gen.below(Max_digits), nl = gen.below(ml + 1);
    digits x = gen.number(ml), y = gen.number(nl);
    int carry = gen.below(2);

    nat_slices s{x, y};
    value add_args[] = {s.nat(), s.ofs(0), s.len(0), s.nat(), s.ofs(1), s.len(1), Val_int(carry)};
    value carry_out = add_nat(add_args, 7);
    digits sum = ref_add(x, y, carry);
    EXPECT_EQ(s.at(0), resized(sum, ml)) << "round " << round;
    EXPECT_EQ(carry_out, Val_int((int)sum[ml])) << "round " << round;
    EXPECT_EQ(s.at(1), y);
    EXPECT_TRUE(s.guards_intact());

    nat_slices t{x, y};
    value sub_args[] = {t.nat(), t.ofs(0), t.len(0), t.nat(), t.ofs(1), t.len(1), Val_int(carry)};
    value no_borrow = sub_nat(sub_args, 7);
    bool borrowed;
    digits diff = ref_sub(x, y, 1 - carry, &borrowed);
    EXPECT_EQ(t.at(0), diff) << "round " << round;
    EXPECT_EQ(no_borrow, Val_int(borrowed ? 0 : 1)) << "round " << round;
    EXPECT_TRUE(t.guards_intact());
  }
}

TEST(NatKernel, MultiplyAccumulates)
{
  start_runtime();
  operands gen;
  for (int round = 0; round < Rounds; round++) {
    int ml = 1 + gen.below(Max_digits), nl = 1 + gen.below(Max_digits);
    digits y = gen.number(ml), z = gen.number(nl), d = gen.number(1);

    // X += Y * D over a slice of ml + 1 to ml + 3 digits.
    int pl = ml + 1 + gen.below(3);
    digits x = gen.number(pl);
    nat_slices s{x, y, d};
    value digit_args[] = {s.nat(), s.ofs(0), s.len(0), s.nat(), s.ofs(1), s.len(1),
                          s.nat(), s.ofs(2)};
    value carry = mult_digit_nat(digit_args, 8);
    digits expected = ref_add(x, ref_mul(y, d));
    EXPECT_EQ(s.at(0), resized(expected, pl)) << "round " << round;
    EXPECT_EQ(carry, Val_int((int)expected[pl])) << "round " << round;
    EXPECT_TRUE(s.guards_intact());

    // X += Y * Z over a slice of ml + nl to ml + nl + 2 digits.
    pl = ml + nl + gen.below(3);
    x = gen.number(pl);
    nat_slices t{x, y, z};
    value args[] = {t.nat(), t.ofs(0), t.len(0), t.nat(), t.ofs(1), t.len(1),
                    t.nat(), t.ofs(2), t.len(2)};
    value carries = mult_nat(args, 9);
    expected = ref_add(x, ref_mul(y, z));
    EXPECT_EQ(t.at(0), resized(expected, pl)) << "round " << round;
    EXPECT_EQ(carries, Val_int((int)expected[pl])) << "round " << round;
    EXPECT_EQ(t.at(1), y);
    EXPECT_EQ(t.at(2), z);
    EXPECT_TRUE(t.guards_intact());
  }
}

// Where div_digit_nat may put the quotient relative to the dividend.
enum quotient_place { Apart, In_place, One_up, Two_up };

TEST(NatKernel, DivideByDigit)
{
  start_runtime();
  operands gen;
  for (int round = 0; round < Rounds; round++) {
    int nl = 1 + gen.below(Max_digits);
    uint32_t divisor = gen.digit();
    if (divisor == 0) divisor = 1 + gen.below(1000);
    digits x = gen.number(nl);
    x[nl - 1] %= divisor;  // below the divisor
    quotient_place place = (quotient_place)gen.below(4);

    // Slice 0 holds the dividend (and room for a quotient two digits up),
    // slice 1 the quotient when apart, slice 2 the divisor, slice 3 the
    // remainder.
    nat_slices s{resized(x, nl + 1), digits(nl), {divisor}, {0}};
    value q_nat = s.nat(), q_ofs = place == Apart      ? s.ofs(1)
                                : place == In_place ? s.ofs(0)
                                : place == One_up   ? s.ofs(0, 1)
                                                    : s.ofs(0, 2);
    value args[] = {q_nat, q_ofs, s.nat(), s.ofs(3), s.nat(), s.ofs(0), Val_int(nl),
                    s.nat(), s.ofs(2)};
    div_digit_nat(args, 9);

    int shift = place == Apart ? 0 : place == In_place ? 0 : place == One_up ? 1 : 2;
    digits quotient = slice(place == Apart ? s.at(1) : s.at(0), shift, nl - 1);
    uint32_t remainder = s.at(3)[0];
    EXPECT_LT(remainder, divisor) << "round " << round;
    EXPECT_EQ(ref_add(ref_mul(quotient, {divisor}), {remainder}), resized(x, nl + 1))
        << "round " << round;
    // The dividend's digits that the quotient does not cover are as they were.
    digits dividend = s.at(0);
    int first_kept = place == In_place ? nl - 1 : 0;
    int kept = std::min(nl, place == Apart ? nl : place == In_place ? 1 : shift);
    EXPECT_EQ(slice(dividend, first_kept, kept), slice(x, first_kept, kept)) << "round " << round;
    EXPECT_TRUE(s.guards_intact());
  }
}

TEST(NatKernel, DivideByNumber)
{
  start_runtime();
  operands gen;
  for (int round = 0; round < Rounds; round++) {
    int dl = 1 + gen.below(Max_digits), nl = dl + gen.below(Max_digits) - 2;
    if (nl < 1) nl = 1;
    digits y = gen.number(dl), x = gen.number(nl);
    // A top divisor digit of any width, so that every normalising shift
    // occurs, and a dividend whose top digit is below it.
    y[dl - 1] >>= gen.below(32);
    if (y[dl - 1] == 0) y[dl - 1] = 1;
    x[nl - 1] %= y[dl - 1];

    nat_slices s{x, y};
    value args[] = {s.nat(), s.ofs(0), s.len(0), s.nat(), s.ofs(1), s.len(1)};
    div_nat(args, 6);

    digits result = s.at(0);
    EXPECT_EQ(s.at(1), y) << "the divisor is restored, round " << round;
    EXPECT_TRUE(s.guards_intact());
    if (nl <= dl) {
      EXPECT_EQ(result, x) << "no quotient digits, round " << round;
      continue;
    }
    digits remainder = slice(result, 0, dl), quotient = slice(result, dl, nl - dl);
    EXPECT_EQ(ref_compare(remainder, y), -1) << "round " << round;
    EXPECT_EQ(resized(ref_add(ref_mul(quotient, y), remainder), nl + 1), resized(x, nl + 1))
        << "round " << round;
  }
}

TEST(NatKernel, ShiftsAreProductsByPowersOfTwo)
{
  start_runtime();
  operands gen;
  for (int round = 0; round < Rounds; round++) {
    int ml = gen.below(Max_digits + 1), bits = gen.below(32);
    digits x = gen.number(ml);

    nat_slices s{x, {0x12345678}};
    value left_args[] = {s.nat(), s.ofs(0), s.len(0), s.nat(), s.ofs(1), Val_int(bits)};
    shift_left_nat(left_args, 6);
    // x * 2^bits: the low ml digits stay in the slice, the top one is the
    // bits shifted out.
    digits product = ref_mul(x, {1u << bits});
    EXPECT_EQ(s.at(0), resized(product, ml)) << "round " << round;
    EXPECT_EQ(s.at(1)[0], product[ml]) << "round " << round;

    nat_slices t{x, {0x12345678}};
    value right_args[] = {t.nat(), t.ofs(0), t.len(0), t.nat(), t.ofs(1), Val_int(bits)};
    shift_right_nat(right_args, 6);
    // x * 2^(32 - bits) is the shifted slice one digit up, with the bits
    // shifted out in the digit below it.
    if (bits == 0) {
      EXPECT_EQ(t.at(0), x);
      EXPECT_EQ(t.at(1)[0], 0u);
    } else {
      product = ref_mul(x, {1u << (32 - bits)});
      EXPECT_EQ(t.at(0), slice(product, 1, ml)) << "round " << round;
      EXPECT_EQ(t.at(1)[0], product[0]) << "round " << round;
    }
    EXPECT_TRUE(s.guards_intact() && t.guards_intact());
  }
}

TEST(NatKernel, CompareIgnoresLeadingZeros)
{
  start_runtime();
  operands gen;
  for (int round = 0; round < Rounds; round++) {
    digits x = gen.number(gen.below(Max_digits + 1));
    // Often the same number, padded differently or changed in one digit.
    digits y = x;
    switch (gen.below(3)) {
    case 0: y = gen.number(gen.below(Max_digits + 1)); break;
    case 1: y.insert(y.end(), (size_t)gen.below(3), 0u); break;
    case 2:
      if (!y.empty()) y[gen.below((int)y.size())] ^= 1u << gen.below(32);
      break;
    }
    nat_slices s{x, y};
    value args[] = {s.nat(), s.ofs(0), s.len(0), s.nat(), s.ofs(1), s.len(1)};
    EXPECT_EQ(compare_nat(args, 6), Val_int(ref_compare(x, y))) << "round " << round;
  }
}

// ---- Cases worked out by hand ----

TEST(NatPrimitives, DigitQueries)
{
  start_runtime();
  nat_slices s{{0, 0, 0}, {5, 0, 7, 0}, {0, 1, 0x80000000, 0x00010000, 0x3FFFFFFF, 0x40000000}};
  EXPECT_EQ(num_digits_nat(s.nat(), s.ofs(0), s.len(0)), Val_int(1));  // all zero
  EXPECT_EQ(num_digits_nat(s.nat(), s.ofs(0), Val_int(0)), Val_int(1));  // empty
  EXPECT_EQ(num_digits_nat(s.nat(), s.ofs(1), s.len(1)), Val_int(3));

  struct {
    int at, leading_zeros;
    bool is_int, is_zero, is_normalized, is_odd;
  } digits_of_slice_2[] = {
      {0, 32, true, true, false, false},  {1, 31, true, false, false, true},
      {2, 0, false, false, true, false},  {3, 15, true, false, false, false},
      {4, 2, true, false, false, true},   {5, 1, false, false, false, false},
  };
  for (auto &c : digits_of_slice_2) {
    value ofs = s.ofs(2, c.at);
    EXPECT_EQ(num_leading_zero_bits_in_digit(s.nat(), ofs), Val_int(c.leading_zeros)) << c.at;
    EXPECT_EQ(is_digit_int(s.nat(), ofs), Val_bool(c.is_int)) << c.at;
    EXPECT_EQ(is_digit_zero(s.nat(), ofs), Val_bool(c.is_zero)) << c.at;
    EXPECT_EQ(is_digit_normalized(s.nat(), ofs), Val_bool(c.is_normalized)) << c.at;
    EXPECT_EQ(is_digit_odd(s.nat(), ofs), Val_bool(c.is_odd)) << c.at;
  }
  // Digits compare unsigned.
  EXPECT_EQ(compare_digits_nat(s.nat(), s.ofs(2, 2), s.nat(), s.ofs(2, 1)), Val_int(1));
  EXPECT_EQ(compare_digits_nat(s.nat(), s.ofs(2, 1), s.nat(), s.ofs(2, 2)), Val_int(-1));
  EXPECT_EQ(compare_digits_nat(s.nat(), s.ofs(2, 1), s.nat(), s.ofs(2, 1)), Val_int(0));
}

TEST(NatPrimitives, DigitsAndIntegers)
{
  start_runtime();
  nat_slices s{{7, 0xF0F0F0F0, 0xFF00FF00}};
  set_digit_nat(s.nat(), s.ofs(0), Val_int(-1));  // sign-extended
  EXPECT_EQ(s.at(0)[0], 0xFFFFFFFFu);
  EXPECT_EQ(nth_digit_nat(s.nat(), s.ofs(0)), Val_int(-1));  // the top bit is lost
  EXPECT_EQ(is_digit_int(s.nat(), s.ofs(0)), Val_false);
  set_digit_nat(s.nat(), s.ofs(0), Val_int(Max_int));
  EXPECT_EQ(nth_digit_nat(s.nat(), s.ofs(0)), Val_int(Max_int));

  land_digit_nat(s.nat(), s.ofs(0, 1), s.nat(), s.ofs(0, 2));
  EXPECT_EQ(s.at(0)[1], 0xF000F000u);
  lor_digit_nat(s.nat(), s.ofs(0, 1), s.nat(), s.ofs(0, 2));
  EXPECT_EQ(s.at(0)[1], 0xFF00FF00u);
  lxor_digit_nat(s.nat(), s.ofs(0, 1), s.nat(), s.ofs(0, 2));
  EXPECT_EQ(s.at(0)[1], 0u);
  EXPECT_EQ(s.at(0)[2], 0xFF00FF00u);

  complement_nat(s.nat(), s.ofs(0, 1), Val_int(2));
  EXPECT_EQ(slice(s.at(0), 1, 2), (digits{0xFFFFFFFF, 0x00FF00FF}));
  set_to_zero_nat(s.nat(), s.ofs(0, 1), Val_int(2));
  EXPECT_EQ(s.at(0), (digits{Max_int, 0, 0}));
  EXPECT_TRUE(s.guards_intact());
}

TEST(NatPrimitives, CarriesAndBorrowsRunToTheEnd)
{
  start_runtime();
  struct {
    bool increment;
    digits before;
    int carry_in;
    digits after;
    int carry_out;
  } cases[] = {
      {true, {0xFFFFFFFF, 0xFFFFFFFF}, 1, {0, 0}, 1},
      {true, {0xFFFFFFFF, 5}, 1, {0, 6}, 0},
      {true, {0xFFFFFFFF, 5}, 0, {0xFFFFFFFF, 5}, 0},
      {true, {}, 1, {}, 1},
      {false, {0, 1}, 0, {0xFFFFFFFF, 0}, 1},
      {false, {0, 0}, 0, {0xFFFFFFFF, 0xFFFFFFFF}, 0},  // a borrow out
      {false, {0, 0}, 1, {0, 0}, 1},
      {false, {}, 0, {}, 0},
  };
  for (auto &c : cases) {
    nat_slices s{c.before};
    value result = c.increment ? incr_nat(s.nat(), s.ofs(0), s.len(0), Val_int(c.carry_in))
                               : decr_nat(s.nat(), s.ofs(0), s.len(0), Val_int(c.carry_in));
    EXPECT_EQ(s.at(0), c.after);
    EXPECT_EQ(result, Val_int(c.carry_out));
    EXPECT_TRUE(s.guards_intact());
  }

  // 5 - 7 in one digit, no borrow in: FFFFFFFE and a borrow out.
  nat_slices s{{5}, {7}};
  value args[] = {s.nat(), s.ofs(0), s.len(0), s.nat(), s.ofs(1), s.len(1), Val_int(1)};
  EXPECT_EQ(sub_nat(args, 7), Val_int(0));
  EXPECT_EQ(s.at(0), (digits{0xFFFFFFFE}));
}

TEST(NatPrimitives, ProductsAndQuotientsWorkedByHand)
{
  start_runtime();
  {
    // FFFFFFFF * FFFFFFFF = FFFFFFFE 00000001.
    nat_slices s{{0, 0}, {0xFFFFFFFF}};
    value args[] = {s.nat(), s.ofs(0), s.len(0), s.nat(), s.ofs(1), s.len(1), s.nat(), s.ofs(1)};
    EXPECT_EQ(mult_digit_nat(args, 8), Val_int(0));
    EXPECT_EQ(s.at(0), (digits{1, 0xFFFFFFFE}));
  }
  for (uint32_t d : {1u, 2u}) {
    // A carry out of the top digit: FFFFFFFF FFFFFFFF + 1 * d.
    nat_slices s{{0xFFFFFFFF, 0xFFFFFFFF}, {1}, {d}};
    value args[] = {s.nat(), s.ofs(0), s.len(0), s.nat(), s.ofs(1), s.len(1), s.nat(), s.ofs(2)};
    EXPECT_EQ(mult_digit_nat(args, 8), Val_int(1)) << d;
    EXPECT_EQ(s.at(0), (digits{d - 1, 0})) << d;
  }
  {
    // 3 * 2^32 + 5 = 7 * 1840700270 + 3.
    nat_slices s{{5, 3}, {7}, {0}, {0}};
    value args[] = {s.nat(), s.ofs(2), s.nat(), s.ofs(3), s.nat(), s.ofs(0), s.len(0),
                    s.nat(), s.ofs(1)};
    div_digit_nat(args, 9);
    EXPECT_EQ(s.at(2)[0], 1840700270u);
    EXPECT_EQ(s.at(3)[0], 3u);
    EXPECT_EQ(s.at(0), (digits{5, 3}));
  }
  {
    // 2^96 + 8 * 2^32 divided by 2^63 + 5. The first quotient digit is
    // estimated as 2 and corrected to 1; the second window's top digit equals
    // the divisor's, so its estimate is FFFFFFFF, which is right:
    // quotient 2^33 - 1, remainder 7FFFFFFE 00000005.
    nat_slices s{{0, 8, 0, 1}, {5, 0x80000000}};
    value args[] = {s.nat(), s.ofs(0), s.len(0), s.nat(), s.ofs(1), s.len(1)};
    div_nat(args, 6);
    EXPECT_EQ(s.at(0), (digits{5, 0x7FFFFFFE, 0xFFFFFFFF, 1}));
  }
  {
    // Equal numbers: quotient 1, remainder 0.
    nat_slices s{{9, 4, 0}, {9, 4}};
    value args[] = {s.nat(), s.ofs(0), s.len(0), s.nat(), s.ofs(1), s.len(1)};
    div_nat(args, 6);
    EXPECT_EQ(s.at(0), (digits{0, 0, 1}));
  }
}

TEST(NatPrimitives, BlitCopiesOverlappingSlices)
{
  start_runtime();
  const digits start{1, 2, 3, 4, 5};
  nat_slices left{start};
  blit_nat(left.nat(), left.ofs(0), left.nat(), left.ofs(0, 1), Val_int(4));
  EXPECT_EQ(left.at(0), (digits{2, 3, 4, 5, 5}));
  nat_slices right{start};
  blit_nat(right.nat(), right.ofs(0, 1), right.nat(), right.ofs(0), Val_int(4));
  EXPECT_EQ(right.at(0), (digits{1, 1, 2, 3, 4}));
  EXPECT_TRUE(left.guards_intact() && right.guards_intact());
}

TEST(NatPrimitives, CreateNat)
{
  start_runtime();
  for (int size : {1, 255, 256, 5000}) {
    value nat = create_nat(Val_int(size));
    EXPECT_EQ(Tag_val(nat), (tag_t)Abstract_tag) << size;
    EXPECT_EQ(Size_val(nat), (mlsize_t)size) << size;
    EXPECT_EQ(Is_young(nat), size <= 255) << size;
  }
  EXPECT_EQ(create_nat(Val_int(0)), Atom(Abstract_tag));
  for (int size : {-1, (int)Max_block_size + 1}) {
    value exn = Val_int(0);
    EXPECT_TRUE(raises([&] { create_nat(Val_int(size)); }, &exn)) << size;
    EXPECT_EQ(exn, Atom(Out_of_memory_exn)) << size;
  }
}

// ---- What the kernel cannot do is refused ----

TEST(NatPrimitives, DivisionsAndShiftsOutsideTheirDomainAreRefused)
{
  start_runtime();
  struct {
    const char *primitive;
    digits dividend, divisor;
    int dividend_length;
  } divisions[] = {
      {"div_digit_nat", {5, 3}, {0}, 2},  // zero divisor
      {"div_digit_nat", {5, 7}, {7}, 2},  // top digit equal to the divisor
      {"div_digit_nat", {5, 9}, {7}, 2},  // top digit above it
      {"div_digit_nat", {5, 3}, {7}, 0},  // no digits to divide
      {"div_nat", {5, 3}, {0, 0}, 2},     // zero divisor
      {"div_nat", {5, 3, 0}, {9, 0}, 3},  // divisor's top digit zero
      {"div_nat", {5, 3, 4}, {9, 4}, 3},  // top digits equal
      {"div_nat", {5, 3}, {}, 2},         // divisor without digits
  };
  for (auto &c : divisions) {
    nat_slices s{c.dividend, c.divisor, {0}, digits(c.dividend.size())};
    value exn = Val_int(0);
    bool raised = raises(
        [&] {
          if (std::string(c.primitive) == "div_nat") {
            value args[] = {s.nat(), s.ofs(0), Val_int(c.dividend_length),
                            s.nat(), s.ofs(1), s.len(1)};
            div_nat(args, 6);
          } else {
            value args[] = {s.nat(), s.ofs(3), s.nat(), s.ofs(2), s.nat(), s.ofs(0),
                            Val_int(c.dividend_length), s.nat(), s.ofs(1)};
            div_digit_nat(args, 9);
          }
        },
        &exn);
    ASSERT_TRUE(raised) << c.primitive;
    EXPECT_EQ(Tag_val(exn), (tag_t)Invalid_argument_exn);
    EXPECT_EQ(exn_message(exn), c.primitive);
    EXPECT_EQ(s.at(0), c.dividend) << "nothing is written";
  }

  for (int bits : {32, 33, -1}) {
    for (bool left : {true, false}) {
      nat_slices s{{1, 2}, {0}};
      value args[] = {s.nat(), s.ofs(0), s.len(0), s.nat(), s.ofs(1), Val_int(bits)};
      value exn = Val_int(0);
      ASSERT_TRUE(raises([&] { left ? shift_left_nat(args, 6) : shift_right_nat(args, 6); },
                         &exn));
      EXPECT_EQ(exn_message(exn), left ? "shift_left_nat" : "shift_right_nat") << bits;
      EXPECT_EQ(s.at(0), (digits{1, 2}));
    }
  }
}
