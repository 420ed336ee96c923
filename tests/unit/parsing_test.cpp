// The parse engine, driven the way the library's parser driver drives it:
// call, act on the result (read a token, run an action, grow the stacks),
// call again.
//
// Two grammars. Expressions, with tables packed here from an LALR(1)
// automaton worked out by hand:
//   1 E -> E '+' T   2 E -> T   3 T -> T '*' F   4 T -> F
//   5 F -> '(' E ')' 6 F -> NUM 7 %entry% -> '\001' E
// and a grammar with an empty rule whose tables are laid out by hand with
// traps for an engine that reads a vector of base 0 or an index out of range:
//   1 S -> NUM A NUM 2 A -> (empty) 3 %entry% -> '\001' S
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "heap_check.h"
#include "major_values.h"
#include "vesk/prims.h"

namespace {

enum command { Begin_parse, Token_supplied, Stack_grown_for_shift, Stack_grown_for_reduce,
               Action_done };
enum result { Need_token, Syntax_error, Grow_for_shift, Grow_for_reduce, Run_action };
enum context_field { State_stack, Value_stack, Start_stack, End_stack, Stack_size, Lookahead,
                     Lookahead_value, Lookahead_start, Lookahead_end, Rule_top, Rule_length,
                     Rule_index, Top, Current_state, Context_fields };

// Token numbers and the constructor tags of the token type. NUM carries an
// integer; PAIR (an integer and a string) is also read as the token NUM.
const int Eof = 0, Entry = 1, Num = 257;
enum token_tag { EOF_tag, LPAREN_tag, RPAREN_tag, STAR_tag, PLUS_tag, NUM_tag, PAIR_tag };
const std::vector<int> Transl = {Eof, '(', ')', '*', '+', Num, Num};

// ---- Tables ----

// The content of a tables record, but for the actions, which the engine
// never reads.
struct parse_tables {
  std::vector<int> transl, lhs, len, defred, dgoto, sindex, rindex, gindex, table, check;
  int tablesize;
};

// An automaton before packing: the vectors as maps.
struct automaton {
  std::vector<int> lhs, len, defred, dgoto;
  std::vector<std::map<int, int>> shifts, reduces;  // by state: token -> state, token -> rule
  std::vector<std::map<int, int>> gotos;            // by nonterminal: state -> state
};

// Places every non-empty vector at the lowest base, other than 0 and the
// bases already taken, at which its entries land on free slots at indices
// of 0 or more; empty vectors get base 0.
parse_tables pack(const automaton &a)
{
  parse_tables t{Transl, a.lhs, a.len, a.defred, a.dgoto, {}, {}, {}, {}, {}, 0};
  std::set<int> bases;
  auto place = [&](const std::map<int, int> &vector) {
    if (vector.empty()) return 0;
    for (int base = -vector.begin()->first;; base++) {
      if (base == 0 || bases.count(base)) continue;
      bool fits = true;
      for (auto [key, entry] : vector) {
        size_t i = (size_t)(base + key);
        if (i < t.check.size() && t.check[i] != -1) fits = false;
      }
      if (!fits) continue;
      for (auto [key, entry] : vector) {
        size_t i = (size_t)(base + key);
        if (i >= t.check.size()) {
          t.check.resize(i + 1, -1);
          t.table.resize(i + 1, 0);
        }
        t.check[i] = key;
        t.table[i] = entry;
      }
      bases.insert(base);
      return base;
    }
  };
  for (auto &v : a.shifts) t.sindex.push_back(place(v));
  for (auto &v : a.reduces) t.rindex.push_back(place(v));
  for (auto &v : a.gotos) t.gindex.push_back(place(v));
  t.tablesize = (int)t.check.size() - 1;
  return t;
}

// Nonterminals 0 %entry%, 1 E, 2 T, 3 F; state 13 is the accepting state,
// reached by the goto on %entry% and never run.
parse_tables expression_tables()
{
  automaton a;
  a.lhs = {-1, 1, 1, 2, 2, 3, 3, 0};
  a.len = {2, 3, 1, 3, 1, 3, 1, 2};
  a.defred = {0, 0, 0, 0, 0, 6, 4, 0, 0, 0, 0, 3, 5, 0};
  std::map<int, int> operand_start = {{'(', 4}, {Num, 5}};
  a.shifts = {{{Entry, 1}}, operand_start, {{'+', 7}}, {{'*', 8}}, operand_start, {}, {},
              operand_start, operand_start, {{')', 12}, {'+', 7}}, {{'*', 8}}, {}, {}, {}};
  a.reduces.resize(14);
  a.reduces[2] = {{Eof, 7}};
  a.reduces[3] = {{Eof, 2}, {')', 2}, {'+', 2}};
  a.reduces[10] = {{Eof, 1}, {')', 1}, {'+', 1}};
  a.dgoto = {13, 2, 3, 6};
  a.gotos = {{}, {{4, 9}}, {{7, 10}}, {{8, 11}}};
  return pack(a);
}

// Nonterminals 0 %entry%, 1 S, 2 A. States: 0 -'\001'-> 1 -NUM-> 2 (reduce
// A -> empty) -A-> 4 -NUM-> 5 (reduce S), 1 -S-> 3 (reduce the entry rule),
// 0 -%entry%-> 6. Every reduction is a default one and every goto a default
// goto; the traps would turn them into something else:
//   slot 0  check 0: the reduce vector of state 1 and of state 4 has base 0;
//           read anyway, the end of input would reduce rule 3
//   slot 1  check 1: the goto vector of S has base 0; read anyway, the goto
//           from state 1 would lead to state 5
//   slot 6  beyond tablesize, check 2: the goto vector of A (base 4) read
//           there from state 2 would lead to state 6
//   the goto vector of %entry% has base -1: read from state 0 at index -1,
//           check and table would give the high half of the strings' header
//           words, 0 for strings this short, so the goto would lead to 0
parse_tables trap_tables()
{
  parse_tables t;
  t.transl = Transl;
  t.lhs = {-1, 1, 2, 0};
  t.len = {2, 3, 0, 2};
  t.defred = {0, 0, 2, 3, 0, 1, 0};
  t.dgoto = {6, 3, 4};
  //         slot: 0  1   2  3    4    5  6
  t.check = {0, 1, -1, Entry, Num, Num, 2};
  t.table = {3, 5, 0, 1, 2, 5, 6};
  t.tablesize = 5;
  t.sindex = {3 - Entry, 4 - Num, 0, 0, 5 - Num, 0, 0};
  t.rindex = {0, 0, 0, 0, 0, 0, 0};
  t.gindex = {-1, 0, 4};
  return t;
}

value short_table(const std::vector<int> &entries)
{
  std::string bytes;
  for (int e : entries) {
    bytes += (char)(e & 0xFF);
    bytes += (char)((e >> 8) & 0xFF);
  }
  return major_string(bytes);
}

// A major-heap array of n fields, each holding fill.
value major_array(size_t n, value fill)
{
  value a = alloc_shr((mlsize_t)n, 0);
  for (size_t i = 0; i < n; i++) initialize(&Field(a, i), fill);
  return a;
}

value int_array(const std::vector<int> &entries)
{
  value a = major_array(entries.size(), Val_int(0));
  for (size_t i = 0; i < entries.size(); i++) Field(a, i) = Val_int(entries[i]);
  return a;
}

// The tables record, in the major heap (nothing here collects).
value tables_record(const parse_tables &t)
{
  return major_block(0, {major_array(t.lhs.size(), Val_unit), int_array(t.transl),
                         short_table(t.lhs), short_table(t.len), short_table(t.defred),
                         short_table(t.dgoto), short_table(t.sindex), short_table(t.rindex),
                         short_table(t.gindex), Val_int(t.tablesize), short_table(t.table),
                         short_table(t.check)});
}

// ---- Tokens ----

struct token {
  int tag, fields, number;
  std::string text;
  int start, end;
};

// Words separated by spaces: numbers become NUM tokens, the characters ( ) *
// + their constant constructors. Token i lies at 10 (i + 1) .. 10 (i + 1) + 5.
std::vector<token> tokens(const std::string &input)
{
  std::vector<token> result;
  std::istringstream words(input);
  std::string w;
  while (words >> w) {
    int at = 10 * (int)(result.size() + 1);
    if (isdigit((unsigned char)w[0]))
      result.push_back({NUM_tag, 1, std::stoi(w), "", at, at + 5});
    else
      result.push_back({(int)std::string("()*+").find(w[0]) + LPAREN_tag, 0, 0, "", at, at + 5});
  }
  return result;
}

// The token value. May collect.
value make_token(const token &t)
{
  if (t.fields == 0) return Atom(t.tag);
  if (t.fields == 1) {
    value b = alloc(1, t.tag);
    Field(b, 0) = Val_int(t.number);
    return b;
  }
  value text = copy_string(t.text.c_str()), b;
  Begin_roots1(text);
  b = alloc(2, t.tag);
  Field(b, 0) = Val_int(t.number);
  Field(b, 1) = text;
  End_roots();
  return b;
}

// ---- The driver ----

// A parse in progress: the tables and the context, both local roots while
// the object lives. The context starts as the driver sets it up: top 0,
// state 0 in slot 0, the entry token as lookahead.
class parser {
 public:
  parser(const parse_tables &t, int stack_size) : roots_{c_roots_head, 2, {&tables_, &ctx_}}
  {
    c_roots_head = &roots_;
    tables_ = tables_record(t);
    ctx_ = major_array(Context_fields, Val_int(0));
    for (context_field stack : {State_stack, Value_stack, Start_stack, End_stack})
      set(stack, major_array(stack_size, Val_int(0)));
    set(Stack_size, Val_int(stack_size));
    set(Lookahead, Val_int(Entry));
  }
  ~parser() { c_roots_head = roots_.link; }
  parser(const parser &) = delete;
  parser &operator=(const parser &) = delete;

