/* The interpreter: direct-threaded dispatch over the instruction set of
 * opcodes.h (see interp.h for the machine model).
 *
 * Every handler is a label; dispatch reads the next opcode and jumps through
 * a 256-entry table of label addresses, so there is no central loop and no
 * range test. Opcodes above 122 are the fused instructions of quicken.h,
 * which only code rewritten at load time contains, or lead to a handler that
 * stops with a fatal error. Handlers are a few lines each; longer work calls
 * named helpers. */
#include "interp.h"

#include <stdio.h>
#include <string.h>
#include <sys/resource.h>

#include "checked.h"
#include "compare.h"
#include "debugger.h"
#include "decimal.h"
#include "hash.h"
#include "major_gc.h"
#include "minor_gc.h"
#include "opcodes.h"
#include "quicken.h"
#include "raise_point.h"
#include "signals.h"
#include "startup.h"
#include "stacks.h"
#include "str.h"
#include "vesk/fail.h"
#include "vesk/memory.h"
#include "vesk/misc.h"
#include "vesk/prims.h"
#include "young_alloc.h"

unsigned char *callback_code, *return_from_interrupt, *raise_break_exn;

uint32_t prim_table_size;
int checked_mode;

void init_interp(void)
{
  static const unsigned char sequences[] = {
    POP, CALL, HALT,       /* callback_code */
    POP, RETURN,           /* return_from_interrupt */
    CONST_ATOM, 6, RAISE,  /* raise_break_exn */
  };
  static_assert(sizeof sequences == Interp_sequences_size, "interp.h gives their size");
  unsigned char *code = (unsigned char *)stat_alloc(sizeof sequences);
  memcpy(code, sequences, sizeof sequences);
  callback_code = code;
  return_from_interrupt = code + 3;
  raise_break_exn = code + 5;
  prim_table_size = 0;
  while (cprim[prim_table_size] != nullptr) prim_table_size++;
}

/* Code addresses are stored in 32-bit words (closures, frames). */
#define Code_word(p) ((value)(uintptr_t)(p))
#define Code_ptr(w) ((unsigned char *)(uintptr_t)(w))

/* Unaligned little-endian operands. */
static inline uint32_t read_u16(const unsigned char *p)
{
  return (uint32_t)p[0] | ((uint32_t)p[1] << 8);
}
static inline int32_t read_s16(const unsigned char *p)
{
  return (int16_t)read_u16(p);
}
static inline uint32_t read_u32(const unsigned char *p)
{
  uint32_t w;
  memcpy(&w, p, 4);
  return w;
}

[[noreturn]] static void bad_opcode(const char *what)
{
  fatal_error_arg("Fatal error: bad %s in the bytecode.\n", what);
}

[[noreturn]] static void bad_primitive(uint32_t number)
{
  char text[16];
  snprintf(text, sizeof text, "%u", number);
  fatal_error_arg("Fatal error: unknown primitive number %s.\n", text);
}

/* Whether sp lies below ret_stack_limit, which a signal handler may lower
 * at any time: read afresh at each test, as the compare's own operand (a
 * volatile read would be a load of its own before the compare). */
static inline bool below_ret_stack_limit(const value *sp)
{
#if defined(__x86_64__)
  bool below;
  __asm__ volatile("cmp %1, %2" : "=@ccb"(below) : "m"(*(value *const *)&ret_stack_limit), "r"(sp));
  return below;
#else
  return sp < ret_stack_limit;
#endif
}

typedef value (*prim1)(value);
typedef value (*prim2)(value, value);
typedef value (*prim3)(value, value, value);
typedef value (*prim4)(value, value, value, value);
typedef value (*prim5)(value, value, value, value, value);
typedef value (*primn)(value *, int);

/* What an activation restores or compares against. The entry depth is a
 * distance from the high end, because the return stack may move. */
struct activation {
  struct longjmp_buffer *caller_raise;
  struct vesk_root_record *entry_roots;
  ptrdiff_t entry_depth;
  /* Checked mode: how far below the high end of the argument stack lies
   * the lowest word this activation may pop, when no handler of its own is
   * active (what the caller pushed for it counted: callback's three words). */
  ptrdiff_t arg_floor_depth;
};

/* The dispatch loop. It contains no setjmp, so that the registers can live
 * in machine registers: the raise point is established by interprete, which
 * re-enters here with raised set when an exception arrives from C code (or
 * from an inner activation).
 *
 * It is built twice: Checked is false for the normal loop, true for the
 * checked mode's (checked.h), in which the Check macros below test what
 * each instruction reads before it reads it. In the normal loop they
 * compile to nothing. */
