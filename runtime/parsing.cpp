/* The table-driven parse engine that runs the LALR(1) automata of generated
 * parsers.
 *
 * The parser driver of the language library and this engine work as
 * coroutines: the driver calls parse_engine with a command, the engine runs
 * the automaton as far as it can on its own and returns what it needs next
 * (a token, a semantic action's value, larger stacks) or that the input is
 * rejected. Everything that must survive between calls is in the parser
 * context record owned by the driver; the engine keeps nothing.
 *
 * Parse tables. The tables record has twelve fields (Tables_* below). The
 * 16-bit tables are byte strings of signed little-endian entries, two bytes
 * each, with no header. table and check share three kinds of packed sparse
 * vectors: the shift vector of a state (token -> state), the reduce vector
 * of a state (token -> rule) and the goto vector of a nonterminal (uncovered
 * state -> state). The vector with base b holds its entry for key k at index
 * b + k, valid only when b is not 0, 0 <= b + k <= tablesize and check[b + k]
 * is k. Default reductions (defred) and default gotos (dgoto) are left out
 * of the vectors.
 *
 * Every integer in both records and in the stacks is tagged. The integer
 * stacks are written with plain stores; value_stack and lookahead_value hold
 * arbitrary values and are written through the write barrier. */
#include "vesk/fail.h"
#include "vesk/memory.h"
#include "vesk/prims.h"

/* The fields of the tables record, in the order the generated module
 * builds it. */
enum tables_field {
  Tables_actions,    /* semantic action closures by rule; read by the driver only */
  Tables_transl,     /* token number by constructor tag of a token value */
  Tables_lhs,        /* left-hand nonterminal by rule */
  Tables_len,        /* right-hand-side length by rule */
  Tables_defred,     /* default reduction by state, 0 for none */
  Tables_dgoto,      /* default goto by nonterminal */
  Tables_sindex,     /* base of the shift vector by state */
  Tables_rindex,     /* base of the reduce vector by state */
  Tables_gindex,     /* base of the goto vector by nonterminal */
  Tables_tablesize,  /* the highest valid index of table and check */
  Tables_table,      /* packed entries: target states or rules */
  Tables_check       /* the key owning each entry, -1 for an empty slot */
};

/* The fields of the parser context record. The four stacks are parallel:
 * slot i of each belongs to the same grammar symbol. */
enum context_field {
  Ctx_state_stack,      /* automaton state of each slot */
  Ctx_value_stack,      /* semantic value of each slot */
  Ctx_start_stack,      /* start position of each slot's symbol */
  Ctx_end_stack,        /* end position of each slot's symbol */
  Ctx_stack_size,       /* slots in each stack */
  Ctx_lookahead,        /* token number of the lookahead, -1 when none is held */
  Ctx_lookahead_value,  /* semantic value of the lookahead */
  Ctx_lookahead_start,  /* start position of the lookahead */
  Ctx_lookahead_end,    /* end position of the lookahead */
  Ctx_rule_top,         /* top slot before the current reduction popped it */
  Ctx_rule_length,      /* right-hand-side length of the rule being reduced */
  Ctx_rule_index,       /* number of the rule being reduced */
  Ctx_top,              /* the top slot */
  Ctx_current_state     /* the current state */
};

/* The commands (third argument) and results, as tags of atoms. */
enum parse_command {
  Begin_parse,
  Token_supplied,          /* argument: the token value */
  Stack_grown_for_shift,
  Stack_grown_for_reduce,
  Action_done              /* argument: the value of the semantic action */
};
enum parse_result { Need_token, Syntax_error, Grow_for_shift, Grow_for_reduce, Run_action };

/* Entry k of a 16-bit table. An index outside the table (tables damaged or
 * made by hand) raises Invalid_argument "parse_engine" instead of reading
 * outside the string. */
static inline int table_entry(value table, int k)
{
  if ((uint32_t)k >= string_length(table) / 2) invalid_argument("parse_engine");
  const unsigned char *p = Bytes_val(table) + 2 * k;
  return (int16_t)(uint16_t)(p[0] | p[1] << 8);
}