  int step(command c, value arg = Val_int(0))
  {
    value r = parse_engine(tables_, ctx_, Atom(c), arg);
    EXPECT_TRUE(Is_atom(r));
    return (int)Tag_val(r);
  }
  value field(context_field f) const { return Field(ctx_, f); }
  int number(context_field f) const { return Int_val(field(f)); }
  void set(context_field f, value v) { modify(&Field(ctx_, f), v); }
  value slot(context_field stack, int i) const { return Field(field(stack), i); }
  int number_at(context_field stack, int i) const { return Int_val(slot(stack, i)); }

  // Replaces the four stacks by copies with `size` slots.
  void grow(int size)
  {
    int old_size = number(Stack_size);
    for (context_field stack : {State_stack, Value_stack, Start_stack, End_stack}) {
      value grown = major_array(size, Val_int(0));
      for (int i = 0; i < old_size; i++) initialize(&Field(grown, i), slot(stack, i));
      set(stack, grown);
    }
    set(Stack_size, Val_int(size));
  }

 private:
  value tables_ = Val_int(0), ctx_ = Val_int(0);
  vesk_root_record roots_;
};

// The semantic value of a reduction by rule, read from the value stack.
typedef value (*semantic_action)(parser &p, int rule);

value expression_action(parser &p, int rule)
{
  int top = p.number(Rule_top);
  auto arg = [&](int k) { return p.slot(Value_stack, top - k); };
  switch (rule) {
  case 1: return Val_int(Int_val(arg(2)) + Int_val(arg(0)));
  case 3: return Val_int(Int_val(arg(2)) * Int_val(arg(0)));
  case 5: return arg(1);
  case 6: return Is_block(arg(0)) ? Field(arg(0), 0) : arg(0);  // NUM or PAIR
  default: return arg(0);  // E -> T, T -> F
  }
}

// S -> NUM A NUM is 100 * first + second; A -> (empty) is -1.
value sequence_action(parser &p, int rule)
{
  int top = p.number(Rule_top);
  if (rule == 2) return Val_int(-1);
  EXPECT_EQ(p.number_at(Value_stack, top - 1), -1) << "the value of A";
  return Val_int(100 * p.number_at(Value_stack, top - 2) + p.number_at(Value_stack, top));
}

struct outcome {
  bool accepted = false;
  int value = 0;                               // the entry rule's argument
  std::vector<int> results;                    // every result, in order
  std::vector<std::pair<int, int>> reductions;  // (rule, state after the goto) by Run_action
  int error_state = -1, error_top = -1;
};

// Runs a whole parse. The end of input follows the tokens; the entry rule
// (the last) ends the parse, as its action does in a generated parser. The
// stacks grow by exactly what the engine asks for.
outcome drive(parser &p, const std::vector<token> &input, semantic_action action, int entry_rule)
{
  outcome out;
  size_t next = 0;
  int r = p.step(Begin_parse);
  for (;;) {
    out.results.push_back(r);
    switch (r) {
    case Need_token: {
      int end = 10 * (int)(input.size() + 1);
      token t = next < input.size() ? input[next++] : token{EOF_tag, 0, 0, "", end, end};
      p.set(Lookahead_start, Val_int(t.start));
      p.set(Lookahead_end, Val_int(t.end));
      r = p.step(Token_supplied, make_token(t));
      break;
    }
    case Syntax_error:
      out.error_state = p.number(Current_state);
      out.error_top = p.number(Top);
      return out;
    case Grow_for_shift:
    case Grow_for_reduce:
      if (p.number(Top) < p.number(Stack_size) || p.number(Top) > 1000) {
        ADD_FAILURE() << "growth to reach slot " << p.number(Top);
        return out;
      }
      p.grow(p.number(Top) + 1);
      r = p.step(r == Grow_for_shift ? Stack_grown_for_shift : Stack_grown_for_reduce);
      break;
    case Run_action: {
      int rule = p.number(Rule_index);
      out.reductions.push_back({rule, p.number(Current_state)});
      if (rule == entry_rule) {
        out.accepted = true;
        out.value = p.number_at(Value_stack, p.number(Rule_top));
        return out;
      }
      r = p.step(Action_done, action(p, rule));
      break;
    }
    default:
      ADD_FAILURE() << "result " << r;
      return out;
    }
  }
}

}  // namespace