template <bool Checked>
__attribute__((noinline)) static value run(unsigned char *code, int raised,
                                           const struct activation *act)
{
  /* The registers. */
  unsigned char *pc;
  value acc, env;
  uint32_t cached;
  value *asp, *rsp;
  /* The global table, which only a call out can replace (realloc_global)
   * or move (a collection): read again after each, so that a global's load
   * takes no load of the table's address first. */
  value *globals;
  /* Checked mode only: the code pc runs in and the current instruction. */
  struct checked_place place = {{code, 0}, code};

  /* Two dispatch tables. Both hold opcodes 0..122 and lead every opcode
   * beyond the fused ones to the fatal error. In `fused_table` the fused
   * opcodes go straight to their handlers; in `checked_table` they go
   * through a check that the instruction lies in the program's own code,
   * the only code rewritten at load time (elsewhere such a byte is a bad
   * opcode). An activation entered in the program's code, the usual case,
   * dispatches through the first; one entered elsewhere (start_interp,
   * callbacks) through the second. Unless the program was rewritten, both
   * refuse the fused opcodes. Filled in on the first entry. */
  static void *fused_table[256] = {
#define Label_address(name, operands) &&lbl_##name,
    OPCODES(Label_address)
#undef Label_address
#define Fused_address(name, first, second) &&lbl_##name,
    FUSED_OPCODES(Fused_address)
#undef Fused_address
#define Triple_address(name, first, second, third) &&lbl_##name,
    FUSED_TRIPLES(Triple_address)
#undef Triple_address
#define Quad_address(name, first, second, third, fourth) &&lbl_##name,
    FUSED_QUADS(Quad_address)
#undef Quad_address
    &&lbl_PRIM_CALL_2_COMPARE, &&lbl_PRIM_CALL_2_EQUAL, &&lbl_PRIM_CALL_2_EQUAL_JUMP_IF_FALSE,
    &&lbl_PRIM_CALL_3_HASH,
    &&lbl_PUSH_HASH_CONST_BUDGETS,
    &&lbl_PRIM_CALL_1_CREATE_STRING, &&lbl_PRIM_CALL_5_BLIT, &&lbl_PRIM_CALL_2_FORMAT_INT,
    &&lbl_FLOAT_OP_ADD, &&lbl_FLOAT_OP_SUB, &&lbl_FLOAT_OP_MUL, &&lbl_FLOAT_OP_DIV,
    &&lbl_FLOAT_OP_MUL_MUL, &&lbl_PUSH_LOCAL_MUL_MUL, &&lbl_PRIM_CALL_1_SQRT,
    &&lbl_PUSH_GET_LOCAL_GET_FIELD_FLOAT_UPDATE, &&lbl_PUSH_GET_LOCAL_FLOAT_UPDATE,
    &&lbl_PUSH_LOCAL_FLOAT_UPDATE,
  };
  static void *checked_table[256];
  static bool tables_complete = false;
  if (!tables_complete) {
    for (int op = 0; op < 256; op++) {
      if (op >= Fused_end || (op >= Opcode_count && !fused_code_loaded))
        fused_table[op] = &&lbl_bad_opcode;
      checked_table[op] = op >= Opcode_count && op < Fused_end ? &&lbl_check_fused : fused_table[op];
    }
    tables_complete = true;
  }
  void *const *const jumptable =
    (size_t)(code - start_code) < code_size ? fused_table : checked_table;

  /* Dispatch. The empty asm makes pc's increment a step of its own, so
   * that a handler's own advance and this one fold into one addition and
   * the opcode is read behind pc (the compiler would otherwise compute the
   * opcode's address and the next pc apart, one instruction more). */
#define Next                                                                 \
  do {                                                                       \
    if constexpr (Checked) checked_fetch(&place, pc);                        \
    pc++;                                                                    \
    __asm__("" : "+r"(pc));                                                  \
    goto *jumptable[pc[-1]];                                                 \
  } while (0)

  /* The checked mode's tests (nothing in the normal loop). Check(cond,
   * what, v): a fault naming what is wrong and the value v unless cond. */
#define Check(cond, what, v)                                                 \
  do {                                                                       \
    if constexpr (Checked)                                                   \
      if (__builtin_expect(!(cond), 0)) checked_fault(&place, (what), (v));  \
  } while (0)
  /* The argument stack must hold n words that this activation may pop:
   * not below the mark of its innermost handler, nor below what its caller
   * gave it. Pushes keep a few words free for C code (callback pushes
   * three words unchecked). Return-stack pushes stay inside the stack. */
#define Arg_floor()                                                          \
  (tp < ret_stack_high - act->entry_depth ? Stack_ptr(Trap_asp(tp)) - 1      \
                                          : arg_stack_high - act->arg_floor_depth)
#define Check_stack(cond, what, n)                                           \
  do {                                                                       \
    if constexpr (Checked)                                                   \
      if (__builtin_expect(!(cond), 0)) checked_stack_fault(&place, (what), (uint32_t)(n)); \
  } while (0)
#define Check_args(n)                                                        \
  Check_stack(asp + (n) <= Arg_floor(),                                      \
              "the argument stack holds fewer words than the instruction takes", n)
#define Check_push(n)                                                        \
  Check_stack(asp - (n) >= arg_stack_low + 8, "the argument stack has no room left", n)
#define Check_ret_push(n)                                                    \
  Check_stack(rsp - (n) >= ret_stack_low, "the return stack has no room left", n)
#define Check_int(v, what) Check(Is_int(v), what " is not an integer", v)
#define Check_block(v, what) Check(Is_value_block(v), what " is not a block", v)
#define Check_field(v, i, what)                                              \
  Check(Has_field(v, i), what " has no field " #i " that holds a value", v)
#define Check_float(v, what) Check(Is_float_value(v), what " is not a float", v)
#define Check_string(v, what) Check(Is_string_value(v), what " is not a string", v)
  /* The two operands of a binary integer instruction: acc and the top of
   * the argument stack. */
#define Check_int_operands()                                                 \
  do {                                                                       \
    Check_args(1);                                                           \
    Check_int(acc, "the accumulator");                                       \
    Check_int(asp[0], "the top of the argument stack");                      \
  } while (0)
#define Check_float_operands()                                               \
  do {                                                                       \
    Check_args(1);                                                           \
    Check_float(acc, "the accumulator");                                     \
    Check_float(asp[0], "the top of the argument stack");                    \
  } while (0)
  /* The frame at rsp + cached is the running function's return frame: not
   * a trap frame (the function would leave a handler active) and not the
   * bottom of the activation. */
#define Check_return_frame()                                                 \
  Check(rsp + cached != tp && rsp + cached < ret_stack_high - act->entry_depth, \
        rsp + cached >= ret_stack_high - act->entry_depth                    \
          ? "there is no function to return to"                              \
          : "a handler pushed by this function is still active",             \
        acc)
  /* Control goes to a code address. */
#define Check_code(target, what)                                             \
  do {                                                                       \
    if constexpr (Checked) checked_enter(&place, (target), (what));          \
  } while (0)

  /* Calling out (see interp.h). Setup_for_gc keeps acc on the argument
   * stack so that the collector updates it; Setup_for_c_call does not (a
   * primitive's arguments are on the stack already, and acc is replaced by
   * its result). */
#define Push_pseudo_frame() \
  (rsp -= 3, rsp[1] = env, rsp[2] = cached)
#define Setup_for_gc()                                                       \
  do {                                                                       \
    Check_ret_push(3);                                                       \
    Check_push(1);                                                           \
    Push_pseudo_frame(), *--asp = acc, extern_asp = asp, extern_rsp = rsp;   \
  } while (0)
#define Restore_after_gc() \
  (acc = *asp++, env = rsp[1], rsp += 3, globals = &Field(global_data, 0))
#define Restore_after_stack_growth() \
  (asp = extern_asp, rsp = extern_rsp, Restore_after_gc())
#define Setup_for_c_call()                                                   \
  do {                                                                       \
    Check_ret_push(3);                                                       \
    Push_pseudo_frame(), extern_asp = asp, extern_rsp = rsp;                 \
  } while (0)
#define Restore_after_c_call() \
  (asp = extern_asp, rsp = extern_rsp, env = rsp[1], rsp += 3, globals = &Field(global_data, 0))

  /* Inline minor allocation: a bump and one compare. */
#define Alloc_small(result, size, tag)                                       \
  do {                                                                       \
    char *young_block_ = young_ptr;                                                \
    young_ptr += ((size) + 1) * sizeof(value);                               \
    if (young_ptr > young_end) {                                             \
      young_ptr = young_block_;                                                    \
      Setup_for_gc();                                                        \
      minor_collection();                                                    \
      Restore_after_gc();                                                    \
      young_block_ = young_ptr;                                                    \
      young_ptr += ((size) + 1) * sizeof(value);                             \
    }                                                                        \
    *(header_t *)young_block_ = Make_header((size), Color_black, (tag));           \
    (result) = Val_ptr(young_block_ + sizeof(value));                              \
  } while (0)

#define Local(n) (__builtin_expect((n) < cached, 1) ? rsp[n] : Env_field((n) - cached))
#define Env_field(i)                                                         \
  (Checked && !Has_field(env, i) ? checked_fault(&place, "the environment has no such variable", env), \
   0 : Field(env, i))

  /* The environment flush: the cached locals and the fields of env become
   * one heap environment, and every local keeps its number. */
#define Flush_env()                                                          \
  do {                                                                       \
    if (cached > 0) {                                                        \
      Check(Has_value_fields(env), "the environment is not a block of values", env); \
      mlsize_t env_size_ = Size_val(env);                                    \
      mlsize_t size_ = cached + env_size_;                                   \
      value block_;                                                          \
      if (size_ <= Max_young_size) {                                         \
        Alloc_small(block_, size_, 0);                                       \
        for (uint32_t i_ = 0; i_ < cached; i_++) Field(block_, i_) = rsp[i_]; \
        for (mlsize_t i_ = 0; i_ < env_size_; i_++)                          \
          Field(block_, cached + i_) = Field(env, i_);                       \
      } else {                                                               \
        Setup_for_gc();                                                      \
        block_ = alloc_shr(size_, 0);                                        \
        Restore_after_gc();                                                  \
        for (uint32_t i_ = 0; i_ < cached; i_++)                             \
          initialize(&Field(block_, i_), rsp[i_]);                           \
        for (mlsize_t i_ = 0; i_ < env_size_; i_++)                          \
          initialize(&Field(block_, cached + i_), Field(env, i_));           \
      }                                                                      \
      rsp += cached;                                                         \
      env = block_;                                                          \
      cached = 0;                                                            \
    }                                                                        \
  } while (0)

  /* Entry to a function: the stack check, which is also the poll point
   * (ret_stack_limit, stacks.h), the usual case two compares. */
#define Check_stacks_and_poll()                                              \
  do {                                                                       \
    if (__builtin_expect(asp < arg_stack_threshold || below_ret_stack_limit(rsp), 0)) { \
      if (asp < arg_stack_threshold || rsp < ret_stack_threshold) {          \
        Setup_for_gc();                                                      \
        realloc_stacks();                                                    \
        Restore_after_stack_growth();                                        \
      }                                                                      \
      Poll();                                                                \
    }                                                                        \
  } while (0)
#define Poll()                                                               \
  do {                                                                       \
    if (something_to_do) goto poll;                                          \
  } while (0)

  /* A return frame at rsp: the code address, env, cached. */
#define Store_return_frame(at, code_address)                                 \
  ((at)[0] = Code_word(code_address), (at)[1] = env, (at)[2] = cached)
#define Push_return_frame(code_address) (rsp -= 3, Store_return_frame(rsp, code_address))
  /* The cached locals popped and the return frame above them: rsp moves
   * past both in one step and the frame is read behind it. */
#define Pop_return_frame()                                                   \
  do {                                                                       \
    rsp = rsp + cached + 3;                                                  \
    pc = Code_ptr(rsp[-3]), env = rsp[-2], cached = rsp[-1];                 \
    Check_code(pc, "the return address lies in no loaded code");            \
  } while (0)

  const value atoms = Atom(0);
#define Atom_local(t) (atoms + 4 * (value)(t))
#define Bool_local(b) ((b) ? atoms + 4 : atoms)

  asp = extern_asp;
  rsp = extern_rsp;
  globals = &Field(global_data, 0);
  pc = code;
  env = Atom_local(0);
  cached = 0;
  acc = Val_int(0);
  if constexpr (Checked) checked_enter(&place, code, "the activation's code lies in no loaded code");
  if (raised) {
    acc = exn_bucket;
    goto raise;
  }
  Next;

  /* Constants and globals */
lbl_CONST_U8:
  acc = *pc++;
  Next;
lbl_CONST_S16:
  acc = (value)read_s16(pc);
  pc += 2;
  Next;
lbl_CONST_ATOM:
  acc = Atom_local(*pc++);
  Next;
#define Const_atom(n) lbl_CONST_ATOM_##n : acc = Atom_local(n); Next;
  Const_atom(0) Const_atom(1) Const_atom(2) Const_atom(3) Const_atom(4)
  Const_atom(5) Const_atom(6) Const_atom(7) Const_atom(8) Const_atom(9)
#undef Const_atom
  /* Global slots were verified with the code; checked, code may have been
   * rewritten since. */
#define Check_global(g) Check((g) < Size_val(global_data), "no such global", Val_int(g))
#define Global(g) globals[g]
lbl_GLOBAL_GET:
  Check_global(read_u16(pc));
  acc = Global(read_u16(pc));
  pc += 2;
  Next;
lbl_GLOBAL_SET:
  Check_global(read_u16(pc));
  modify(&Global(read_u16(pc)), acc);
  pc += 2;
  Next;

  /* Locals */
lbl_GET_LOCAL:
  acc = Local((uint32_t)*pc);
  pc++;
  Next;
#define Get_local(n) lbl_GET_LOCAL_##n : acc = Local((uint32_t)n); Next;
  Get_local(0) Get_local(1) Get_local(2) Get_local(3) Get_local(4) Get_local(5)
#undef Get_local
lbl_BIND_LOCAL:
  Check_ret_push(1);
  *--rsp = acc;
  cached++;
  Next;
lbl_UNBIND_LOCAL:
  if (cached > 0) {
    cached--;
    rsp++;
  } else {
    /* Local 0 is field 0 of env: the other fields move to the cache. */
    Check(Has_field(env, 0), "there is no local to unbind", env);
    mlsize_t m = Size_val(env);
    Check_ret_push(m);
    for (mlsize_t i = m; i > 1; i--) *--rsp = Field(env, i - 1);
    cached = m > 0 ? m - 1 : 0;
    env = Atom_local(0);
  }
  Next;
lbl_UNBIND_LOCALS: {
  uint32_t n = *pc++;
  if (cached >= n) {
    cached -= n;
    rsp += n;
  } else {
    uint32_t k = n - cached;
    Check(Has_value_fields(env) && Size_val(env) >= k, "there are fewer locals to unbind", env);
    rsp += cached;
    mlsize_t m = Size_val(env);
    Check_ret_push(m);
    for (mlsize_t i = m; i > k; i--) *--rsp = Field(env, i - 1);
    cached = m > k ? m - k : 0;
    env = Atom_local(0);
  }
  Next;
}
  /* A loop's parameters bound afresh: when the locals dropped are all
   * cached, the newest of them takes acc in place, and pc skips BIND_LOCAL.
   * Otherwise the plain instructions run (the environment is unpacked). */
lbl_UNBIND_LOCAL_BIND_LOCAL:
  if (cached == 0) goto lbl_UNBIND_LOCAL;
  *rsp = acc;
  pc++;
  Next;
lbl_UNBIND_LOCALS_BIND_LOCAL: {
  uint32_t n = pc[0];
  if (cached < n) goto lbl_UNBIND_LOCALS;
  /* n - 1 dropped, the next replaced (n = 0 binds one more). */
  rsp += (ptrdiff_t)n - 1;
  cached -= n - 1;
  *rsp = acc;
  pc += 2;
  Next;
}
lbl_BIND_REC_CLOSURE:
  Check_ret_push(1);
  Alloc_small(acc, 2, Closure_tag);
  Field(acc, 0) = Atom_local(0);
  Field(acc, 1) = Atom_local(0);
  *--rsp = acc;
  cached++;
  Flush_env();
  Field(acc, 0) = Code_word(pc + read_s16(pc));
  modify(&Field(acc, 1), env);
  pc += 2;
  Next;
lbl_MAKE_DUMMY: {
  mlsize_t n = *pc++;
  if (n == 0) {
    /* A block of size 0 that FILL_DUMMY can give a tag: it has no field to
     * hold a forwarding address, so it is born in the major heap. Two words
     * are taken, the second left as a one-word fragment, so that the
     * block's address (just after its header) lies inside its chunk even
     * when the block ends the chunk; the heap test would otherwise not know
     * the block, and it would be swept while still in use. */
    Setup_for_gc();
    value block = alloc_shr(1, 0);
    Restore_after_gc();
    Hd_val(block) = With_color_hd(Make_header(0, 0, 0), Color_val(block));
    Field(block, 0) = Make_header(0, Color_white, 0);
    acc = block;
  } else {
    value block;
    Alloc_small(block, n, 0);
    for (mlsize_t i = 0; i < n; i++) Field(block, i) = Val_int(0);
    acc = block;
  }
  Next;
}
lbl_FILL_DUMMY: {
  Check_args(1);
  Check(Has_value_fields(acc) && !Is_atom(acc), "the accumulator is not a placeholder block", acc);
  Check(Has_value_fields(asp[0]) && Size_val(asp[0]) <= Size_val(acc),
        "the top of the argument stack is not a block of values that fits the placeholder", asp[0]);
  value v = *asp++;
  Hd_val(acc) = (Hd_val(acc) & ~(header_t)0xFF) | Tag_val(v);
  for (mlsize_t i = 0, n = Size_val(v); i < n; i++) modify(&Field(acc, i), Field(v, i));
  Next;
}

  /* Functions */
lbl_MAKE_CLOSURE: {
  Flush_env();
  value closure;
  Alloc_small(closure, 2, Closure_tag);
  Field(closure, 0) = Code_word(pc + read_s16(pc));
  Field(closure, 1) = env;
  acc = closure;
  pc += 2;
  Next;
}
  /* Entering the closure in acc, its first argument stored at rsp[0] as
   * the only cached local; then the stack check and the poll. Each call
   * stores the argument before it loads the closure into acc, whose
   * register is then free for it. */
#define Enter_closure()                                                      \
  do {                                                                       \
    Check(Is_closure_value(acc), "the accumulator is not a closure", acc);   \
    cached = 1;                                                              \
    pc = Code_ptr(Code_val(acc));                                            \
    Check_code(pc, "the closure's code address lies in no loaded code");    \
    env = Env_val(acc);                                                      \
    Check_stacks_and_poll();                                                 \
    Next;                                                                    \
  } while (0)
  /* A return frame and, below it, the callee's argument. */
#define Push_frame_and_argument(argument, return_address)                    \
  (rsp -= 4, rsp[0] = (argument), Store_return_frame(rsp + 1, return_address))
  /* PUSH_CALL_GLOBAL and PUSH_TAIL_CALL_GLOBAL: acc, which the plain
   * instructions would push and pop, goes straight into the callee's frame
   * as its argument; the global is the function. A Run_NAME macro is the
   * work of the instruction NAME, which the fused instructions that end
   * with NAME also run in place. */
#define Run_PUSH_CALL_GLOBAL()                                                \
  do {                                                                       \
    Check_global(read_u16(pc));                                              \
    Check_ret_push(4);                                                       \
    Push_frame_and_argument(acc, pc + 2);                                    \
    acc = Global(read_u16(pc));                                              \
    Enter_closure();                                                         \
  } while (0)
#define Run_PUSH_TAIL_CALL_GLOBAL()                                           \
  do {                                                                       \
    Check_global(read_u16(pc));                                              \
    rsp += cached;                                                           \
    Check_ret_push(1);                                                       \
    *--rsp = acc;                                                            \
    acc = Global(read_u16(pc));                                              \
    Enter_closure();                                                         \
  } while (0)
lbl_PUSH_CALL_GLOBAL:
  Run_PUSH_CALL_GLOBAL();
lbl_CALL:
  Check_ret_push(4);
  Check_args(1);
  Push_frame_and_argument(*asp, pc);
  asp++;
  Enter_closure();
lbl_PUSH_TAIL_CALL_GLOBAL:
  Run_PUSH_TAIL_CALL_GLOBAL();
lbl_TAIL_CALL:
tail_call:
  rsp += cached;
  Check_args(1);
  Check_ret_push(1);
  *--rsp = *asp++;
  Enter_closure();
  /* RETURN, also the end of the fused instructions that return (no poll:
   * the next function entry polls). */
#define Return()                                                             \
  do {                                                                       \
    Check_args(1);                                                           \
    if (*asp != 0) goto tail_call; /* over-application: acc is a function */ \
    Check_return_frame();                                                    \
    asp++;                                                                   \
    Pop_return_frame();                                                      \
    Next;                                                                    \
  } while (0)
lbl_RETURN:
  Return();
lbl_TAKE_ARG: {
  Check_args(1);
  value argument = *asp;
  if (argument != 0) {
    Check_ret_push(1);
    *--rsp = argument;
    asp++;
    cached++;
  } else {
    /* Partial application: a closure that waits for the rest. */
    Check_return_frame();
    Flush_env();
    value closure;
    Alloc_small(closure, 2, Closure_tag);
    Field(closure, 0) = Code_word(pc);
    Field(closure, 1) = env;
    acc = closure;
    asp++;
    Pop_return_frame();
  }
  Next;
}
lbl_HALT:
  /* A nested activation's caller finds its pseudo-frame where it left it. */
  Check_stack(act->entry_depth == 0 || rsp == ret_stack_high - act->entry_depth,
              "a nested activation halts with words of its own left on the return stack",
              (ret_stack_high - act->entry_depth) - rsp);
  extern_asp = asp;
  extern_rsp = rsp;
  external_raise = act->caller_raise;
  return acc;
lbl_POLL:
  Poll();
  Next;

  /* Argument stack */
lbl_PUSH:
  Check_push(1);
  *--asp = acc;
  Next;
lbl_POP:
  Check_args(1);
  acc = *asp++;
  Next;
lbl_PUSH_MARK:
  Check_push(1);
  *--asp = 0;
  Next;

  /* Exceptions */
  /* A trap frame at rsp - Trap_frame_size for a cache of c words. */
#define Push_trap_frame(c)                                                   \
  do {                                                                       \
    rsp -= Trap_frame_size;                                                  \
    Trap_pc(rsp) = Code_word(pc + read_s16(pc));                             \
    Trap_env(rsp) = env;                                                     \
    Trap_cached(rsp) = (c) + 2;                                              \
    Trap_asp(rsp) = Stack_word(asp);                                         \
    Trap_link(rsp) = Stack_word(tp);                                         \
    tp = rsp;                                                                \
  } while (0)
lbl_PUSH_HANDLER: {
  uint32_t c = cached;
  Check_ret_push(Trap_frame_size + c);
  Check_push(1);
  /* The protected code works on a copy of the cache (the copy lies below
   * the trap frame, the cache above it). A cache of up to Whole_copy words,
   * the usual case, is copied as the Whole_copy words that end at its top,
   * with no loop: the words read below the cache are the free stack where
   * the trap frame goes, read before the frame is written (a read that
   * spanned the frame's fresh stores would wait for them), and those
   * written below the copy fall in the free stack, or, when the code has
   * pushed all it may since the function's entry, in the stack's scratch
   * words. A cache of up to Word_copy words is copied word by word: its
   * words were mostly stored one by one just before (BIND_LOCAL, the
   * frame's stores), which a wide load spanning several of them cannot
   * take from the store buffer, so it would wait for them to be written
   * (the loop is the faster for such caches, at a few instructions more).
   * The checked mode, which tests every push against the stack's end,
   * copies the cache alone. */
  const value *cache = rsp;
  enum { Word_copy = 4, Whole_copy = Stack_scratch_words };
  if (!Checked && c > Word_copy && c <= Whole_copy) {
    typedef value four_words __attribute__((vector_size(4 * sizeof(value))));
    four_words low, high;
    memcpy(&low, cache + c - Whole_copy, sizeof low);
    memcpy(&high, cache + c - Whole_copy + 4, sizeof high);
    Push_trap_frame(c);
    memcpy(rsp - Whole_copy, &low, sizeof low);
    memcpy(rsp - Whole_copy + 4, &high, sizeof high);
    rsp -= c;
  } else {
    Push_trap_frame(c);
    rsp -= c;
    for (uint32_t i = 0; i < c; i++) rsp[i] = cache[i];
  }
  *--asp = 0;
  pc += 2;
  Next;
}
#undef Push_trap_frame
lbl_POP_HANDLER:
  if (something_to_do) {
    pc--; /* run this instruction again once the requests are served */
    goto poll;
  }
  Check(tp < ret_stack_high - act->entry_depth, "no handler of this activation is active", acc);
  env = Trap_env(tp);
  cached = Trap_cached(tp) - 2;
  asp = Stack_ptr(Trap_asp(tp));
  rsp = tp + Trap_frame_size;
  tp = Stack_ptr(Trap_link(tp));
  Next;
lbl_RAISE:
raise:
  if (tp >= trap_barrier) {
    Setup_for_gc();
    debugger(Event_trap_barrier);
    Restore_after_gc();
  }
  rsp = tp;
  if (tp >= ret_stack_high - act->entry_depth) {
    /* No handler of this activation: on to the caller's raise point. */
    exn_bucket = acc;
    extern_asp = asp;
    extern_rsp = rsp;
    external_raise = act->caller_raise;
    siglongjmp(act->caller_raise->buf, 1);
  }
  pc = Code_ptr(Trap_pc(rsp));
  Check_code(pc, "the handler lies in no loaded code");
  env = Trap_env(rsp);
  cached = Trap_cached(rsp) - 2 + 1;
  asp = Stack_ptr(Trap_asp(rsp));
  tp = Stack_ptr(Trap_link(rsp));
  rsp += Trap_frame_size - 1;
  rsp[0] = acc; /* the exception becomes local 0 */
  Next;

  /* Primitives */
  /* The number, then (checked mode) the k arguments: acc and the top k - 1
   * words of the argument stack. Primitive numbers were verified with the
   * code, as global slots were; checked, code may have been rewritten
   * since. */
#define Prim_number(p)                                                       \
  do {                                                                       \
    p = read_u16(pc);                                                        \
    pc += 2;                                                                 \
    if (Checked && p >= prim_table_size) bad_primitive(p);                   \
  } while (0)
#define Check_primitive(p, k)                                                \
  do {                                                                       \
    Check_args((k) - 1);                                                     \
    if constexpr (Checked) checked_primitive(&place, p, acc, asp, k, 0);     \
  } while (0)
  /* After the call: the primitive may have run bytecode that left the
   * argument stack otherwise. */
#define Pop_args(n)                                                          \
  do {                                                                       \
    Check_args(n);                                                           \
    asp += (n);                                                              \
  } while (0)
lbl_PRIM_CALL_1: {
  uint32_t p;
  Prim_number(p);
  Check_primitive(p, 1);
  Setup_for_c_call();
  acc = ((prim1)(void (*)(void))cprim[p])(acc);
  Restore_after_c_call();
  if constexpr (Checked) checked_primitive_result(p, acc);
  Next;
}
lbl_PRIM_CALL_2: {
  uint32_t p;
  Prim_number(p);
  Check_primitive(p, 2);
  Setup_for_c_call();
  acc = ((prim2)(void (*)(void))cprim[p])(acc, asp[0]);
  Restore_after_c_call();
  if constexpr (Checked) checked_primitive_result(p, acc);
  Pop_args(1);
  Next;
}
lbl_PRIM_CALL_3: {
  uint32_t p;
  Prim_number(p);
  Check_primitive(p, 3);
  Setup_for_c_call();
  acc = ((prim3)(void (*)(void))cprim[p])(acc, asp[0], asp[1]);
  Restore_after_c_call();
  if constexpr (Checked) checked_primitive_result(p, acc);
  Pop_args(2);
  Next;
}
lbl_PRIM_CALL_4: {
  uint32_t p;
  Prim_number(p);
  Check_primitive(p, 4);
  Setup_for_c_call();
  acc = ((prim4)(void (*)(void))cprim[p])(acc, asp[0], asp[1], asp[2]);
  Restore_after_c_call();
  if constexpr (Checked) checked_primitive_result(p, acc);
  Pop_args(3);
  Next;
}
lbl_PRIM_CALL_5: {
  uint32_t p;
  Prim_number(p);
  Check_primitive(p, 5);
  Setup_for_c_call();
  acc = ((prim5)(void (*)(void))cprim[p])(acc, asp[0], asp[1], asp[2], asp[3]);
  Restore_after_c_call();
  if constexpr (Checked) checked_primitive_result(p, acc);
  Pop_args(4);
  Next;
}
lbl_PRIM_CALL_N: {
  int n = *pc++;
  uint32_t p;
  Check_push(1);
  *--asp = acc;
  Check_args(n);
  Prim_number(p);
  if constexpr (Checked) checked_primitive(&place, p, asp[0], asp + 1, n, 1);
  Setup_for_c_call();
  acc = ((primn)(void (*)(void))cprim[p])(asp, n);
  Restore_after_c_call();
  if constexpr (Checked) checked_primitive_result(p, acc);
  Pop_args(n);
  Next;
}
#undef Pop_args
#undef Check_primitive
#undef Prim_number
  /* The polymorphic compare and equality specialised at load time: two
   * integers (acc and the top of the stack) give the result here, anything
   * else goes to the primitive. */
#define Integers_or_primitive(name, result)                                  \
  lbl_##name : if (Is_int(acc & asp[0])) {                                   \
    acc = (result);                                                          \
    asp += 1;                                                                \
    pc += 2;                                                                 \
    Next;                                                                    \
  }                                                                          \
  goto lbl_PRIM_CALL_2;
  Integers_or_primitive(PRIM_CALL_2_COMPARE, compare_ints(acc, asp[0]))
  Integers_or_primitive(PRIM_CALL_2_EQUAL, Bool_local(acc == asp[0]))
#undef Integers_or_primitive
  /* A test of acc and the popped word, then JUMP_IF_FALSE, in one
   * handler: acc the boolean, as JUMP_IF_FALSE leaves it; skip takes pc to
   * the jump's offset. */
#define Test_then_jump_if_false(test, skip)                                  \
  do {                                                                       \
    bool holds = (test);                                                     \
    acc = Bool_local(holds);                                                 \
    asp++;                                                                   \
    pc += (skip);                                                            \
    if (!holds) {                                                            \
      pc += read_s16(pc);                                                    \
      Next;                                                                  \
    }                                                                        \
    pc += 2;                                                                 \
    Next;                                                                    \
  } while (0)
  /* The equality, then JUMP_IF_FALSE: two integers are tested here (pc
   * past the primitive's number and the second opcode); the primitive's
   * result goes on to the plain JUMP_IF_FALSE. */
lbl_PRIM_CALL_2_EQUAL_JUMP_IF_FALSE:
  if (Is_int(acc & asp[0])) Test_then_jump_if_false(acc == asp[0], 3);
  goto lbl_PRIM_CALL_2;
  /* hash_univ_param specialised at load time: the budgets are acc and the
   * top of the stack, the key the word below; an integer key is hashed
   * here, anything else by the primitive. */
lbl_PRIM_CALL_3_HASH:
  if (Is_int(asp[1])) {
    acc = hash_of_int(acc, asp[0], asp[1]);
    asp += 2;
    pc += 2;
    Next;
  }
  goto lbl_PRIM_CALL_3;
  /* PUSH, CONST_U8 limit, PUSH, CONST_U8 count, PRIM_CALL_3 of
   * hash_univ_param, the key in acc, budgets that let one value in: an
   * integer key is hashed here with no word pushed; any other is pushed
   * with the limit, the count loaded, as the instructions would, for the
   * primitive. */
lbl_PUSH_HASH_CONST_BUDGETS:
  if (Is_int(acc)) {
    acc = hash_of_int_let_in(acc);
    pc += 8;
    Next;
  }
  *--asp = acc;
  *--asp = pc[1];
  acc = pc[4];
  pc += 6;
  goto lbl_PRIM_CALL_3;
  /* create_string specialised at load time: a length (acc) whose string
   * fits the minor heap's room is allocated here, as alloc_string would;
   * any other (negative, too long, or a full minor heap) goes to the
   * primitive, which collects or raises. */
lbl_PRIM_CALL_1_CREATE_STRING: {
  uint32_t len = (uint32_t)Int_val(acc); /* a negative length is above the bound */
  if (len <= Max_young_string_length && young_room(string_wosize(len))) {
    acc = take_young_string(len);
    pc += 2;
    Next;
  }
  goto lbl_PRIM_CALL_1;
}
  /* blit_string specialised at load time: the source string in acc, then
   * its start, the destination, its start and the length on the stack. A
   * range inside both strings is copied here; any other goes to the
   * primitive, which raises. */
lbl_PRIM_CALL_5_BLIT:
  if (blit_inside(acc, asp[0], asp[1], asp[2], asp[3])) {
    acc = Atom_local(0);
    asp += 4;
    pc += 2;
    Next;
  }
  goto lbl_PRIM_CALL_5;
  /* format_int specialised at load time: the format "%d" (acc) of an
   * integer (the top of the stack) is written here when its string fits the
   * minor heap's room; any other format, or a full minor heap, goes to the
   * primitive. */
lbl_PRIM_CALL_2_FORMAT_INT:
  if (is_percent_d(acc)) {
    int32_t n = Int_val(asp[0]);
    mlsize_t len = decimal_length(n);
    if (young_room(string_wosize(len))) {
      acc = take_young_string(len);
      write_decimal(String_val(acc) + len, n);
      asp += 1;
      pc += 2;
      Next;
    }
  }
  goto lbl_PRIM_CALL_2;

  /* Blocks */
lbl_MAKE_BLOCK: {
  header_t h = read_u32(pc);
  pc += 4;
  mlsize_t size = Size_hd(h);
  tag_t tag = Tag_hd(h);
  Check(tag < No_scan_tag, "MAKE_BLOCK would give values a block of raw data", Val_int(tag));
  Check_args(size == 0 ? 0 : size - 1);
  value block;
  if (size == 0) {
    block = Atom_local(tag);
  } else if (size <= Max_young_size - 1) {
    Alloc_small(block, size, tag);
    Field(block, 0) = acc;
    for (mlsize_t i = 1; i < size; i++) Field(block, i) = *asp++;
  } else {
    Setup_for_gc();
    block = alloc_shr(size, tag);
    Restore_after_gc();
    initialize(&Field(block, 0), acc);
    for (mlsize_t i = 1; i < size; i++) initialize(&Field(block, i), *asp++);
  }
  acc = block;
  Next;
}
  /* MAKE_BLOCK_n, and the same followed by RETURN (fused). */
#define Make_block_n(n)                                                      \
  do {                                                                       \
    value block;                                                             \
    tag_t tag = *pc++;                                                       \
    Check(tag < No_scan_tag, "the block's tag is that of raw data", Val_int(tag)); \
    Check_args((n) - 1);                                                     \
    Alloc_small(block, n, tag);                                              \
    Field(block, 0) = acc;                                                   \
    for (int i = 1; i < n; i++) Field(block, i) = *asp++;                    \
    acc = block;                                                             \
  } while (0)
#define Run_MAKE_BLOCK_1() do { Make_block_n(1); Next; } while (0)
#define Run_MAKE_BLOCK_2() do { Make_block_n(2); Next; } while (0)
lbl_MAKE_BLOCK_2:
  Run_MAKE_BLOCK_2();
lbl_MAKE_BLOCK_2_RETURN:
  Make_block_n(2);
  pc += 1;
  goto lbl_RETURN;
lbl_MAKE_BLOCK_1:
  Run_MAKE_BLOCK_1();
lbl_MAKE_BLOCK_3:
  Make_block_n(3);
  Next;
lbl_MAKE_BLOCK_4:
  Make_block_n(4);
  Next;
lbl_MAKE_BLOCK_2_PUSH_GET_LOCAL_1: /* pc skips PUSH and GET_LOCAL_1 */
  Make_block_n(2);
  *--asp = acc;
  acc = Local(1u);
  pc += 2;
  Next;
lbl_TAG_OF:
  Check_block(acc, "the accumulator");
  acc = Val_int(Tag_val(acc));
  Next;
lbl_GET_FIELD:
  Check_field(acc, *pc, "the accumulator");
  acc = Field(acc, *pc);
  pc++;
  Next;
#define Get_field(n)                                                         \
  lbl_GET_FIELD_##n : Check_field(acc, n, "the accumulator");                \
  acc = Field(acc, n);                                                       \
  Next;
  Get_field(0) Get_field(1) Get_field(2) Get_field(3)
#undef Get_field
lbl_SET_FIELD:
  Check_args(1);
  Check_field(acc, *pc, "the accumulator");
  modify(&Field(acc, *pc), *asp++);
  pc++;
  acc = Atom_local(0);
  Next;
#define Set_field(n)                                                         \
  lbl_SET_FIELD_##n : Check_args(1);                                         \
  Check_field(acc, n, "the accumulator");                                    \
  modify(&Field(acc, n), *asp++);                                            \
  acc = Atom_local(0);                                                            \
  Next;
  Set_field(0) Set_field(1) Set_field(2) Set_field(3)
#undef Set_field
  /* A reference holding an integer. */
#define Check_ref()                                                          \
  do {                                                                       \
    Check_field(acc, 0, "the accumulator");                                  \
    Check_int(Field(acc, 0), "the reference's contents");                    \
  } while (0)
lbl_INC_REF:
  Check_ref();
  Field(acc, 0) += 2;
  acc = Atom_local(0);
  Next;
lbl_DEC_REF:
  Check_ref();
  Field(acc, 0) -= 2;
  acc = Atom_local(0);
  Next;

  /* Vectors and strings */
lbl_MAKE_VECTOR: {
  Check_args(1);
  Check_int(acc, "the vector's size");
  int32_t count = Int_val(acc);
  value vector;
  if (count <= 0) {
    vector = Atom_local(0);
  } else if (count <= Max_young_size - 1) {
    Alloc_small(vector, (mlsize_t)count, 0);
    value init = *asp;
    for (int32_t i = 0; i < count; i++) Field(vector, i) = init;
  } else {
    Setup_for_gc();
    if ((uint32_t)count > Max_block_size) raise_out_of_memory();
    value init = asp[1]; /* below the saved acc */
    if (Is_block(init) && Is_young(init)) {
      minor_collection(); /* promotes init, so plain stores suffice */
      init = asp[1];
      vector = alloc_shr((mlsize_t)count, 0);
      for (int32_t i = 0; i < count; i++) Field(vector, i) = init;
    } else {
      vector = alloc_shr((mlsize_t)count, 0);
      for (int32_t i = 0; i < count; i++) initialize(&Field(vector, i), init);
    }
    Restore_after_gc();
  }
  asp++;
  acc = vector;
  Next;
}
lbl_VECTOR_LENGTH:
  Check_block(acc, "the accumulator");
  acc = Val_int(Size_val(acc));
  Next;
  /* A vector and a position in it, the top of the argument stack. */
#define Check_vector_position()                                              \
  do {                                                                       \
    Check_int(asp[0], "the position");                                       \
    Check(Has_field(acc, (uint32_t)Int_val(asp[0])),                         \
          "the position lies outside the vector (or it is no vector of values)", asp[0]); \
  } while (0)
  /* A string (or a static block) and a position in it. */
#define Check_byte_position()                                                \
  do {                                                                       \
    uint32_t length_ = 0;                                                    \
    Check(checked_byte_span(acc, &length_), "the accumulator is not a string", acc); \
    Check_int(asp[0], "the position");                                       \
    Check((uint32_t)Int_val(asp[0]) < length_, "the position lies outside the string", asp[0]); \
  } while (0)
  /* The field of a vector at a position given as its integer word w
   * (w = 2n + 1, 0 <= n < the vector's size): its byte offset 4n is 2w - 2,
   * one address computation with no shift or sign extension. */
#define Vector_field(vector, w) \
  (*(value *)((char *)Ptr_val(vector) + 2 * (uintptr_t)(uint32_t)(w) - 2))
  /* A store of the word v into the field of a vector at the position w: an
   * integer stored over an integer needs no barrier, there being nothing to
   * remember and nothing to darken. */
#define Vector_store(vector, w, v)                                           \
  do {                                                                       \
    if (Is_int((v) & Vector_field(vector, w)))                               \
      Vector_field(vector, w) = (v);                                         \
    else                                                                     \
      modify(&Vector_field(vector, w), (v));                                 \
  } while (0)
lbl_VECTOR_GET:
  Check_args(1);
  Check_vector_position();
  acc = Vector_field(acc, *asp);
  asp++;
  Next;
lbl_VECTOR_SET:
  Check_args(2);
  Check_vector_position();
  Vector_store(acc, asp[0], asp[1]);
  asp += 2;
  acc = Atom_local(0);
  Next;
lbl_STRING_LENGTH:
  Check_string(acc, "the accumulator");
  acc = Val_int(string_length(acc));
  Next;
lbl_STRING_GET:
  Check_args(1);
  Check_byte_position();
  acc = Val_int(Bytes_val(acc)[Int_val(*asp)]);
  asp++;
  Next;
lbl_STRING_SET:
  Check_args(2);
  Check_byte_position();
  Check_int(asp[1], "the character");
  Bytes_val(acc)[Int_val(asp[0])] = (unsigned char)Int_val(asp[1]);
  asp += 2;
  acc = Atom_local(0);
  Next;

  /* Control flow */
#define Jump() (pc += read_s16(pc))
  /* A taken jump dispatches from its own path, with pc advanced once. */
#define Jump_if(cond)                                                        \
  do {                                                                       \
    if (cond) {                                                              \
      Jump();                                                                \
      Next;                                                                  \
    }                                                                        \
    pc += 2;                                                                 \
  } while (0)
lbl_JUMP:
  Jump();
  Next;
  /* A back edge: a pending request is served with pc at the JUMP, which
   * then runs alone. */
lbl_POLL_JUMP:
  Poll();
  pc++;
  Jump();
  Next;
lbl_JUMP_IF_TRUE:
  Check_block(acc, "the condition");
  Jump_if(Tag_val(acc) != 0);
  Next;
lbl_JUMP_IF_FALSE:
  Check_block(acc, "the condition");
  Jump_if(Tag_val(acc) == 0);
  Next;
lbl_POP_JUMP_IF_FALSE: {
  Check_args(1);
  Check_block(acc, "the condition");
  value t = acc;
  acc = *asp++;
  Jump_if(Tag_val(t) == 0);
  Next;
}
#define Run_JUMP_IF_NOT_TAG()                                                \
  do {                                                                       \
    Check_block(acc, "the accumulator");                                     \
    tag_t tag_ = *pc++;                                                      \
    Jump_if(Tag_val(acc) != tag_);                                           \
    Next;                                                                    \
  } while (0)
lbl_JUMP_IF_NOT_TAG:
  Run_JUMP_IF_NOT_TAG();
#define Jump_compare(op, check)                                              \
  do {                                                                       \
    check;                                                                   \
    asp++;                                                                   \
    Jump_if((int32_t)acc op (int32_t)asp[-1]);                               \
    Next;                                                                    \
  } while (0)
#define Run_JUMP_IF_EQ() Jump_compare(==, Check_args(1))
#define Run_JUMP_IF_NE() Jump_compare(!=, Check_args(1))
#define Run_JUMP_IF_LT() Jump_compare(<, Check_int_operands())
#define Run_JUMP_IF_GT() Jump_compare(>, Check_int_operands())
#define Run_JUMP_IF_LE() Jump_compare(<=, Check_int_operands())
#define Run_JUMP_IF_GE() Jump_compare(>=, Check_int_operands())
lbl_JUMP_IF_EQ:
  Run_JUMP_IF_EQ();
lbl_JUMP_IF_NE:
  Run_JUMP_IF_NE();
lbl_JUMP_IF_LT:
  Run_JUMP_IF_LT();
lbl_JUMP_IF_GT:
  Run_JUMP_IF_GT();
lbl_JUMP_IF_LE:
  Run_JUMP_IF_LE();
lbl_JUMP_IF_GE:
  Run_JUMP_IF_GE();
lbl_RANGE_CHECK: {
  Check_args(2);
  Check_int(acc, "the upper bound");
  Check_int(asp[0], "the lower bound");
  Check_int(asp[1], "the value tested");
  int32_t h = (int32_t)acc;
  int32_t l = (int32_t)asp[0];
  int32_t x = (int32_t)asp[1];
  asp += 2;
  acc = (value)x;
  if (x < l) {
    Jump();
  } else if (x > h) {
    pc += 2;
    Jump();
  } else {
    acc = (value)((uint32_t)x - (uint32_t)l + 1);
    pc += 4;
  }
  Next;
}
lbl_JUMP_TABLE: {
  Check(Is_int(acc) && Int_val(acc) >= 0 && Int_val(acc) < pc[0],
        "the accumulator is not an integer below the table's count", acc);
  pc++; /* the count is never read */
  unsigned char *table = pc;
  pc = table + read_s16(table + 2 * Int_val(acc));
  Next;
}
lbl_NOT:
  Check_block(acc, "the accumulator");
  acc = Bool_local(Tag_val(acc) == 0);
  Next;

  /* Integers: the word of n is 2n+1; word arithmetic wraps at 32 bits. The
   * binary operations, on acc and the popped word b, also serve the fused
   * instructions that push their result. */
  /* The word popped: asp steps first, so that the compiler keeps no copy
   * of the old asp to read through. */
#define Popped_word() (asp++, asp[-1])
#define Add_words(b) (acc + (b) - 1)
#define Sub_words(b) (acc - (b) + 1)
#define Mul_words(b) ((value)(int32_t)((int32_t)acc >> 1) * ((b) - 1) + 1)
  /* The divisor word less one; zero raises the division by zero (a popped
   * divisor is already popped, as RAISE expects). */
#define Take_divisor(divisor, word)                                          \
  int32_t divisor = (int32_t)((word) - 1);                                   \
  if (divisor == 0) {                                                        \
    acc = Atom_local(Zero_divide_exn);                                       \
    goto raise;                                                              \
  }
#define Pop_divisor(divisor)                                                 \
  Check_int_operands();                                                      \
  Take_divisor(divisor, Popped_word())
#define Div_words(divisor) (2 * (value)((int32_t)(acc - 1) / (divisor)) + 1)
#define Mod_words(divisor) ((value)((int32_t)(acc - 1) % (divisor)) + 1)
lbl_NEG_INT:
  Check_int(acc, "the accumulator");
  acc = 2 - acc;
  Next;
lbl_INC_INT:
  Check_int(acc, "the accumulator");
  acc += 2;
  Next;
lbl_DEC_INT:
  Check_int(acc, "the accumulator");
  acc -= 2;
  Next;
#define Binary_int(words)                                                    \
  do {                                                                       \
    Check_int_operands();                                                    \
    acc = words(Popped_word());                                              \
    Next;                                                                    \
  } while (0)
#define Division_int(words)                                                  \
  do {                                                                       \
    Pop_divisor(divisor_);                                                   \
    acc = words(divisor_);                                                   \
    Next;                                                                    \
  } while (0)
#define Run_ADD_INT() Binary_int(Add_words)
#define Run_SUB_INT() Binary_int(Sub_words)
#define Run_MUL_INT() Binary_int(Mul_words)
#define Run_DIV_INT() Division_int(Div_words)
#define Run_MOD_INT() Division_int(Mod_words)
lbl_ADD_INT:
  Run_ADD_INT();
lbl_SUB_INT:
  Run_SUB_INT();
lbl_MUL_INT:
  Run_MUL_INT();
lbl_DIV_INT:
  Run_DIV_INT();
lbl_MOD_INT:
  Run_MOD_INT();
  /* The same, then PUSH: the popped word's slot takes the result. */
lbl_ADD_INT_PUSH:
  asp[0] = acc = Add_words(asp[0]);
  pc += 1;
  Next;
lbl_SUB_INT_PUSH:
  asp[0] = acc = Sub_words(asp[0]);
  pc += 1;
  Next;
lbl_MUL_INT_PUSH:
  asp[0] = acc = Mul_words(asp[0]);
  pc += 1;
  Next;
lbl_DIV_INT_PUSH: {
  Pop_divisor(divisor);
  *--asp = acc = Div_words(divisor);
  pc += 1;
  Next;
}
lbl_MOD_INT_PUSH: {
  Pop_divisor(divisor);
  *--asp = acc = Mod_words(divisor);
  pc += 1;
  Next;
}
  /* CONST_U8 k, PUSH, a short GET_LOCAL and the arithmetic instruction:
   * the local op k, k going through no stack; pc skips k, the two opcodes
   * between and the fourth opcode. (A division by the constant through a
   * multiplication measured slower than the processor's division here.) */
#define Constant_operation(name, operation)                                  \
  lbl_CONST_U8_PUSH_LOCAL_##name : acc = Local(fused_local_at(pc + 2));      \
  acc = operation(pc[0]);                                                    \
  pc += 4;                                                                   \
  Next;
#define Constant_division(name, operation)                                   \
  lbl_CONST_U8_PUSH_LOCAL_##name : {                                         \
    Take_divisor(divisor, pc[0]);                                            \
    acc = Local(fused_local_at(pc + 2));                                     \
    acc = operation(divisor);                                                \
    pc += 4;                                                                 \
    Next;                                                                    \
  }
  Constant_operation(ADD_INT, Add_words) Constant_operation(SUB_INT, Sub_words)
  Constant_operation(MUL_INT, Mul_words) Constant_division(DIV_INT, Div_words)
  Constant_division(MOD_INT, Mod_words)
