/* The bytecode verifier (see verify.h). */
#include "verify.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>

#include "opcodes.h"
#include "vesk/prims.h"

// Checks bytecode in two ways that share the same steps: check_instruction vets one instruction
// and yields its length, targets_of reads its jump targets, and falls_through tells whether
// control can reach the next one. verify_code sweeps the code from end to end and looks at the
// targets once every start is marked, while verify_entry follows only the paths reachable from an
// entry, with a stack of places left to decode. Both stop at the first fault, which fail writes
// into the caller's code_fault. targets_of and falls_through read operand bytes without bounds
// checks, so check_instruction must have passed first.
static const char *const opcode_names[Opcode_count] = {
#define Vesk_opcode_name(name, operands) #name,
  OPCODES(Vesk_opcode_name)
#undef Vesk_opcode_name
};

const char *opcode_name(unsigned op)
{
  return op < Opcode_count ? opcode_names[op] : "?";
}

// Returns 0 so that callers can pass it straight on, either as a length of 0 or as a failed
// verification. The attribute makes the compiler check the arguments against fmt.
__attribute__((format(printf, 3, 4))) static int fail(struct code_fault *fault, uint32_t offset,
                                                      const char *fmt, ...)
{
  fault->offset = offset;
  // The prefix takes at most 24 characters, with a ten-digit offset, so there is always room left
  // in text; a message too long for the rest is cut.
  int n = snprintf(fault->text, sizeof fault->text, "code offset %u: ", offset);
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(fault->text + n, sizeof fault->text - (size_t)n, fmt, ap);
  va_end(ap);
  return 0;
}

// Operands are little-endian and need not be aligned, so they are put together byte by byte: 0x34
// 0x12 gives 0x1234.
static uint32_t u16_at(const unsigned char *p)
{
  return (uint32_t)p[0] | ((uint32_t)p[1] << 8);
}

/* Whether execution can go on to the next instruction after the one at p:
 * not after a jump, a return, a raise or HALT, nor after a call of sys_exit,
 * which ends the program (its number is fixed by the bytecode format). */
static int falls_through(const unsigned char *p)
{
  switch (*p) {
  case HALT: case RETURN: case TAIL_CALL: case PUSH_TAIL_CALL_GLOBAL:
  case JUMP: case JUMP_TABLE: case RAISE:
    return 0;
  // Reads two operand bytes, which is why the instruction must have passed check_instruction.
  case PRIM_CALL_1:
    return u16_at(p + 1) != Prim_sys_exit;
  default:
    return 1;
  }
}

/* Checks the instruction at `at` by itself (not its targets); its length,
 * or 0 with the fault filled. */
static uint32_t check_instruction(const unsigned char *code, uint32_t size, uint32_t at,
                                  const struct code_limits *limits, struct code_fault *fault)
{
  unsigned op = code[at];
  if (op >= Opcode_count)
    return fail(fault, at, "opcode %u is not an instruction (the last opcode is %u)", op,
                Opcode_count - 1);
  enum operand_kind kind = opcode_operands(op);
  const unsigned char *field = code + at + 1;
  // Only a table's length depends on its contents. The count byte is read only when it lies inside
  // the code.
  unsigned entries = kind == Opnd_TABLE && at + 1 < size ? field[0] : 0;
  // Computed in 64 bits so that at + length cannot wrap around near the top of the 32-bit range.
  // The cases below read their operands only after this bound holds.
  uint64_t length = 1 + (uint64_t)operand_bytes(kind, entries);
  if (at + length > size) return fail(fault, at, "%s is cut short by the end of the code", opcode_names[op]);
  switch (op) {
  case FLOAT_OP:
    if (field[0] >= Float_op_count)
      return fail(fault, at, "FLOAT_OP has sub-operation %u (they are 0 to %u)", field[0],
                  Float_op_count - 1);
    break;
  case MAKE_BLOCK:
    // The operand is a 32-bit word whose size field starts at bit 10. The word 0x400 gives size 1
    // and passes; 0x3FF has only lower bits set, gives size 0 and is refused.
    if ((u16_at(field) | u16_at(field + 2) << 16) >> 10 == 0)
      return fail(fault, at, "MAKE_BLOCK makes a block of size 0");
    break;
  case GLOBAL_GET: case GLOBAL_SET: case PUSH_CALL_GLOBAL: case PUSH_TAIL_CALL_GLOBAL:
    if (u16_at(field) >= limits->globals)
      return fail(fault, at, "%s names global %u, outside the global table (0 to %u)",
                  opcode_names[op], u16_at(field), limits->globals - 1);
    break;
  default:
    break;
  }
  // With Opnd_U8_PRIM one byte stands before the primitive number, so the number starts one byte
  // later. The 0 for other kinds is never tested.
  uint32_t prim = kind == Opnd_PRIM ? u16_at(field) : kind == Opnd_U8_PRIM ? u16_at(field + 1) : 0;
  if ((kind == Opnd_PRIM || kind == Opnd_U8_PRIM) && prim >= limits->primitives)
    return fail(fault, at, "%s calls primitive %u, outside the primitive table (0 to %u)",
                opcode_names[op], prim, limits->primitives - 1);
  return (uint32_t)length;
}

