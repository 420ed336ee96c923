// Floats: format_float, float_of_string and the mathematical primitives.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <string>

#include "major_values.h"
#include "vesk/prims.h"

TEST(Floats, FormatFloat)
{
  start_runtime();
  // Text around the conversion is kept, and %% yields a single percent sign. 2.25 is exact in
  // binary, so one decimal is a true tie and goes to the even digit, 2.2.
  struct {
    const char *format;
    double x;
    std::string expected;
  } cases[] = {
      {"%f", 1.5, "1.500000"},
      {"%.2f", 3.14159, "3.14"},
      {"%10.3f|", 3.14159, "     3.142|"},
      {"%-8.1f|", 2.25, "2.2     |"},
      {"%+.1e", 1234.5, "+1.2e+03"},
      {"%E", 0.5, "5.000000E-01"},
      {"%g", 0.0001, "0.0001"},
      {"%G", 1e-10, "1E-10"},
      {"%#.3g", 1.0, "1.00"},
      {"%lf", 2.5, "2.500000"},
      {"%F", INFINITY, "INF"},
      {"%a", 1.0, "0x1p+0"},
      {"%.0f%%", 99.6, "100%"},
  };
  for (auto &c : cases) {
    value f = major_string(c.format), x = major_float(c.x);
    EXPECT_EQ(string_of(format_float(f, x)), c.expected) << c.format;
  }
}

TEST(Floats, FormatFloatSizesItsBufferFromTheOutput)
{
  start_runtime();
  // All 301 integer digits of 1e300 and the six of the fraction.
  value f = major_string("%f"), x = major_float(1e300);
  // The size is 301 + 1 + 6 = 308. Only the leading 15 digits are compared, since 1e300 has no
  // exact double and later digits show the stored value.
  std::string out = string_of(format_float(f, x));
  EXPECT_EQ(out.size(), 308u);
  EXPECT_EQ(out.substr(0, 15), "100000000000000");
  EXPECT_EQ(out.substr(301), ".000000");
  // A precision far beyond any fixed buffer.
  f = major_string("%.5000f");
  x = major_float(0.5);
  out = string_of(format_float(f, x));
  // One digit, the point and 5000 decimals make 5002 characters.
  EXPECT_EQ(out.size(), 5002u);
  EXPECT_EQ(out.substr(0, 3), "0.5");
  EXPECT_EQ(out.find_first_not_of('0', 3), std::string::npos);
}

TEST(Floats, FormatFloatRefusesOtherFormats)
{
  start_runtime();
  // A format needs exactly one conversion, and it must take just a double. %% alone converts
  // nothing, %d and %s expect another type, %Lf a long double, and a star would consume an
  // argument that is not passed.
  const char *cases[] = {"", "%%", "%d", "%x", "%f %f", "%s", "%f%n", "%Lf", "%*f",
                         "%.*f", "%hf", "%llf", "%1$f", "%.16777212f"};
  for (const char *format : cases) {
    value f = major_string(format), x = major_float(1.0), exn;
    ASSERT_TRUE(raises([&] { format_float(f, x); }, &exn)) << format;
    EXPECT_EQ(Tag_val(exn), (tag_t)Failure_exn) << format;
    EXPECT_EQ(exn_message(exn), "format_float") << format;
  }
}

TEST(Floats, FloatOfString)
{
  start_runtime();
  // Leading blanks are skipped and the longest numeric prefix counts, so "1.5e3xyz" is 1500. Text
  // without a number gives 0 and raises nothing.
  struct {
    const char *text;
    double expected;
  } cases[] = {
      {"1.5", 1.5}, {"  -2.25", -2.25}, {"1.5e3xyz", 1500.0}, {"abc", 0.0}, {"", 0.0}, {"7", 7.0},
  };
  for (auto &c : cases) {
    value s = major_string(c.text);
    EXPECT_EQ(Double_val(float_of_string(s)), c.expected) << c.text;
  }
}

// A NaN expected stands for any NaN. errno must still be 0: the library's
// error reports do not leak out of the primitives.
static void expect_result(double r, double expected, const char *what)
{
  // NaN differs from everything, itself included, so a comparison could not succeed. The other
  // results may be off by a few units in the last place.
  if (std::isnan(expected))
    EXPECT_TRUE(std::isnan(r)) << what;
  else
    EXPECT_DOUBLE_EQ(r, expected) << what;
  // This holds only if the caller cleared errno before the call, because a successful library
  // function does not reset it.
  EXPECT_EQ(errno, 0) << what;
}

TEST(Floats, MathematicalFunctionsInIeeeMode)
{
  start_runtime();
  // Arguments outside a function's domain give NaN, and poles and overflow give an infinity; no
  // exception is raised.
  struct {
    const char *what;
    value (*f)(value);
    double x, expected;
  } unary[] = {
      {"exp 0", exp_float, 0.0, 1.0},
      {"exp overflow", exp_float, 1000.0, INFINITY},
      {"log e", log_float, M_E, 1.0},
      {"log -1", log_float, -1.0, NAN},
      {"log 0", log_float, 0.0, -INFINITY},
      {"sqrt 4", sqrt_float, 4.0, 2.0},
      {"sqrt -1", sqrt_float, -1.0, NAN},
      {"sin 0", sin_float, 0.0, 0.0},
      {"cos 0", cos_float, 0.0, 1.0},
      {"tan 0", tan_float, 0.0, 0.0},
      {"asin 1", asin_float, 1.0, M_PI / 2},
      {"asin 2", asin_float, 2.0, NAN},
      {"acos 1", acos_float, 1.0, 0.0},
      {"atan 1", atan_float, 1.0, M_PI / 4},
  };
  for (auto &c : unary) {
    errno = 0;
    value x = major_float(c.x);
    expect_result(Double_val(c.f(x)), c.expected, c.what);
  }
  // 1.0 / 3 is not an integer, so a negative base gives NaN and not the cube root -2. For atan2
  // the first number is the ordinate: 1 and -1 lie in the second quadrant, at 3/4 of pi.
  struct {
    const char *what;
    value (*f)(value, value);
    double x, y, expected;
  } binary[] = {
      {"pow 2 10", power_float, 2.0, 10.0, 1024.0},
      {"pow 0 -1", power_float, 0.0, -1.0, INFINITY},
      {"pow -8 1/3", power_float, -8.0, 1.0 / 3, NAN},
      {"atan2 1 1", atan2_float, 1.0, 1.0, M_PI / 4},
      {"atan2 1 -1", atan2_float, 1.0, -1.0, 3 * M_PI / 4},
  };
  for (auto &c : binary) {
    errno = 0;
    value x = major_float(c.x), y = major_float(c.y);
    expect_result(Double_val(c.f(x, y)), c.expected, c.what);
  }
}