#undef Constant_division
#undef Constant_operation
lbl_AND_INT:
  Check_int_operands();
  acc &= *asp++;
  Next;
lbl_OR_INT:
  Check_int_operands();
  acc |= *asp++;
  Next;
lbl_XOR_INT:
  Check_int_operands();
  acc = (acc ^ *asp++) + 1;
  Next;
lbl_SHL_INT:
  Check_int_operands();
  acc = ((acc - 1) << (Int_val(*asp++) & 31)) + 1;
  Next;
lbl_ASR_INT:
  Check_int_operands();
  acc = (value)((int32_t)(acc - 1) >> (Int_val(*asp++) & 31)) | 1;
  Next;
lbl_LSR_INT:
  Check_int_operands();
  acc = ((acc - 1) >> (Int_val(*asp++) & 31)) | 1;
  Next;

  /* Comparisons of words */
  /* EQ and NE compare any two words (check is Check_args(1)), the others
   * integers (Check_int_operands()). */
#define Compare_words(name, type, op, check)                                 \
  lbl_##name : check;                                                        \
  acc = Bool_local((type)acc op (type)asp[0]);                               \
  asp++;                                                                     \
  Next;
  Compare_words(EQ, value, ==, Check_args(1)) Compare_words(NE, value, !=, Check_args(1))
  Compare_words(LT_INT, int32_t, <, Check_int_operands())
  Compare_words(GT_INT, int32_t, >, Check_int_operands())
  Compare_words(LE_INT, int32_t, <=, Check_int_operands())
  Compare_words(GE_INT, int32_t, >=, Check_int_operands())
