// Assembling a source held in a string, for the tests: the source is named
// t.vs in messages, and a source that should assemble fails the test with
// every message it got.
#pragma once

#include <gtest/gtest.h>

#include "encoder.h"

inline assembly assemble_ok(const std::string &source)
{
  diagnostics diag{"t.vs"};
  assembly a = assemble_source(source, diag);
  EXPECT_EQ(diag.messages, std::vector<std::string>{}) << source;
  return a;
}

inline std::vector<std::string> errors_of(const std::string &source)
{
  diagnostics diag{"t.vs"};
  assemble_source(source, diag);
  return diag.messages;
}