/* The packed tables that the automaton reads, taken out of the record once
 * per call. */
struct packed_vectors {
  value table, check;
  int tablesize;
};

/* Looks up key in the packed vector with the given base: stores the entry in
 * *entry and returns true when the vector holds one. */
static inline bool vector_entry(const packed_vectors &vectors, int base, int key, int *entry)
{
  if (base == 0) return false;
  int index = base + key;
  if (index < 0 || index > vectors.tablesize) return false;
  if (table_entry(vectors.check, index) != key) return false;
  *entry = table_entry(vectors.table, index);
  return true;
}

/* The semantic value of a token: the integer 0 for a constructor without
 * argument, its argument for one with one, and a fresh tuple of its fields
 * otherwise. May collect (the tuple); token is read again after the
 * allocation, through the caller's local roots. */
static value token_value(value *token)
{
  mlsize_t fields = Size_val(*token);
  if (fields == 0) return Val_int(0);
  if (fields == 1) return Field(*token, 0);
  value tuple;
  if (fields <= Max_young_size) {
    tuple = alloc_tuple(fields);
    for (mlsize_t i = 0; i < fields; i++) Field(tuple, i) = Field(*token, i);
  } else {
    tuple = alloc_shr(fields, 0);
    for (mlsize_t i = 0; i < fields; i++) initialize(&Field(tuple, i), Field(*token, i));
  }
  return tuple;
}

/* The checks that keep the engine's stores inside the stacks: the context's
 * stack size may not exceed any of the four stacks, and a command that
 * writes at the top (a shift after growth, the value of an action) needs the
 * top, and the rule's top, inside them. Raises Invalid_argument
 * "parse_engine" otherwise. The tables are the generated module's and are
 * trusted. */
static void check_stacks(value ctx, uint32_t stack_size)
{
  static const context_field stacks[] = {Ctx_state_stack, Ctx_value_stack, Ctx_start_stack,
                                         Ctx_end_stack};
  for (context_field stack : stacks) {
    value s = Field(ctx, stack);
    if (Is_int(s) || Size_val(s) < stack_size) invalid_argument("parse_engine");
  }
}

static void check_slot(value ctx, context_field slot, uint32_t stack_size)
{
  if ((uint32_t)Int_val(Field(ctx, slot)) >= stack_size) invalid_argument("parse_engine");
}

/* Stores the stack top and the state into the context and returns result:
 * the next call resumes from them. */
static inline value suspend(value ctx, int sp, int state, parse_result result)
{
  Field(ctx, Ctx_top) = Val_int(sp);
  Field(ctx, Ctx_current_state) = Val_int(state);
  return Atom(result);
}

/* Runs the automaton for one command of the driver (see the commands and
 * results above). Token_supplied may allocate a tuple and so collect, with
 * the four arguments registered as roots; nothing else allocates. Raises
 * only for a context that would make it write outside its stacks (see
 * check_stacks). A command outside the five is answered with Syntax_error
 * and leaves the context as it was. */