/* The targets of a checked instruction, as offsets from the code's start
 * (possibly outside it); returns how many (a table has up to 255). */
static unsigned targets_of(const unsigned char *code, uint32_t at, int64_t targets[256])
{
  unsigned op = code[at];
  uint32_t field = at + 1;
  // Offsets are signed and count from the operand, not from the opcode: for an Opnd_OFS
  // instruction at 10 the field is at 11, and an offset of -3 leads to 8. The sums are 64-bit so
  // that a target before the code stays negative and the callers can refuse it.
  int64_t base = field;
  switch (opcode_operands(op)) {
  case Opnd_OFS:
    targets[0] = base + (int16_t)u16_at(code + field);
    return 1;
  case Opnd_OFS_OFS:
    targets[0] = base + (int16_t)u16_at(code + field);
    // The second offset counts from its own field, two bytes after the first.
    targets[1] = base + 2 + (int16_t)u16_at(code + field + 2);
    return 2;
  case Opnd_U8_OFS:
    targets[0] = base + 1 + (int16_t)u16_at(code + field + 1);
    return 1;
  case Opnd_TABLE: {
    unsigned n = code[field];
    // All entries count from the first entry, not each from its own place. For a table at 20 the
    // entries start at 22, so an entry holding 6 leads to 28 whatever its index.
    for (unsigned i = 0; i < n; i++) targets[i] = base + 1 + (int16_t)u16_at(code + field + 1 + 2 * i);
    return n;
  }
  default:
    return 0;
  }
}

static int target_outside(struct code_fault *fault, uint32_t at, unsigned op, int64_t target,
                          uint32_t size)
{
  return fail(fault, at, "%s jumps to %lld, outside the code (0 to %u)", opcode_names[op],
              (long long)target, size - 1);
}

// One bit per code byte: offset 13 is bit 5 of byte 1.
#define Is_start(bits, i) ((bits)[(i) >> 3] & (1u << ((i) & 7)))

/* Whether the instruction has targets (jumps, tables, closures, handlers). */
static int has_targets(unsigned op)
{
  switch (opcode_operands(op)) {
  case Opnd_OFS: case Opnd_OFS_OFS: case Opnd_U8_OFS: case Opnd_TABLE: return 1;
  default: return 0;
  }
}

int verify_code(const unsigned char *code, uint32_t size, const struct code_limits *limits,
                struct code_fault *fault)
{
  if (size == 0) return fail(fault, 0, "the code is empty");
  /* One pass decodes the instructions, marks their starts in a bitmap and
   * lists those that have targets; the targets are checked once every
   * start is known. */
  unsigned char *starts = (unsigned char *)calloc(size / 8 + 1, 1);
  size_t capacity = size / 16 + 16, count = 0;
  uint32_t *jumps = (uint32_t *)malloc(capacity * sizeof *jumps);
  if (starts == nullptr || jumps == nullptr) {
    free(starts);
    free(jumps);
    return fail(fault, 0, "no memory to verify the code");
  }
  int ok = 1;
  uint32_t last = 0;
  // No accepted instruction reaches past size, so a sweep without faults ends with at equal to
  // size and last on the start of the final instruction.
  for (uint32_t at = 0; at < size && ok;) {
    uint32_t length = check_instruction(code, size, at, limits, fault);
    if (length == 0) {
      ok = 0;
      break;
    }
    starts[at >> 3] |= (unsigned char)(1u << (at & 7));
    if (has_targets(code[at])) {
      if (count == capacity) {
        capacity *= 2;
        uint32_t *grown = (uint32_t *)realloc(jumps, capacity * sizeof *jumps);
        // A failed realloc leaves the old buffer in place, still held by jumps and freed at the
        // end.
        if (grown == nullptr) {
          ok = fail(fault, at, "no memory to verify the code");
          break;
        }
        jumps = grown;
      }
      jumps[count++] = at;
    }
    last = at;
    at += length;
  }
  // Large enough for the longest table, whose one-byte count allows 255 entries.
  int64_t targets[256];
  for (size_t j = 0; j < count && ok; j++) {
    uint32_t at = jumps[j];
    unsigned n = targets_of(code, at, targets);
    for (unsigned i = 0; i < n && ok; i++) {
      int64_t t = targets[i];
      // The range test must come first: the bitmap covers only offsets inside the code.
      if (t < 0 || t >= size) {
        ok = target_outside(fault, at, code[at], t, size);
      } else if (!Is_start(starts, (uint32_t)t)) {
        // The walk back ends at the latest at offset 0, which the sweep has marked as a start.
        uint32_t inside = (uint32_t)t;
        while (!Is_start(starts, inside)) inside--;
        ok = fail(fault, at, "%s jumps to %lld, inside the instruction at %u",
                  opcode_names[code[at]], (long long)t, inside);
      }
    }
  }
  if (ok && falls_through(code + last))
    ok = fail(fault, last, "%s ends the code, but execution would go on past it",
              opcode_names[code[last]]);
  free(starts);
  free(jumps);
  return ok;
}