#undef Compare_words

  /* Floats */
lbl_FLOAT_OP: {
  unsigned op = *pc++;
  if (op >= Float_op_count) bad_opcode("FLOAT_OP operation");
  if (op == 0) Check_int(acc, "the accumulator");
  else if (op == 1) Check_float(acc, "the accumulator");
  else Check_float_operands();
  value result;
  Alloc_small(result, Double_wosize, Double_tag);
  double x = 0, y = 0; /* op 0 converts an integer: acc is no float then */
  if (op >= 1) x = Double_val(acc);
  if (op >= 2) y = Double_val(*asp++);
  double r;
  switch (op) {
  case 0: r = (double)Int_val(acc); break;
  case 1: r = -x; break;
  case 2: r = x + y; break;
  case 3: r = x - y; break;
  case 4: r = x * y; break;
  default: r = x / y; break;
  }
  Store_double_val(result, r);
  acc = result;
  Next;
}
  /* FLOAT_OP 2 .. 5, specialised at load time, and the float idioms of
   * quicken.h. Each reads its operands first, then makes its one float
   * (which may collect, and so moves the values it read from), then
   * advances pc: past the allocation's test, the advance and the
   * dispatch's are one addition. */
#define Box_float(d)                                                         \
  do {                                                                       \
    double d_ = (d);                                                         \
    value result_;                                                           \
    Alloc_small(result_, Double_wosize, Double_tag);                         \
    Store_double_val(result_, d_);                                           \
    acc = result_;                                                           \
  } while (0)
