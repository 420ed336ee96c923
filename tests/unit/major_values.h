// Test values built directly in the major heap. alloc_shr never runs a
// collection, so a test may hold these in plain variables for as long as it
// allocates nothing in the minor heap (which could start a major slice that
// frees them once they are unreachable).
#pragma once

#include <initializer_list>
#include <string>

#include "runtime_fixture.h"

// A block of the given tag and fields; the atom of the tag when there are none.
inline value major_block(tag_t tag, std::initializer_list<value> fields)
{
  if (fields.size() == 0) return Atom(tag);
  value b = alloc_shr((mlsize_t)fields.size(), tag);
  mlsize_t i = 0;
  for (value f : fields) initialize(&Field(b, i++), f);
  return b;
}

// A string with the string layout: bytes, zero padding, last byte 4*size-1-len.
inline value major_string(const std::string &text)
{
  mlsize_t len = (mlsize_t)text.size(), size = len / 4 + 1;
  value s = alloc_shr(size, String_tag);
  Field(s, size - 1) = 0;
  Bytes_val(s)[4 * size - 1] = (unsigned char)(4 * size - 1 - len);
  memcpy(Bytes_val(s), text.data(), len);
  return s;
}

inline value major_float(double d)
{
  value f = alloc_shr(Double_wosize, Double_tag);
  Store_double_val(f, d);
  return f;
}

inline value major_cons(value head, value tail)
{
  return major_block(1, {head, tail});
}

// A closure whose code address is any address outside the heaps.
inline value major_closure(value env)
{
  static value *code = nullptr;
  if (code == nullptr) code = (value *)stat_alloc(16);
  return major_block(Closure_tag, {Val_ptr(code), env});
}
