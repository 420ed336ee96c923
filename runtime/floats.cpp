/* Floats: conversion from and to text, and the mathematical functions.
 *
 * Float arguments are boxed floats; every float result is a fresh box made
 * by copy_double, so every primitive here may collect. */
#include <errno.h>
#include <math.h>
#include <stdlib.h>

#include "format.h"
#include "vesk/memory.h"
#include "vesk/prims.h"

/* Formats the float with a format of one floating-point conversion (e E f F
 * g G a A; see format.h for the shape), with no length modifier or with l,
 * which changes nothing for a double. L would read a long double that was
 * never passed, and is refused. Raises failwith("format_float") for a format
 * of any other shape. */
value format_float(value fmt, value arg)
{
  check_format(fmt, "eEfFgGaA", Length_none | Length_l, "format_float");
  return format_to_string(fmt, "format_float", Double_val(arg));
}

/* The longest prefix that forms a floating constant, after white space;
 * 0.0 when there is none. Never fails. */
value float_of_string(value s)
{
  return copy_double(atof(String_val(s)));
}

/* The C library runs in its IEEE 754 mode: a domain error gives a NaN, a
 * pole or an overflow an infinity, and nothing is raised or printed. The
 * library may still set errno on those; it is put back, so that a primitive
 * reading errno later never sees it. */
template <double (*f)(double)> static value apply1(value x)
{
  int saved = errno;
  double r = f(Double_val(x));
  errno = saved;
  return copy_double(r);
}

template <double (*f)(double, double)> static value apply2(value x, value y)
{
  int saved = errno;
  double r = f(Double_val(x), Double_val(y));
  errno = saved;
  return copy_double(r);
}

value exp_float(value x) { return apply1<exp>(x); }
value log_float(value x) { return apply1<log>(x); }
/* The compiler takes the root with the processor's instruction and calls the
 * library only for a NaN result, which gives the same value. */
value sqrt_float(value x) { return apply1<sqrt>(x); }
value sin_float(value x) { return apply1<sin>(x); }
value cos_float(value x) { return apply1<cos>(x); }
value tan_float(value x) { return apply1<tan>(x); }
value asin_float(value x) { return apply1<asin>(x); }
value acos_float(value x) { return apply1<acos>(x); }
value atan_float(value x) { return apply1<atan>(x); }
value power_float(value x, value y) { return apply2<pow>(x, y); }
value atan2_float(value x, value y) { return apply2<atan2>(x, y); }