#define Float_binary(name, op)                                               \
  lbl_##name : {                                                             \
    double result = Double_val(acc) op Double_val(*asp);                     \
    asp++;                                                                   \
    Box_float(result);                                                       \
    pc++;                                                                    \
    Next;                                                                    \
  }
  Float_binary(FLOAT_OP_ADD, +) Float_binary(FLOAT_OP_SUB, -)
  Float_binary(FLOAT_OP_MUL, *) Float_binary(FLOAT_OP_DIV, /)
#undef Float_binary
  /* A float update: PUSH, a local's field, FLOAT_OP op, then PUSH, the
   * same GET_LOCAL and SET_FIELD of the same field (as many bytes as the
   * read): the field becomes field op y, y the float that PUSH pushed, and
   * acc unit. pc is past the first PUSH's opcode and skips the store too.
   * `place` finds the local n and the field k, and o, where FLOAT_OP lies:
   * GET_LOCAL n and GET_FIELD k, GET_LOCAL n and a short GET_FIELD, or a
   * short GET_LOCAL (its opcode as it was) and either. The float is made
   * first, so that the record and the field are read where a collection
   * may have moved them. */
#define Local_n_field_k() (n = pc[1], k = pc[3], o = pc + 4)
#define Local_n_short_field() (n = pc[1], k = pc[2] - GET_FIELD_0, o = pc + 3)
#define Short_local_any_field()                                              \
  do {                                                                       \
    n = fused_first.of[pc[0]] - GET_LOCAL_0;                                 \
    k = pc[1] - GET_FIELD_0;                                                 \
    uint32_t k_operand = pc[2];                                              \
    bool long_field = k > 3; /* GET_FIELD k, k at pc[2] */                   \
    k = long_field ? k_operand : k;                                          \
    o = pc + 2 + long_field;                                                 \
  } while (0)