// ---- Whole parses ----

TEST(ParseEngine, ExpressionsAreAcceptedOrRejected)
{
  start_runtime();
  struct {
    const char *input;
    bool accepted;
    int value_or_error_state, error_top;
  } cases[] = {
      {"2", true, 2, 0},
      {"2 + 3 * 4", true, 14, 0},
      {"( 2 + 3 ) * 4", true, 20, 0},
      {"2 * ( 3 + 4 ) * 5", true, 70, 0},
      {"( ( 7 ) )", true, 7, 0},
      {"1 + 2 + 3 * 4 * 5 + 6", true, 69, 0},
      {"", false, 1, 1},         // end of input where an operand must start
      {"2 3", false, 3, 2},      // NUM after T
      {"2 +", false, 7, 3},      // end of input after '+'
      {"( 2", false, 9, 3},      // end of input before ')'
      {"2 )", false, 2, 2},      // ')' without '(' is found after E -> T
      {"+ 2", false, 1, 1},
      {"( )", false, 4, 2},
      {"2 * * 3", false, 8, 3},
  };
  parse_tables tables = expression_tables();
  // With one slot the stacks grow at every shift that goes deeper.
  for (int stack_size : {1, 64}) {
    for (auto &c : cases) {
      parser p(tables, stack_size);
      outcome out = drive(p, tokens(c.input), expression_action, 7);
      EXPECT_EQ(out.accepted, c.accepted) << c.input;
      if (c.accepted) {
        EXPECT_EQ(out.value, c.value_or_error_state) << c.input;
      } else {
        EXPECT_EQ(out.error_state, c.value_or_error_state) << c.input;
        EXPECT_EQ(out.error_top, c.error_top) << c.input;
      }
    }
  }
  EXPECT_EQ(heap_check(), 0);
}

