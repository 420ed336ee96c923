// Tables of the instruction set and of the primitives, expanded from the
// run-time's X-macro lists so that nothing is numbered a second time.
#include "instruction_set.h"

#include "vesk/prims.h"

const opcode_info opcode_table[Opcode_count] = {
#define Opcode_entry(name, operands) {#name, Opnd_##operands},
    OPCODES(Opcode_entry)
#undef Opcode_entry
};

std::optional<int> find_opcode(std::string_view name)
{
  for (int op = 0; op < Opcode_count; op++)
    if (name == opcode_table[op].name) return op;
  return std::nullopt;
}

// The arity column of PRIMITIVES is a number or the word ANY.
enum {
  Arity_1 = 1, Arity_2, Arity_3, Arity_4, Arity_5, Arity_6, Arity_7, Arity_8, Arity_9,
  Arity_ANY = Any_arity
};

const primitive_info primitive_table[] = {
#define Primitive_entry(number, name, arity) {#name, Arity_##arity},
    PRIMITIVES(Primitive_entry)
#undef Primitive_entry
};
const unsigned primitive_count = sizeof primitive_table / sizeof primitive_table[0];
static_assert(sizeof primitive_table / sizeof primitive_table[0] == Prim_count,
              "one entry per primitive");

// The table is indexed by number, so the list must be in number order.
constexpr unsigned listed_numbers[] = {
#define Primitive_number(number, name, arity) number,
    PRIMITIVES(Primitive_number)
#undef Primitive_number
};
constexpr bool numbered_in_order()
{
  for (unsigned i = 0; i < Prim_count; i++)
    if (listed_numbers[i] != i) return false;
  return true;
}
static_assert(numbered_in_order(), "PRIMITIVES lists the primitives in number order");

std::optional<unsigned> find_primitive(std::string_view name)
{
  for (unsigned p = 0; p < primitive_count; p++)
    if (name == primitive_table[p].name) return p;
  return std::nullopt;
}

const char *primitive_name(unsigned number)
{
  return number < primitive_count ? primitive_table[number].name : nullptr;
}