#define Float_update(place, y_)                                              \
  do {                                                                       \
    static_assert(GET_FIELD + 1 == GET_FIELD_0 && GET_FIELD_3 == GET_FIELD_0 + 3, "opcodes.h"); \
    double y = (y_);                                                         \
    uint32_t n, k;                                                           \
    unsigned char *o;                                                        \
    place;                                                                   \
    value result;                                                            \
    Alloc_small(result, Double_wosize, Double_tag);                          \
    value *field = &Field(Local(n), k);                                      \
    value old = *field;                                                      \
    double x = Double_val(old), r;                                           \
    unsigned op = o[1];                                                      \
    if (__builtin_expect(op <= 3, 1)) r = op == 3 ? x - y : x + y;          \
    else r = op == 4 ? x * y : x / y;                                        \
    Store_double_val(result, r);                                             \
    *field = result;                                                         \
    young_stored(field, old);                                                \
    acc = Atom_local(0);                                                     \
    pc = o + 3 + (o - pc);                                                   \
    Next;                                                                    \
  } while (0)
  /* The right operand of an update, there when the update is entered
   * from a product (below) at its label update_NAME. */
  double update_operand;
#define Float_update_handler(name, place)                                    \
  lbl_##name : update_operand = Double_val(acc);                             \
  update_##name : Float_update(place, update_operand);
#define Float_updates(FLOAT_UPDATE)                                          \
  FLOAT_UPDATE(PUSH_GET_LOCAL_GET_FIELD_FLOAT_UPDATE, Local_n_field_k())     \
  FLOAT_UPDATE(PUSH_GET_LOCAL_FLOAT_UPDATE, Local_n_short_field())           \
  FLOAT_UPDATE(PUSH_LOCAL_FLOAT_UPDATE, Short_local_any_field())
  Float_updates(Float_update_handler)
#undef Float_update_handler
  /* A product of three that a float update takes next is not boxed: the
   * update's handler would only read it back. next is the opcode after the
   * product's instructions, each update's own tested in turn. */
#define Updated_by(name, place)                                              \
  if (next_[0] == name) {                                                    \
    pc = next_ + 1;                                                          \
    goto update_##name;                                                      \
  }
#define Product_then(product, next)                                          \
  do {                                                                       \
    unsigned char *next_ = (next);                                           \
    update_operand = (product);                                              \
    Float_updates(Updated_by)                                                \
    Box_float(product);                                                      \
    pc = next_;                                                              \
    Next;                                                                    \
  } while (0)
lbl_FLOAT_OP_MUL_MUL: {
  /* (acc * v) * w, both popped; pc skips the second FLOAT_OP. */
  double product = Double_val(acc) * Double_val(asp[0]) * Double_val(asp[1]);
  asp += 2;
  Product_then(product, pc + 3);
}
lbl_PUSH_LOCAL_MUL_MUL: {
  /* PUSH, a GET_LOCAL (n or a short one, its opcode as it was), then
   * (local * acc) * w, w popped: pc skips to after the second FLOAT_OP. */
  static_assert(GET_LOCAL + 1 == GET_LOCAL_0 && GET_LOCAL_5 == GET_LOCAL_0 + 5, "opcodes.h");
  uint32_t n = pc[0] - GET_LOCAL_0, skip = 5; /* a short GET_LOCAL */
  if (n > 5) n = pc[1], skip = 6;             /* GET_LOCAL n, opcode GET_LOCAL_0 - 1 */
  double product = Double_val(Local(n)) * Double_val(acc) * Double_val(asp[0]);
  asp += 1;
  Product_then(product, pc + skip);
}
#undef Product_then
#undef Updated_by
#undef Float_updates
#undef Float_update
#undef Short_local_any_field
#undef Local_n_short_field
#undef Local_n_field_k
lbl_PRIM_CALL_1_SQRT: {
  /* A negative or NaN argument goes to the primitive, which keeps errno
   * as it was. */
  double x = Double_val(acc);
  if (!(x >= 0)) goto lbl_PRIM_CALL_1;
  Box_float(__builtin_sqrt(x));
  pc += 2;
  Next;
}
#undef Box_float
lbl_INT_OF_FLOAT: {
  Check_float(acc, "the accumulator");
  double d = Double_val(acc);
  /* Out of the 32-bit range, or NaN: -2^31, whose word is the integer 0. */
  int32_t t = (d > -2147483649.0 && d < 2147483648.0) ? (int32_t)d : INT32_MIN;
  acc = (value)t * 2 + 1;
  Next;
}
#define Compare_floats(name, op)                                             \
  lbl_##name : Check_float_operands();                                       \
  acc = Bool_local(Double_val(acc) op Double_val(*asp));          \
  asp++;                                                                     \
  Next;
  Compare_floats(EQ_FLOAT, ==) Compare_floats(LT_FLOAT, <)
  Compare_floats(GT_FLOAT, >) Compare_floats(LE_FLOAT, <=)
  Compare_floats(GE_FLOAT, >=)
#undef Compare_floats
lbl_NE_FLOAT:
  Check_float_operands();
  acc = Bool_local(!(Double_val(acc) == Double_val(*asp)));
  asp++;
  Next;

  /* Strings: compared in line (equality without the order, and without
   * the bytes of strings of different lengths). */
