// The parser cases of engine/ run on the run-time's parse engine: each grammar goes
// through veskyacc, its tables are read back out of the generated module and built
// into a tables record in the run-time's heap, and every sentence is parsed by the
// engine's protocol, as the library's parser driver does it. An accepted sentence must
// give exactly its reductions (ending with its entry point's entry rule); a rejected
// one must get Syntax_error when its bad token is looked at.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "runtime_fixture.h"
#include "table_reader.h"

extern "C" {
#include "vesk/prims.h"
}

namespace {

// The commands and results of the engine, as tags of atoms.
enum { Begin_parse, Token_supplied, Stack_grown_for_shift, Stack_grown_for_reduce, Action_done };
enum { Need_token, Syntax_error, Grow_for_shift, Grow_for_reduce, Run_action };
// Fields of the parser context record.
enum { Ctx_state_stack, Ctx_value_stack, Ctx_start_stack, Ctx_end_stack, Ctx_stack_size,
       Ctx_lookahead, Ctx_lookahead_value, Ctx_lookahead_start, Ctx_lookahead_end,
       Ctx_rule_top, Ctx_rule_length, Ctx_rule_index, Ctx_top, Ctx_current_state,
       Ctx_fields };

std::string read_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs veskyacc on `grammar` in `dir`; returns its exit status.
int run_veskyacc(const std::string &dir, const std::string &grammar) {
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    execl(VESKYACC, "veskyacc", grammar.c_str(), static_cast<char *>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A generated parser, as the tests need it.
struct parser_module {
  module_tables tables;
  std::vector<std::string> constructors; // by tag
  std::vector<int> fields;               // per constructor: fields of its value
  std::map<std::string, int> entries;    // entry point -> entry number
  std::vector<int> entry_rules;          // rules whose left-hand side is %entry%
};

// Reads the tables of NAME.ml, the constructors of NAME.mli and the entry functions.
parser_module generate(const std::string &grammar_path) {
  parser_module m;
  char dir_template[] = "/tmp/yacc_engine.XXXXXX";
  std::string dir = mkdtemp(dir_template);
  std::string name = grammar_path.substr(grammar_path.rfind('/') + 1);
  std::string prefix = dir + "/" + name.substr(0, name.size() - 4);
  std::ofstream(dir + "/" + name) << read_file(grammar_path);
  EXPECT_EQ(run_veskyacc(dir, name), 0) << grammar_path;
  std::string ml = read_file(prefix + ".ml"), mli = read_file(prefix + ".mli");
  std::string error;
  EXPECT_TRUE(read_module_tables(ml, m.tables, error)) << error;

  static const std::regex constructor(R"(^  [ |] (\w+)( of (.*))?$)");
  std::istringstream lines(mli);
  for (std::string line; std::getline(lines, line);) {
    std::smatch c;
    if (!std::regex_match(line, c, constructor)) continue;
    m.constructors.push_back(c[1]);
    std::string type = c[3];
    m.fields.push_back(c[2].matched ? 1 + static_cast<int>(std::count(type.begin(), type.end(), '*')) : 0);
  }
  static const std::regex entry(R"(let (\w+) lexfun lexbuf = yyparse yytables (\d+) )");
  for (std::sregex_iterator it(ml.begin(), ml.end(), entry), end; it != end; ++it)
    m.entries[(*it)[1]] = std::stoi((*it)[2]);
  const std::vector<int> &lhs = m.tables.tables["yylhs"];
  for (std::size_t r = 1; r < lhs.size(); ++r)
    if (lhs[r] == 0) m.entry_rules.push_back(static_cast<int>(r));

  for (const char *suffix : {".mly", ".ml", ".mli"}) unlink((prefix + suffix).c_str());
  rmdir(dir.c_str());
  return m;
}

// A block of `size` fields from `fill` (which must not allocate).
template <typename Fill> value make_block(mlsize_t size, tag_t tag, Fill fill) {
  if (size <= Max_young_size) {
    value b = alloc(size, tag);
    for (mlsize_t i = 0; i < size; ++i) Field(b, i) = fill(i);
    return b;
  }
  value b = alloc_shr(size, tag);
  for (mlsize_t i = 0; i < size; ++i) initialize(&Field(b, i), fill(i));
  return b;
}

value int_array(const std::vector<int> &v) {
  return make_block(v.size(), 0, [&](mlsize_t i) { return Val_int(v[i]); });
}

// A 16-bit table: two bytes per entry, low byte first.
value table_string(const std::vector<int> &entries) {
  value s = alloc_string(2 * entries.size());
  for (std::size_t k = 0; k < entries.size(); ++k) {
    Bytes_val(s)[2 * k] = entries[k] & 0xFF;
    Bytes_val(s)[2 * k + 1] = (entries[k] >> 8) & 0xFF;
  }
  return s;
}

// The twelve-field tables record. yytransl gets back its closing 0, the token
// number of $end, which the tests use as the constructor tag one past the last.
value make_tables(const parser_module &m) {
  value tables = make_block(12, 0, [](mlsize_t) { return Val_int(0); });
  Begin_roots1(tables);
  std::vector<int> transl = m.tables.transl;
  transl.push_back(0);
  value field = int_array(transl);
  modify(&Field(tables, 1), field);
  for (int i = 0; i < 7; ++i) {
    field = table_string(m.tables.tables.at(table_names[i]));
    modify(&Field(tables, 2 + i), field);
  }
  Field(tables, 9) = Val_int(m.tables.tablesize);
  field = table_string(m.tables.tables.at("yytable"));
  modify(&Field(tables, 10), field);
  field = table_string(m.tables.tables.at("yycheck"));
  modify(&Field(tables, 11), field);
  End_roots();
  return tables;
}

// The value of token `name` at position `pos`: an atom for a constructor without
// argument, else a block of its fields (integers pos * 10 + field number).
value make_token(const parser_module &m, const std::string &name, int pos) {
  if (name == "$end") return Atom(m.constructors.size());
  auto it = std::find(m.constructors.begin(), m.constructors.end(), name);
  int tag = static_cast<int>(it - m.constructors.begin());
  if (m.fields[tag] == 0) return Atom(tag);
  return make_block(m.fields[tag], tag, [&](mlsize_t i) { return Val_int(pos * 10 + static_cast<int>(i)); });
}

// Replaces the four stacks of ctx by ones of `size` slots holding the old contents.
void grow_stacks(value ctx, mlsize_t size) {
  Begin_roots1(ctx);
  mlsize_t old_size = Int_val(Field(ctx, Ctx_stack_size));
  for (int stack = Ctx_state_stack; stack <= Ctx_end_stack; ++stack) {
    value grown = make_block(size, 0, [&](mlsize_t i) {
      return i < old_size ? Field(Field(ctx, stack), i) : Val_int(0);
    });
    modify(&Field(ctx, stack), grown);
  }
  Field(ctx, Ctx_stack_size) = Val_int(size);
  End_roots();
}

// An integer as its number, a block as (tag: fields...); values are described at
// once because a collection may move them later.
std::string describe(value v) {
  if (Is_int(v)) return std::to_string(Int_val(v));
  std::string text = "(" + std::to_string(Tag_val(v)) + ":";
  for (mlsize_t i = 0; i < Size_val(v); ++i) text += " " + describe(Field(v, i));
  return text + ")";
}

struct outcome {
  std::vector<int> reductions;
  int error_at = 0; // the token (from 1) at which Syntax_error came
  bool ran_out = false;
  // Per reduction, the value of the top symbol of its right-hand side ("" if empty).
  std::vector<std::string> top_values;
};

// Parses `tokens` from entry `entry` as the library's driver does; stacks start with
// `stack_size` slots. A semantic action's value is its rule number. Ends at an entry
// rule's reduction (whose action would raise the result out of the driver).
outcome parse(value tables, const parser_module &m, int entry,
              const std::vector<std::string> &tokens, mlsize_t stack_size) {
  outcome out;
  value ctx = make_block(Ctx_fields, 0, [](mlsize_t) { return Val_int(0); });
  value arg = Val_unit;
  Begin_roots3(tables, ctx, arg);
  Field(ctx, Ctx_stack_size) = Val_int(0);
  grow_stacks(ctx, stack_size);
  Field(ctx, Ctx_lookahead) = Val_int(entry);
  value command = Atom(Begin_parse);
  std::size_t pos = 0;
  for (int steps = 0; steps < 10000; ++steps) {
    value result = parse_engine(tables, ctx, command, arg);
    arg = Val_unit;
    switch (Tag_val(result)) {
    case Need_token:
      if (pos == tokens.size()) {
        out.ran_out = true;
        goto finished;
      }
      arg = make_token(m, tokens[pos], static_cast<int>(pos));
      Field(ctx, Ctx_lookahead_start) = Val_int(pos);
      Field(ctx, Ctx_lookahead_end) = Val_int(pos + 1);
      ++pos;
      command = Atom(Token_supplied);
      break;
    case Syntax_error:
      out.error_at = static_cast<int>(pos);
      goto finished;
    case Grow_for_shift:
    case Grow_for_reduce:
      grow_stacks(ctx, 2 * Int_val(Field(ctx, Ctx_stack_size)));
      command = Atom(Tag_val(result) == Grow_for_shift ? Stack_grown_for_shift : Stack_grown_for_reduce);
      break;
    case Run_action: {
      int rule = Int_val(Field(ctx, Ctx_rule_index));
      int top = Int_val(Field(ctx, Ctx_rule_top));
      out.reductions.push_back(rule);
      out.top_values.push_back(Int_val(Field(ctx, Ctx_rule_length)) > 0
                                   ? describe(Field(Field(ctx, Ctx_value_stack), top))
                                   : "");
      if (std::count(m.entry_rules.begin(), m.entry_rules.end(), rule)) goto finished;
      command = Atom(Action_done);
      arg = Val_int(rule);
      break;
    }
    default:
      ADD_FAILURE() << "unknown result";
      goto finished;
    }
  }
  ADD_FAILURE() << "the parse does not end";
finished:
  End_roots();
  return out;
}

// One sentence of a .sentences file.
struct sentence {
  std::string text;
  std::string entry;
  std::vector<std::string> tokens;
  std::vector<int> reductions; // empty for a rejected sentence
  int error_at = 0;
};

std::vector<sentence> read_sentences(const std::string &path) {
  std::vector<sentence> result;
  std::istringstream lines(read_file(path));
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#') continue;
    sentence s;
    s.text = line;
    std::size_t colon = line.find(':'), arrow = line.find("=>");
    s.entry = line.substr(0, colon);
    std::istringstream tokens(line.substr(colon + 1, arrow - colon - 1));
    for (std::string t; tokens >> t;) s.tokens.push_back(t);
    std::string expected = line.substr(arrow + 2);
    if (expected.find("error at") != std::string::npos) {
      s.error_at = std::stoi(expected.substr(expected.find("at") + 2));
    } else {
      std::istringstream rules(expected);
      for (int r; rules >> r;) s.reductions.push_back(r);
    }
    result.push_back(s);
  }
  return result;
}

std::vector<std::string> grammar_names() {
  std::vector<std::string> names;
  if (DIR *d = opendir(ENGINE_DIR)) {
    while (dirent *e = readdir(d)) {
      std::string n = e->d_name;
      if (n.size() > 4 && n.compare(n.size() - 4, 4, ".mly") == 0) names.push_back(n.substr(0, n.size() - 4));
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

class EngineCases : public ::testing::TestWithParam<std::string> {
protected:
  void SetUp() override { start_runtime(); }
};

TEST_P(EngineCases, SentencesParseAsWritten) {
  std::string base = std::string(ENGINE_DIR) + "/" + GetParam();
  parser_module m = generate(base + ".mly");
  value tables = make_tables(m);
  Begin_roots1(tables);
  for (const sentence &s : read_sentences(base + ".sentences")) {
    ASSERT_TRUE(m.entries.count(s.entry)) << s.text;
    // A one-slot stack makes every shift and many reductions ask for more.
    for (mlsize_t stack_size : {1u, 200u}) {
      outcome out = parse(tables, m, m.entries[s.entry], s.tokens, stack_size);
      if (s.error_at) {
        EXPECT_EQ(out.error_at, s.error_at) << s.text << " (stack " << stack_size << ")";
      } else {
        EXPECT_EQ(out.error_at, 0) << s.text;
        EXPECT_FALSE(out.ran_out) << s.text;
        EXPECT_EQ(out.reductions, s.reductions) << s.text << " (stack " << stack_size << ")";
      }
    }
  }
  End_roots();
}

INSTANTIATE_TEST_SUITE_P(Grammars, EngineCases, ::testing::ValuesIn(grammar_names()),
                         [](const auto &info) { return info.param; });

// A token whose argument is a pair reaches the action as a fresh pair of its fields,
// one with an integer argument as the integer itself.
TEST(EngineValues, TokenArgumentsReachTheActions) {
  start_runtime();
  parser_module m = generate(std::string(ENGINE_DIR) + "/pair.mly");
  value tables = make_tables(m);
  Begin_roots1(tables);
  outcome out = parse(tables, m, m.entries["main"], {"PAIR", "NUM", "END"}, 10);
  ASSERT_EQ(out.reductions, (std::vector<int>{4, 2, 5, 3, 1, 6}));
  EXPECT_EQ(out.top_values[0], "(0: 0 1)"); // item : PAIR, the PAIR at position 0
  EXPECT_EQ(out.top_values[2], "10");       // item : NUM, the NUM at position 1
  EXPECT_EQ(out.top_values[3], "5");        // items : items item, the value of item
  End_roots();
}

} // namespace