TEST(ParseEngine, EmptyRuleTakesItsPositionsFromTheSymbolBelow)
{
  start_runtime();
  // Too small a stack asks for growth at each shift and at the empty rule,
  // whose symbol lands one slot above the old top; after the growth the
  // engine goes on where it stopped.
  struct {
    int stack_size;
    std::vector<int> results;
  } cases[] = {
      {2, {Need_token, Grow_for_shift, Grow_for_reduce, Run_action, Need_token, Grow_for_shift,
           Run_action, Run_action}},
      {8, {Need_token, Run_action, Need_token, Run_action, Run_action}},
  };
  for (auto &c : cases) {
    parser p(trap_tables(), c.stack_size);
    outcome out = drive(p, tokens("10 20"), sequence_action, 3);
    EXPECT_TRUE(out.accepted);
    EXPECT_EQ(out.value, 1020);
    EXPECT_EQ(out.results, c.results);
    // Slot 2 holds S, from the start of the first NUM (10) to the end of
    // the second (25); slot 3 still holds A, empty at the end of the
    // first NUM (15).
    EXPECT_EQ(p.number_at(Start_stack, 2), 10);
    EXPECT_EQ(p.number_at(End_stack, 2), 25);
    EXPECT_EQ(p.number_at(Start_stack, 3), 15);
    EXPECT_EQ(p.number_at(End_stack, 3), 15);
  }
}