#define Compare_strings(name, result)                                        \
  lbl_##name : Check_args(1);                                                \
  Check_string(acc, "the accumulator");                                      \
  Check_string(asp[0], "the top of the argument stack");                     \
  acc = Bool_local(result);                                                  \
  asp++;                                                                     \
  Next;
  Compare_strings(EQ_STRING, !string_inequality(acc, *asp))
  Compare_strings(NE_STRING, string_inequality(acc, *asp))
  Compare_strings(LT_STRING, string_order(acc, *asp) < 0)
  Compare_strings(GT_STRING, string_order(acc, *asp) > 0)
  Compare_strings(LE_STRING, string_order(acc, *asp) <= 0)
  Compare_strings(GE_STRING, string_order(acc, *asp) >= 0)
#undef Compare_strings
  /* Equality and order, then JUMP_IF_FALSE (the tests of an if). */
lbl_EQ_STRING_JUMP_IF_FALSE:
  Test_then_jump_if_false(!string_inequality(acc, *asp), 1);
lbl_LT_STRING_JUMP_IF_FALSE:
  Test_then_jump_if_false(string_order(acc, *asp) < 0, 1);
#undef Test_then_jump_if_false

  /* Debugging */
lbl_BREAKPOINT: {
  Setup_for_gc();
  rsp[0] = Code_word(pc - 1);
  int op = debugger(Event_breakpoint);
  Restore_after_gc();
  if (op == -1) op = pc[-1];
  if constexpr (Checked) {
    /* The instruction runs in the breakpoint's place, its operands after. */
    Check((op & 0x7F) < Opcode_count, "the debugger's opcode is no instruction", Val_int(op));
    Check(pc + operand_bytes(opcode_operands(op & 0x7F), 0) <= place.code.start + place.code.size,
          "the instruction is cut short by the end of its code", Val_int(op));
    Check(opcode_operands(op & 0x7F) != Opnd_TABLE, "the debugger's opcode is JUMP_TABLE", Val_int(op));
  }
  goto *jumptable[op & 0x7F];
}

  /* Fused instructions: pc stands on the second instruction's opcode byte,
   * which is skipped together with its operands (skip bytes in all). A push
   * (of acc or a mark) then a load, or a load then a push of acc. */
#define Push_then_load(name, pushed, load, skip)                             \
  lbl_##name : *--asp = (pushed);                                            \
  acc = (load);                                                              \
  pc += (skip);                                                              \
  Next;
#define Load_then_push(name, load, skip)                                     \
  lbl_##name : acc = (load);                                                 \
  *--asp = acc;                                                              \
  pc += (skip);                                                              \
  Next;
  Push_then_load(PUSH_GET_LOCAL_0, acc, Local(0u), 1)
  Push_then_load(PUSH_GET_LOCAL_1, acc, Local(1u), 1)
  Push_then_load(PUSH_GET_LOCAL_2, acc, Local(2u), 1)
  Push_then_load(PUSH_GET_LOCAL_3, acc, Local(3u), 1)
  Push_then_load(PUSH_GET_LOCAL, acc, Local((uint32_t)pc[1]), 2)
  Push_then_load(PUSH_CONST_U8, acc, pc[1], 2)
  Push_then_load(PUSH_CONST_S16, acc, (value)read_s16(pc + 1), 3)
  Push_then_load(PUSH_CONST_ATOM_0, acc, Atom_local(0), 1)
  Push_then_load(PUSH_GLOBAL_GET, acc, Global(read_u16(pc + 1)), 3)
  Push_then_load(PUSH_MARK_GET_LOCAL_0, 0, Local(0u), 1)
  Push_then_load(PUSH_MARK_GET_LOCAL_1, 0, Local(1u), 1)
  Push_then_load(PUSH_MARK_GET_LOCAL_2, 0, Local(2u), 1)
  Push_then_load(PUSH_MARK_CONST_U8, 0, pc[1], 2)
  Push_then_load(PUSH_MARK_CONST_S16, 0, (value)read_s16(pc + 1), 3)
  Load_then_push(GET_LOCAL_0_PUSH, Local(0u), 1)
  Load_then_push(GET_LOCAL_1_PUSH, Local(1u), 1)
  Load_then_push(GET_LOCAL_2_PUSH, Local(2u), 1)
  Load_then_push(GET_LOCAL_3_PUSH, Local(3u), 1)
  Load_then_push(CONST_U8_PUSH, pc[0], 2)
  Load_then_push(CONST_S16_PUSH, (value)read_s16(pc), 3)
#undef Load_then_push
#undef Push_then_load

  /* Two or four TAKE_ARGs: n arguments become locals n - 1 .. 0, unless a
   * mark is among them (a partial application), which leaves them to
   * TAKE_ARG one by one. pc skips the other n - 1 opcodes. */
#define Take_args(n)                                                         \
  do {                                                                       \
    value taken_[n];                                                         \
    for (int i_ = 0; i_ < (n); i_++) {                                       \
      taken_[i_] = asp[i_];                                                  \
      if (__builtin_expect(taken_[i_] == 0, 0)) goto lbl_TAKE_ARG;           \
    }                                                                        \
    rsp -= (n);                                                              \
    for (int i_ = 0; i_ < (n); i_++) rsp[(n) - 1 - i_] = taken_[i_];         \
    asp += (n);                                                              \
    cached += (n);                                                           \
    pc += (n) - 1;                                                           \
    Next;                                                                    \
  } while (0)
lbl_TAKE_ARG_TAKE_ARG:
  Take_args(2);
lbl_TAKE_ARG_TAKE_ARG_TAKE_ARG_TAKE_ARG:
  Take_args(4);
#undef Take_args
  /* TAKE_ARG's usual case: the next argument becomes local 0. */
#define Take_arg() (*--rsp = *asp++, cached++)
  /* TAKE_ARG, then GET_LOCAL_1 and JUMP_IF_NOT_TAG (pc skips both opcodes
   * to the tag), or CONST_U8 k and PUSH. */
lbl_TAKE_ARG_GET_LOCAL_1_JUMP_IF_NOT_TAG:
  if (*asp == 0) goto lbl_TAKE_ARG;
  Take_arg();
  acc = Local(1u);
  pc += 2;
  Run_JUMP_IF_NOT_TAG();
lbl_TAKE_ARG_CONST_U8_PUSH:
  if (*asp == 0) goto lbl_TAKE_ARG;
  Take_arg();
  acc = pc[1];
  *--asp = acc;
  pc += 3;
  Next;
#define Local_then_field(n, i)                                               \
  lbl_GET_LOCAL_##n##_GET_FIELD_##i : acc = Field(Local((uint32_t)n), i);    \
  pc += 1;                                                                   \
  Next;
  Local_then_field(0, 0) Local_then_field(0, 1) Local_then_field(1, 0) Local_then_field(1, 1)
#undef Local_then_field
  /* GET_LOCAL n and GET_FIELD i, after a PUSH or not, and PUSH, GET_LOCAL n
   * and SET_FIELD i, whose stored value is acc, which the plain
   * instructions would push and pop: pc skips n, the second opcode and i
   * (and the PUSH's opcode the GET_LOCAL's). */
lbl_GET_LOCAL_GET_FIELD:
  acc = Field(Local((uint32_t)pc[0]), pc[2]);
  pc += 3;
  Next;
lbl_PUSH_GET_LOCAL_GET_FIELD:
  *--asp = acc;
  acc = Field(Local((uint32_t)pc[1]), pc[3]);
  pc += 4;
  Next;
lbl_PUSH_GET_LOCAL_SET_FIELD:
  modify(&Field(Local((uint32_t)pc[1]), pc[3]), acc);
  acc = Atom_local(0);
  pc += 4;
  Next;
  /* A load (or an operation on acc), then the second instruction's work,
   * which reads its operands at pc. The work is written out in place, not
   * reached by a goto to the second's label: the compiler copies a target's
   * dispatch into its predecessors only after it has combined additions,
   * so through a goto pc would step twice, the skip and the second's own
   * step. */
#define Then(name, load, skip, second)                                       \
  lbl_##name : acc = (load);                                                 \
  pc += (skip);                                                              \
  Run_##second();
  Then(GET_LOCAL_0_JUMP_IF_NOT_TAG, Local(0u), 1, JUMP_IF_NOT_TAG)
  Then(GET_LOCAL_1_JUMP_IF_NOT_TAG, Local(1u), 1, JUMP_IF_NOT_TAG)
  /* A load or an operation, then RETURN. */
#define Then_return(name, load)                                              \
  lbl_##name : acc = (load);                                                 \
  Return();
  Then_return(CONST_U8_RETURN, pc[0])
  Then_return(ADD_INT_RETURN, acc + *asp++ - 1)
  Then_return(INC_INT_RETURN, acc + 2)
#undef Then_return
  /* GET_LOCAL_0 then RETURN: local 0 is cached unless a flush moved it to
   * the environment. Tested by a branch, one instruction less than the
   * select of its address that Local compiles to. */
lbl_GET_LOCAL_0_RETURN:
  if (__builtin_expect(cached == 0, 0)) {
    acc = Env_field(0u);
    Return();
  }
  acc = rsp[0];
  Return();
  /* GLOBAL_GET g, then VECTOR_GET: pc skips g and the second opcode. */
lbl_GLOBAL_GET_VECTOR_GET:
  acc = Vector_field(Global(read_u16(pc)), *asp);
  asp++;
  pc += 3;
  Next;
  Then(GET_LOCAL_1_GET_FIELD_1_PUSH_TAIL_CALL_GLOBAL, Field(Local(1u), 1), 2, PUSH_TAIL_CALL_GLOBAL)
  Then(GET_FIELD_0_PUSH_CALL_GLOBAL, Field(acc, 0), 1, PUSH_CALL_GLOBAL)
  Then(GET_FIELD_1_PUSH_CALL_GLOBAL, Field(acc, 1), 1, PUSH_CALL_GLOBAL)
  Then(GET_FIELD_0_PUSH_TAIL_CALL_GLOBAL, Field(acc, 0), 1, PUSH_TAIL_CALL_GLOBAL)
  Then(GET_FIELD_1_PUSH_TAIL_CALL_GLOBAL, Field(acc, 1), 1, PUSH_TAIL_CALL_GLOBAL)
  Then(DEC_INT_PUSH_CALL_GLOBAL, acc - 2, 1, PUSH_CALL_GLOBAL)
  Then(DEC_INT_PUSH_TAIL_CALL_GLOBAL, acc - 2, 1, PUSH_TAIL_CALL_GLOBAL)
  Then(INC_INT_PUSH_TAIL_CALL_GLOBAL, acc + 2, 1, PUSH_TAIL_CALL_GLOBAL)
