// Division of a word by a small even constant, by multiplication, against
// the processor's division, for every divisor and the numerators where a
// multiplier's error would first show: around each multiple of the divisor,
// the extremes of 32 bits and a spread of others.
#include <gtest/gtest.h>

#include <stdint.h>

#include <vector>

#include "divide.h"

TEST(Divide, AgreesWithDivisionForEveryDivisorAndTheHardNumerators)
{
  std::vector<int64_t> numerators = {INT32_MIN, INT32_MIN + 1, INT32_MAX, INT32_MAX - 1, 0, 1, -1};
  for (int64_t n = INT32_MIN; n <= INT32_MAX; n += 999983) numerators.push_back(n);
  for (unsigned k = 1; k <= Max_small_divisor; k++) {
    const int64_t d = 2 * (int64_t)k;
    std::vector<int64_t> cases = numerators;
    // Around the largest multiples of 2k, both signs.
    for (int64_t m = INT32_MAX / d - 2; m <= INT32_MAX / d; m++)
      for (int64_t e = -1; e <= 1; e++) {
        cases.push_back(m * d + e);
        cases.push_back(-(m * d + e));
      }
    for (int64_t n : cases) {
      if (n < INT32_MIN || n > INT32_MAX) continue;
      int32_t x = (int32_t)n;
      ASSERT_EQ(divide_by_twice(x, k), x / (int32_t)d) << "n " << x << ", k " << k;
    }
  }
}