TEST(ParseEngine, BaseZeroAndIndicesOutOfRangeMeanNoEntry)
{
  start_runtime();
  parse_tables tables = trap_tables();
  {
    // The three gotos fall back to dgoto: A -> 4, S -> 3, %entry% -> 6.
    parser p(tables, 8);
    outcome out = drive(p, tokens("10 20"), sequence_action, 3);
    ASSERT_TRUE(out.accepted);
    EXPECT_EQ(out.reductions, (std::vector<std::pair<int, int>>{{2, 4}, {1, 3}, {3, 6}}));
  }
  // The end of input in states 1 and 4: no shift, and the reduce vectors
  // are empty.
  for (auto [input, state, top] : {std::tuple{"", 1, 1}, std::tuple{"10", 4, 3}}) {
    parser p(tables, 8);
    outcome out = drive(p, tokens(input), sequence_action, 3);
    EXPECT_FALSE(out.accepted) << input;
    EXPECT_EQ(out.error_state, state) << input;
    EXPECT_EQ(out.error_top, top) << input;
  }
}

// ---- Single steps ----

TEST(ParseEngine, DefaultReductionsNeedNoLookahead)
{
  start_runtime();
  parser p(expression_tables(), 8);
  ASSERT_EQ(p.step(Begin_parse), Need_token);
  p.set(Lookahead_start, Val_int(3));
  p.set(Lookahead_end, Val_int(4));
  // NUM leads to state 5, whose only action is reducing F -> NUM.
  ASSERT_EQ(p.step(Token_supplied, make_token({NUM_tag, 1, 2, "", 0, 0})), Run_action);
  EXPECT_EQ(p.number(Lookahead), -1) << "the token was consumed";
  EXPECT_EQ(p.number(Rule_index), 6);
  EXPECT_EQ(p.number(Rule_top), 2);
  EXPECT_EQ(p.number(Rule_length), 1);
  EXPECT_EQ(p.number(Top), 2);
  EXPECT_EQ(p.number(Current_state), 6);
  EXPECT_EQ(p.number_at(Start_stack, 2), 3);
  EXPECT_EQ(p.number_at(End_stack, 2), 4);
  // F leads to state 6, which reduces T -> F, again without a token.
  ASSERT_EQ(p.step(Action_done, Val_int(2)), Run_action);
  EXPECT_EQ(p.number(Rule_index), 4);
  EXPECT_EQ(p.number_at(State_stack, 2), 6);
  EXPECT_EQ(p.number_at(Value_stack, 2), 2);
  // T leads to state 3, which must see the next token.
  EXPECT_EQ(p.step(Action_done, Val_int(2)), Need_token);
  EXPECT_EQ(p.number(Current_state), 3);
}