#define Local_then(n, second) Then(GET_LOCAL_##n##_##second, Local((uint32_t)n), 1, second)
#define Load_jumps_ne_ge(load, value, skip)                                   \
  Then(load##_JUMP_IF_NE, value, skip, JUMP_IF_NE) Then(load##_JUMP_IF_GE, value, skip, JUMP_IF_GE)
#define Load_jumps(load, value, skip)                                         \
  Then(load##_JUMP_IF_EQ, value, skip, JUMP_IF_EQ) Load_jumps_ne_ge(load, value, skip) \
  Then(load##_JUMP_IF_LT, value, skip, JUMP_IF_LT)                           \
  Then(load##_JUMP_IF_LE, value, skip, JUMP_IF_LE)
#define Local_arithmetic(FUSED, n)                                           \
  Local_then(n, ADD_INT) Local_then(n, SUB_INT) Local_then(n, MUL_INT)
  Load_jumps(GET_LOCAL_0, Local(0u), 1) Load_jumps(GET_LOCAL_1, Local(1u), 1)
  Local_then(2, JUMP_IF_NE) Local_then(2, JUMP_IF_LT) Local_then(2, JUMP_IF_LE)
  Load_jumps_ne_ge(GET_LOCAL, Local((uint32_t)pc[0]), 2)
  Then(GET_LOCAL_JUMP_IF_LT, Local((uint32_t)pc[0]), 2, JUMP_IF_LT)
  Local_arithmetic(_, 0) Local_arithmetic(_, 1) Local_then(2, ADD_INT)
  Local_then(0, MAKE_BLOCK_1) Local_then(0, MAKE_BLOCK_2) Local_then(1, MAKE_BLOCK_2)
  /* Local a pushed, a short GET_LOCAL loaded (another local, or one of
   * two of the locals 0 to 2 by its own opcode): pc skips PUSH and the
   * load. A pair of its own opcode takes one test when both are cached,
   * the usual case. */
#define Local_push_local(a)                                                  \
  lbl_GET_LOCAL_##a##_PUSH_LOCAL : *--asp = Local((uint32_t)a);              \
  acc = Local(fused_local_at(pc + 1));                                       \
  pc += 2;                                                                   \
  Next;
  Local_push_local(0) Local_push_local(1) Local_push_local(2) Local_push_local(3)
#define Locals_pushed(a, b)                                                  \
  lbl_GET_LOCAL_##a##_PUSH_GET_LOCAL_##b :                                   \
  if (__builtin_expect(cached > ((a) > (b) ? (a) : (b)), 1)) {               \
    *--asp = rsp[a];                                                         \
    acc = rsp[b];                                                            \
  } else {                                                                   \
    *--asp = Local((uint32_t)a);                                             \
    acc = Local((uint32_t)b);                                                \
  }                                                                          \
  pc += 2;                                                                   \
  Next;
  Locals_pushed(0, 1) Locals_pushed(0, 2) Locals_pushed(1, 0) Locals_pushed(1, 2)
  Locals_pushed(2, 0) Locals_pushed(2, 1)
#undef Locals_pushed
#undef Local_push_local
  /* A local compared with a small constant (CONST_U8 k, PUSH, a short
   * GET_LOCAL), then a conditional jump, one handler for each jump: acc
   * takes the local as the plain instructions would leave it; pc skips k,
   * the opcodes of PUSH, the load and the jump. */
#define Constant_compare_jump(cc, op)                                        \
  lbl_CONST_U8_PUSH_LOCAL_JUMP_IF_##cc : acc = Local(fused_local_at(pc + 2)); \
  pc += 4;                                                                   \
  if ((int32_t)acc op (int32_t)pc[-4]) {                                     \
    pc += read_s16(pc);                                                      \
    Next;                                                                    \
  }                                                                          \
  pc += 2;                                                                   \
  Next;
  Constant_compare_jump(EQ, ==) Constant_compare_jump(NE, !=) Constant_compare_jump(LT, <)
  Constant_compare_jump(GT, >) Constant_compare_jump(LE, <=) Constant_compare_jump(GE, >=)
#undef Constant_compare_jump
  /* GET_LOCAL_2, PUSH, GET_LOCAL_1, then JUMP_IF_GE: acc takes local 1 as
   * the plain instructions would leave it, the usual case of both cached
   * taking one test; pc skips the opcodes of PUSH, the load and the
   * jump. */
lbl_GET_LOCAL_2_PUSH_GET_LOCAL_1_JUMP_IF_GE: {
  value x = __builtin_expect(cached > 2, 1) ? rsp[2] : Local(2u);
  acc = Local(1u);
  pc += 3;
  if ((int32_t)acc >= (int32_t)x) {
    pc += read_s16(pc);
    Next;
  }
  pc += 2;
  Next;
}
  /* PUSH, PUSH_MARK and a short GET_LOCAL: pc skips the mark and the
   * load. */
lbl_PUSH_PUSH_MARK_LOCAL:
  asp -= 2;
  asp[1] = acc;
  asp[0] = 0;
  acc = Local(fused_local_at(pc + 1));
  pc += 2;
  Next;
  /* PUSH, GLOBAL_GET g, TAIL_CALL: the work of PUSH_TAIL_CALL_GLOBAL g,
   * whose handler reads g at pc. */
lbl_PUSH_GLOBAL_GET_TAIL_CALL:
  pc += 1;
  Run_PUSH_TAIL_CALL_GLOBAL();
  /* A call of a global g on a local less or plus one after a mark or acc
   * pushed (PUSH_MARK or PUSH, a short GET_LOCAL, DEC_INT or INC_INT,
   * PUSH_CALL_GLOBAL g or PUSH_TAIL_CALL_GLOBAL g), or on acc less two
   * (DEC_INT, DEC_INT, PUSH_CALL_GLOBAL g): the work of the call, which
   * reads g at pc. */
#define Push_local_step_call(name, pushed, step, call)                       \
  lbl_##name : *--asp = (pushed);                                            \
  acc = Local(fused_local_at(pc)) step;                                      \
  pc += 3;                                                                   \
  Run_##call();
  Push_local_step_call(PUSH_MARK_LOCAL_DEC_INT_PUSH_CALL_GLOBAL, 0, - 2, PUSH_CALL_GLOBAL)
  Push_local_step_call(PUSH_LOCAL_DEC_INT_PUSH_CALL_GLOBAL, acc, - 2, PUSH_CALL_GLOBAL)
  Push_local_step_call(PUSH_LOCAL_INC_INT_PUSH_TAIL_CALL_GLOBAL, acc, + 2, PUSH_TAIL_CALL_GLOBAL)
#undef Push_local_step_call
lbl_DEC_INT_DEC_INT_PUSH_CALL_GLOBAL:
  acc -= 4;
  pc += 2;
  Run_PUSH_CALL_GLOBAL();
  /* PUSH, GLOBAL_GET g, then the vector instruction, the position being
   * acc, which the plain instructions would push and pop: pc skips the
   * global's operand and the third opcode. */
lbl_PUSH_GLOBAL_GET_VECTOR_GET:
  acc = Vector_field(Global(read_u16(pc + 1)), acc);
  pc += 4;
  Next;
lbl_PUSH_GLOBAL_GET_VECTOR_SET:
  Vector_store(Global(read_u16(pc + 1)), acc, asp[0]);
  asp++;
  acc = Atom_local(0);
  pc += 4;
  Next;
#undef Local_arithmetic
#undef Load_jumps
#undef Load_jumps_ne_ge
#undef Local_then
#undef Then
#undef Run_MOD_INT
#undef Run_DIV_INT
#undef Run_MUL_INT
#undef Run_SUB_INT
#undef Run_ADD_INT
#undef Division_int
#undef Binary_int
#undef Mod_words
#undef Div_words
#undef Pop_divisor
#undef Take_divisor
#undef Mul_words
#undef Sub_words
#undef Add_words
#undef Popped_word
#undef Run_JUMP_IF_GE
#undef Run_JUMP_IF_LE
#undef Run_JUMP_IF_GT
#undef Run_JUMP_IF_LT
#undef Run_JUMP_IF_NE
#undef Run_JUMP_IF_EQ
#undef Jump_compare
#undef Run_JUMP_IF_NOT_TAG
#undef Jump_if
#undef Jump
#undef Run_MAKE_BLOCK_2
#undef Run_MAKE_BLOCK_1
#undef Make_block_n
#undef Run_PUSH_TAIL_CALL_GLOBAL
#undef Run_PUSH_CALL_GLOBAL
#undef Push_frame_and_argument
#undef Enter_closure
#undef Return
#undef Take_arg

lbl_check_fused:
  if ((size_t)(pc - 1 - start_code) < code_size) goto *fused_table[pc[-1]];
  goto lbl_bad_opcode;
lbl_bad_opcode:
  bad_opcode("opcode (above 122)");

  /* The poll routine: collection requests, then a pending signal, whose
   * handler runs as a one-argument function applied to the signal number,
   * returning through return_from_interrupt to the interrupted code. */
poll:
  clear_poll_request();
  if (force_major_slice) {
    force_major_slice = 0;
    Setup_for_gc();
    minor_collection();
    Restore_after_gc();
  }
  {
    int signal = pending_signal;
    pending_signal = 0;
    if (signal != 0) {
      Check_push(3);
      Check_ret_push(7);
      Check_code(Code_ptr(pending_signal_handler), "the signal handler lies in no loaded code");
      Push_return_frame(pc);
      *--asp = 0;
      *--asp = acc;
      *--asp = 0;
      env = Atom_local(0);
      cached = 0;
      Push_return_frame(return_from_interrupt);
      *--rsp = Val_int(signal);
      cached = 1;
      pc = Code_ptr(pending_signal_handler);
    }
  }
  Next;
}

/* The C stack: where the first activation found its top, and how far below
 * it activations may start. Each activation nested by a callback or
 * start_interp puts C frames on it (the primitive's, callback's, this
 * function's, the loop's), and nothing else bounds them: bytecode that calls
 * back into itself without end is stopped the way a deep recursion is,
 * with the out-of-memory exception, raised in the calling activation. The
 * room is the stack's size less a margin for the C code that runs between
 * two activations (primitives, the collector). */
static const char *c_stack_top;
static size_t c_stack_room;
enum { C_stack_margin = 1024 * 1024, C_stack_largest = 64 * 1024 * 1024 };

static void check_c_stack(void)
{
  char here;
  if (c_stack_top == nullptr) {
    struct rlimit limit;
    size_t size = getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                    ? (size_t)limit.rlim_cur : (size_t)C_stack_largest;
    if (size > C_stack_largest) size = C_stack_largest;
    c_stack_room = size > 2 * C_stack_margin ? size - C_stack_margin : size / 2;
    c_stack_top = &here;
  }
  if ((size_t)(c_stack_top - &here) > c_stack_room) raise_out_of_memory();
}

value interprete(unsigned char *code)
{
  check_c_stack();
  /* callback pushed a mark, the argument and the closure, for the callee. */
  ptrdiff_t given = code == callback_code ? 3 : 0;
  struct activation act = {external_raise, c_roots_head, ret_stack_high - extern_rsp,
                           arg_stack_high - (extern_asp + given)};
  struct longjmp_buffer raise_point;
  int raised = sigsetjmp(raise_point.buf, 0);
  if (raised) c_roots_head = act.entry_roots; /* drop the abandoned C frames' roots */
  external_raise = &raise_point;
  return checked_mode ? run<true>(code, raised, &act) : run<false>(code, raised, &act);
}