value parse_engine(value tables, value ctx, value command, value arg)
{
  enum { At_loop, At_testshift, At_push } resume;
  int sp = Int_val(Field(ctx, Ctx_top));
  int state = Int_val(Field(ctx, Ctx_current_state));
  const uint32_t stack_size = (uint32_t)Int_val(Field(ctx, Ctx_stack_size));
  check_stacks(ctx, stack_size);

  /* Take the command. This is the only part that may allocate. */
  switch (Tag_val(command)) {
  case Begin_parse:
    state = 0;
    resume = At_loop;
    break;
  case Token_supplied: {
    value lookahead_value;
    Field(ctx, Ctx_lookahead) = Field(Field(tables, Tables_transl), Tag_val(arg));
    Begin_roots4(tables, ctx, command, arg);
    lookahead_value = token_value(&arg);
    End_roots();
    modify(&Field(ctx, Ctx_lookahead_value), lookahead_value);
    /* The default reduction of this state was already taken, or not
     * available, before the token was asked for. */
    resume = At_testshift;
    break;
  }
  case Stack_grown_for_shift:
    check_slot(ctx, Ctx_top, stack_size);
    resume = At_push;
    break;
  case Stack_grown_for_reduce:
    return suspend(ctx, sp, state, Run_action);
  case Action_done: {
    check_slot(ctx, Ctx_top, stack_size);
    check_slot(ctx, Ctx_rule_top, stack_size);
    int rule_top = Int_val(Field(ctx, Ctx_rule_top));
    value rule_end = Field(Field(ctx, Ctx_end_stack), rule_top);
    Field(Field(ctx, Ctx_state_stack), sp) = Val_int(state);
    modify(&Field(Field(ctx, Ctx_value_stack), sp), arg);
    Field(Field(ctx, Ctx_end_stack), sp) = rule_end;
    /* An empty rule's symbol starts where it ends, at the end of the symbol
     * below it; otherwise the slot keeps the start of the first symbol. */
    if (sp > rule_top) Field(Field(ctx, Ctx_start_stack), sp) = rule_end;
    resume = At_loop;
    break;
  }
  default:
    return Atom(Syntax_error);
  }

  /* Run the automaton. From here on nothing allocates, so the records and
   * the tables stay where they are. */
  const value lhs = Field(tables, Tables_lhs), len = Field(tables, Tables_len);
  const value defred = Field(tables, Tables_defred), dgoto = Field(tables, Tables_dgoto);
  const value sindex = Field(tables, Tables_sindex), rindex = Field(tables, Tables_rindex);
  const value gindex = Field(tables, Tables_gindex);
  const packed_vectors vectors = {Field(tables, Tables_table), Field(tables, Tables_check),
                                  Int_val(Field(tables, Tables_tablesize))};
  const value state_stack = Field(ctx, Ctx_state_stack);
  const value start_stack = Field(ctx, Ctx_start_stack);
  const value end_stack = Field(ctx, Ctx_end_stack);
  value *const value_stack = Ptr_val(Field(ctx, Ctx_value_stack));
  int rule, entry;

  if (resume == At_testshift) goto testshift;
  if (resume == At_push) goto push;

loop:
  rule = table_entry(defred, state);
  if (rule != 0) goto reduce;
  if (Int_val(Field(ctx, Ctx_lookahead)) >= 0) goto testshift;
  return suspend(ctx, sp, state, Need_token);

testshift: {
  int token = Int_val(Field(ctx, Ctx_lookahead));
  if (vector_entry(vectors, table_entry(sindex, state), token, &entry)) {
    state = entry;
    goto shift;
  }
  if (vector_entry(vectors, table_entry(rindex, state), token, &entry)) {
    rule = entry;
    goto reduce;
  }
  return suspend(ctx, sp, state, Syntax_error);
}

shift:
  sp++;
  /* Compared unsigned: a negative slot asks for more stack instead of
   * being written. */
  if ((uint32_t)sp >= stack_size) return suspend(ctx, sp, state, Grow_for_shift);

push:
  Field(state_stack, sp) = Val_int(state);
  modify(&value_stack[sp], Field(ctx, Ctx_lookahead_value));
  Field(start_stack, sp) = Field(ctx, Ctx_lookahead_start);
  Field(end_stack, sp) = Field(ctx, Ctx_lookahead_end);
  Field(ctx, Ctx_lookahead) = Val_int(-1);
  goto loop;

reduce: {
  int length = table_entry(len, rule);
  Field(ctx, Ctx_rule_top) = Val_int(sp);
  Field(ctx, Ctx_rule_index) = Val_int(rule);
  Field(ctx, Ctx_rule_length) = Val_int(length);
  /* The slot of the left-hand side: one above the old top for an empty
   * rule. */
  sp = sp - length + 1;
  int uncovered = Int_val(Field(state_stack, sp - 1));
  int nonterminal = table_entry(lhs, rule);
  if (vector_entry(vectors, table_entry(gindex, nonterminal), uncovered, &entry))
    state = entry;
  else
    state = table_entry(dgoto, nonterminal);
  if ((uint32_t)sp >= stack_size) return suspend(ctx, sp, state, Grow_for_reduce);
  return suspend(ctx, sp, state, Run_action);
}
}