TEST(ParseEngine, SuppliedTokenGoesStraightToTheShiftAndReduceVectors)
{
  start_runtime();
  parser p(expression_tables(), 8);
  ASSERT_EQ(p.step(Begin_parse), Need_token);
  // As if NUM had just been shifted into state 5: its default reduction is
  // not taken again, and '+' has no entry there.
  p.set(Top, Val_int(2));
  p.set(Current_state, Val_int(5));
  EXPECT_EQ(p.step(Token_supplied, Atom(PLUS_tag)), Syntax_error);
  EXPECT_EQ(p.number(Top), 2);
  EXPECT_EQ(p.number(Current_state), 5);
  EXPECT_EQ(p.number(Lookahead), '+');
}

TEST(ParseEngine, TokenValuesByConstructorArity)
{
  start_runtime();
  parser p(expression_tables(), 8);
  ASSERT_EQ(p.step(Begin_parse), Need_token);
  // No argument: the integer 0, not unit.
  ASSERT_EQ(p.step(Token_supplied, Atom(LPAREN_tag)), Need_token);
  EXPECT_EQ(p.slot(Value_stack, 2), Val_int(0));
  // One argument: the argument itself.
  ASSERT_EQ(p.step(Token_supplied, make_token({NUM_tag, 1, 7, "", 0, 0})), Run_action);
  EXPECT_EQ(p.slot(Value_stack, 3), Val_int(7));

  // Two arguments: a fresh pair, allocated when the minor heap is full, so
  // that the token moves during the allocation.
  parser q(expression_tables(), 8);
  ASSERT_EQ(q.step(Begin_parse), Need_token);
  value pair_token = make_token({PAIR_tag, 2, 3, "three", 0, 0});
  while ((size_t)(young_end - young_ptr) >= 3 * sizeof(value)) Field(alloc(1, 0), 0) = Val_int(0);
  ASSERT_EQ(q.step(Token_supplied, pair_token), Run_action);
  value pair = q.slot(Value_stack, 2);
  EXPECT_EQ(q.field(Lookahead_value), pair);
  ASSERT_TRUE(Is_block(pair) && !Is_atom(pair));
  EXPECT_EQ(Tag_val(pair), 0u);
  ASSERT_EQ(Size_val(pair), 2u);
  EXPECT_EQ(Field(pair, 0), Val_int(3));
  EXPECT_EQ(string_of(Field(pair, 1)), "three");
  EXPECT_EQ(heap_check(), 0);
}

// A context that would make the engine write outside its stacks is refused
// with Invalid_argument "parse_engine" before anything is written.
TEST(ParseEngine, ContextsThatOutgrowTheirStacksAreRefused)
{
  start_runtime();
  struct {
    const char *what;
    std::function<void(parser &)> damage;
    command c;
  } cases[] = {
      {"a stack size beyond the stacks", [](parser &p) { p.set(Stack_size, Val_int(64)); },
       Begin_parse},
      {"a negative stack size", [](parser &p) { p.set(Stack_size, Val_int(-1)); }, Begin_parse},
      {"a stack that is not a block", [](parser &p) { p.set(End_stack, Val_int(0)); }, Begin_parse},
      {"a shift at a top the stacks were not grown to",
       [](parser &p) { p.set(Top, Val_int(8)); }, Stack_grown_for_shift},
      {"an action's value at a negative top", [](parser &p) { p.set(Top, Val_int(-1)); },
       Action_done},
      {"an action's value below a rule top outside the stacks",
       [](parser &p) { p.set(Rule_top, Val_int(9)); }, Action_done},
  };
  for (const auto &c : cases) {
    parser p(expression_tables(), 8);
    c.damage(p);
    value exn = Val_unit;
    EXPECT_TRUE(raises([&] { p.step(c.c, Val_int(5)); }, &exn)) << c.what;
    ASSERT_TRUE(Is_block(exn) && !Is_atom(exn)) << c.what;
    EXPECT_EQ(Tag_val(exn), (tag_t)Invalid_argument_exn) << c.what;
    EXPECT_EQ(exn_message(exn), "parse_engine") << c.what;
  }
  EXPECT_EQ(heap_check(), 0);
}