/* Byte states of verify_entry. */
enum { Unseen = 0, Start = 1, Inside = 2 };

/* A place still to decode, and the instruction that leads there. */
struct pending {
  uint32_t target, from;
};

int verify_entry(const unsigned char *code, uint32_t size, uint32_t entry,
                 const struct code_limits *limits, struct code_fault *fault)
{
  if (entry >= size)
    return fail(fault, entry, "the entry point lies outside the code block (0 to %u)",
                size == 0 ? 0 : size - 1);
  unsigned char *state = (unsigned char *)calloc(size, 1);
  size_t capacity = 64, count = 0;
  struct pending *todo = (struct pending *)malloc(capacity * sizeof *todo);
  if (state == nullptr || todo == nullptr) {
    free(state);
    free(todo);
    return fail(fault, entry, "no memory to verify the code");
  }
  int ok = 1;
  // The entry has no instruction leading to it, so it names itself.
  todo[count++] = {entry, entry};
  int64_t targets[256];
  // A popped place that is already a Start needs no work, which is what ends the walk on loops in
  // the code.
  while (count > 0 && ok) {
    struct pending p = todo[--count];
    uint32_t at = p.target;
    // Blames the jumping instruction, not the target. Bytes are marked a whole instruction at a
    // time, so walking back from an Inside byte meets its Start.
    if (state[at] == Inside) {
      uint32_t inside = at;
      while (state[inside] != Start) inside--;
      ok = fail(fault, p.from, "%s jumps to %u, inside the instruction at %u",
                opcode_names[code[p.from]], at, inside);
      break;
    }
    /* Decode along the fall-through until known code or a transfer. */
    while (ok && state[at] == Unseen) {
      uint32_t length = check_instruction(code, size, at, limits, fault);
      if (length == 0) {
        ok = 0;
        break;
      }
      // Looking for Start is enough: an earlier instruction that covered one of these bytes would
      // cover at as well, and at is still Unseen. The clash arises when a jump into these bytes
      // was decoded first.
      for (uint32_t i = 1; i < length && ok; i++)
        if (state[at + i] == Start)
          ok = fail(fault, at, "%s overlaps the instruction at %u", opcode_names[code[at]], at + i);
      if (!ok) break;
      state[at] = Start;
      for (uint32_t i = 1; i < length; i++) state[at + i] = Inside;
      unsigned n = targets_of(code, at, targets);
      for (unsigned i = 0; i < n && ok; i++) {
        // Only targets inside the block are pushed, so state can be indexed with a popped place
        // without another test.
        if (targets[i] < 0 || targets[i] >= size) {
          ok = target_outside(fault, at, code[at], targets[i], size);
          break;
        }
        if (count == capacity) {
          capacity *= 2;
          struct pending *grown = (struct pending *)realloc(todo, capacity * sizeof *todo);
          if (grown == nullptr) {
            ok = fail(fault, at, "no memory to verify the code");
            break;
          }
          todo = grown;
        }
        todo[count++] = {(uint32_t)targets[i], at};
      }
      if (!ok || !falls_through(code + at)) break;
      // Must be tested before at moves on, since state has no element at size.
      if (at + length >= size) {
        ok = fail(fault, at, "%s is the last instruction of the code block, but execution would go on past it",
                  opcode_names[code[at]]);
        break;
      }
      at += length;
      if (state[at] == Inside) {
        uint32_t inside = at;
        while (state[inside] != Start) inside--;
        ok = fail(fault, at - length, "%s goes on into the middle of the instruction at %u",
                  opcode_names[code[at - length]], inside);
      }
    }
  }
  free(state);
  free(todo);
  return ok;
}
