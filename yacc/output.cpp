// Table packing and the generated module.
#include "output.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <unordered_set>

#include "defs.h"
#include "error.h"
#include "lalr.h"
#include "mkpar.h"
#include "reader.h"
#include "skeleton.h"

int outline;

// The sparse vectors: 0 .. nstates - 1 shifts of each state, nstates .. 2 nstates - 1
// reductions of each state, then the gotos of each nonterminal number.
static int nvectors;
static std::vector<std::vector<int>> froms; // keys
static std::vector<std::vector<int>> tos;   // values
static std::vector<int> tally;              // number of pairs
static std::vector<int> width;              // largest key - smallest key + 1

// Packing state.
static std::vector<int> order; // the non-empty vectors in packing order
static std::vector<int> base;  // per vector
static std::vector<int> table;
static std::vector<int> check;
static std::unordered_set<int> used_bases; // the bases of the entries placed so far
// Skip links over the used slots: following next_free from a slot reaches the first
// free slot at or after it (table.size() when none is free below the capacity), so
// that placement does not walk through the occupied part of the table again and again.
static std::vector<int> next_free;
static int lowzero;
static int high;

static FILE *code() { return code_file.fp; }

static void output_char(int byte) {
  byte &= 0xFF;
  fprintf(code(), "\\%03d", byte);
}

static void output_short(int value) {
  output_char(value);
  output_char(value >> 8);
}

// let <name> = "<entries>";; and a blank line.
static void output_16bit_table(const char *name, const int *entries, int n) {
  fprintf(code(), "let %s = \"", name);
  for (int j = 0; j < n; ++j) {
    if (j % 8 == 1) {
      fprintf(code(), "\\\n");
      ++outline;
    }
    output_short(entries[j]);
  }
  fprintf(code(), "\";;\n\n");
  outline += 2;
}

static void output_16bit_table(const char *name, const std::vector<int> &entries) {
  output_16bit_table(name, entries.data(), static_cast<int>(entries.size()));
}

// Copies a temporary file into the module; adds a newline if its text lacks one.
// Returns the number of bytes copied.
static long copy_file(run_file &f) {
  fflush(f.fp);
  rewind(f.fp);
  long n = 0;
  int c, last = '\n';
  while ((c = getc(f.fp)) != EOF) {
    putc(c, code());
    if (c == '\n') ++outline;
    last = c;
    ++n;
  }
  if (last != '\n') {
    putc('\n', code());
    ++outline;
  }
  return n;
}

// (* Line n, file <module> *) where n is the line after the comment.
static void output_module_line_comment() {
  fprintf(code(), "(* Line %d, file %s *)\n", outline + 2, code_file.destination.c_str());
  ++outline;
}

static void output_stored_text() {
  if (copy_file(text_file) > 0) output_module_line_comment();
}

static void output_transl() {
  fprintf(code(), "let yytransl = [|\n");
  ++outline;
  for (int i = 0; i < ntokens; ++i) {
    if (!symbol_true_token[i]) continue;
    fprintf(code(), "  %3d (* %s *);\n", symbol_value[i], symbol_name[i].c_str());
    ++outline;
  }
  fprintf(code(), "    0|];;\n\n");
  outline += 2;
}

static void output_rule_data() {
  std::vector<int> lhs{symbol_value[start_symbol]};
  std::vector<int> len{2};
  for (int i = 3; i < nrules; ++i) {
    lhs.push_back(symbol_value[rlhs[i]]);
    len.push_back(rrhs[i + 1] - rrhs[i] - 1);
  }
  output_16bit_table("yylhs", lhs);
  output_16bit_table("yylen", len);
}

static void output_yydefred() {
  std::vector<int> entries(nstates);
  for (int i = 0; i < nstates; ++i) entries[i] = defred[i] ? defred[i] - 2 : 0;
  output_16bit_table("yydefred", entries);
}

// Stores the pairs of vector v and their tally and width.
static void save_vector(int v, std::vector<int> keys, std::vector<int> values) {
  tally[v] = static_cast<int>(keys.size());
  if (keys.empty()) return;
  auto [min, max] = std::minmax_element(keys.begin(), keys.end());
  width[v] = *max - *min + 1;
  froms[v] = std::move(keys);
  tos[v] = std::move(values);
}

// The shift vector and the reduce vector (less the default reduction) of each state,
// keyed by token number, pairs in increasing token index.
static void token_actions() {
  std::vector<int> shift_row(ntokens), reduce_row(ntokens);
  for (int i = 0; i < nstates; ++i) {
    if (parser[i].empty()) continue;
    std::fill(shift_row.begin(), shift_row.end(), 0);
    std::fill(reduce_row.begin(), reduce_row.end(), 0);
    for (const action &p : parser[i]) {
      if (p.suppressed != IN_FORCE) continue;
      if (p.action_code == SHIFT)
        shift_row[p.symbol] = p.number;
      else if (p.number != defred[i])
        reduce_row[p.symbol] = p.number;
    }
    std::vector<int> skeys, svalues, rkeys, rvalues;
    for (int j = 0; j < ntokens; ++j) {
      if (shift_row[j]) {
        skeys.push_back(symbol_value[j]);
        svalues.push_back(shift_row[j]);
      }
      if (reduce_row[j]) {
        rkeys.push_back(symbol_value[j]);
        rvalues.push_back(reduce_row[j] - 2);
      }
    }
    save_vector(i, std::move(skeys), std::move(svalues));
    save_vector(nstates + i, std::move(rkeys), std::move(rvalues));
  }
}

// The most frequent target of the gotos on `symbol`, the lowest state winning ties;
// 0 if there are none.
static int default_goto(int symbol, std::vector<int> &state_count) {
  int m = goto_begin(symbol), n = goto_end(symbol);
  if (m == n) return 0;
  for (int i = m; i < n; ++i) ++state_count[to_state[i]];
  int max = 0, default_state = 0;
  for (int i = m; i < n; ++i) {
    int s = to_state[i];
    if (state_count[s] > max || (state_count[s] == max && s < default_state)) {
      max = state_count[s];
      default_state = s;
    }
  }
  for (int i = m; i < n; ++i) state_count[to_state[i]] = 0;
  return default_state;
}

// The gotos on `symbol` that do not go to its default, keyed by source state.
static void save_column(int symbol, int default_state) {
  std::vector<int> keys, values;
  for (int i = goto_begin(symbol); i < goto_end(symbol); ++i) {
    if (to_state[i] == default_state) continue;
    keys.push_back(from_state[i]);
    values.push_back(to_state[i]);
  }
  save_vector(2 * nstates + symbol_value[symbol], std::move(keys), std::move(values));
}

// yydgoto, and the goto vectors, for %entry% and every later nonterminal.
static void goto_actions() {
  std::vector<int> state_count(nstates, 0);
  std::vector<int> dgoto;
  for (int i = start_symbol + 1; i < nsyms; ++i) {
    int k = default_goto(i, state_count);
    dgoto.push_back(k);
    save_column(i, k);
  }
  output_16bit_table("yydgoto", dgoto);
}

// The non-empty vectors by decreasing width, then decreasing tally, ties in vector
// order.
static void sort_actions() {
  order.clear();
  for (int i = 0; i < nvectors; ++i)
    if (tally[i] > 0) order.push_back(i);
  std::stable_sort(order.begin(), order.end(), [](int a, int b) {
    if (width[a] != width[b]) return width[a] > width[b];
    return tally[a] > tally[b];
  });
}

// The vectors of the current run of entries of order with equal width and tally,
// by their pairs; for equal pairs the latest entry wins.
static std::map<std::pair<std::vector<int>, std::vector<int>>, int> run_vectors;

// For a shift or reduce vector, entry `vector` of order: the nearest earlier entry in
// its run of equal width and tally that has exactly the same pairs, or -1. Records the
// entry for the entries after it.
static int matching_vector(int vector) {
  int i = order[vector];
  if (vector > 0) {
    int prev = order[vector - 1];
    if (width[prev] != width[i] || tally[prev] != tally[i]) run_vectors.clear();
  }
  auto key = std::make_pair(froms[i], tos[i]);
  int match = -1;
  if (i < 2 * nstates) {
    auto it = run_vectors.find(key);
    if (it != run_vectors.end()) match = it->second;
  }
  run_vectors[std::move(key)] = i;
  return match;
}

// Makes slot `loc` addressable, growing the table in steps of TABLE_GROWTH.
static void reserve_slot(int loc) {
  int capacity = static_cast<int>(table.size());
  if (loc < capacity) return;
  if (loc >= MAXTABLE) fatal("maximum table size exceeded");
  do capacity += TABLE_GROWTH;
  while (capacity <= loc);
  table.resize(capacity, 0);
  check.resize(capacity, -1);
  int old_size = static_cast<int>(next_free.size());
  next_free.resize(capacity + 1);
  for (int i = old_size; i <= capacity; ++i) next_free[i] = i;
}

// The first free slot at or after `loc`, compressing the links on the way.
static int find_free(int loc) {
  while (next_free[loc] != loc) {
    next_free[loc] = next_free[next_free[loc]];
    loc = next_free[loc];
  }
  return loc;
}

// The lowest base from lowzero - smallest key on that is not 0, not taken, and finds
// every slot of the vector free; stores the vector there. Candidates whose first
// key's slot is taken are skipped in one step, to the next free slot.
static int pack_vector(int vector) {
  int i = order[vector];
  const std::vector<int> &from = froms[i];
  const std::vector<int> &to = tos[i];
  int j = lowzero - *std::min_element(from.begin(), from.end());
  for (;; ++j) {
    int first = j + from[0];
    if (first < static_cast<int>(table.size()) && check[first] != -1) {
      j = find_free(first) - from[0] - 1;
      continue;
    }
    if (j == 0) continue;
    bool ok = true;
    for (int key : from) {
      reserve_slot(j + key);
      if (check[j + key] != -1) {
        ok = false;
        break;
      }
    }
    if (!ok || used_bases.count(j)) continue;
    for (std::size_t k = 0; k < from.size(); ++k) {
      int loc = j + from[k];
      table[loc] = to[k];
      check[loc] = from[k];
      next_free[loc] = loc + 1;
      high = std::max(high, loc);
    }
    int capacity = static_cast<int>(table.size());
    while (lowzero < capacity && check[lowzero] != -1) ++lowzero;
    return j;
  }
}

static void pack_table() {
  base.assign(nvectors, 0);
  table.assign(INITIAL_TABLE_SIZE, 0);
  check.assign(INITIAL_TABLE_SIZE, -1);
  next_free.resize(INITIAL_TABLE_SIZE + 1);
  for (int i = 0; i <= INITIAL_TABLE_SIZE; ++i) next_free[i] = i;
  used_bases.clear();
  run_vectors.clear();
  lowzero = 0;
  high = 0;
  for (std::size_t i = 0; i < order.size(); ++i) {
    int state = matching_vector(static_cast<int>(i));
    int place = state < 0 ? pack_vector(static_cast<int>(i)) : base[state];
    used_bases.insert(place);
    base[order[i]] = place;
  }
  froms.clear();
  tos.clear();
  run_vectors.clear();
}

static void output_base() {
  output_16bit_table("yysindex", base.data(), nstates);
  output_16bit_table("yyrindex", base.data() + nstates, nstates);
  output_16bit_table("yygindex", base.data() + 2 * nstates, nvectors - 2 * nstates - 1);
}

static void output_table() {
  fprintf(code(), "let YYTABLESIZE = %d;;\n", high);
  ++outline;
  output_16bit_table("yytable", table.data(), high + 1);
  output_16bit_table("yycheck", check.data(), high + 1);
}

static void output_actions() {
  nvectors = 2 * nstates + nvars;
  froms.assign(nvectors, {});
  tos.assign(nvectors, {});
  tally.assign(nvectors, 0);
  width.assign(nvectors, 0);
  token_actions();
  goto_actions();
  sort_actions();
  pack_table();
  output_base();
  output_table();
}

// The action array: element 0 fails, element r is the action of rule r.
static void output_semantic_actions() {
  if (sflag) {
    fprintf(code(), "let yyact = make_vect %d (fun () -> (failwith \"parser\" : obj));;\n",
            nrules - 2);
    ++outline;
    copy_file(action_file);
  } else {
    fprintf(code(), "let yyact = [|\n  (fun () -> failwith \"parser\")\n");
    outline += 2;
    copy_file(action_file);
    fprintf(code(), "|];;\n");
    ++outline;
  }
}

// The third section of the grammar file, if any, preceded by a comment naming its
// first line in the grammar file.
static void output_trailing_text() {
  if (line == nullptr) return;
  FILE *in = input_file;
  int c, last;
  if (*cptr == '\n') {
    ++lineno;
    c = saw_eof ? EOF : getc(in);
    if (c == EOF) return;
    fprintf(code(), "(* Line %d, file %s *)\n", lineno, input_file_name.c_str());
    ++outline;
    putc(c, code());
    if (c == '\n') ++outline;
    last = c;
  } else {
    fprintf(code(), "(* Line %d, file %s *)\n", lineno, input_file_name.c_str());
    ++outline;
    for (; *cptr != '\n'; ++cptr) putc(*cptr, code());
    putc('\n', code());
    ++outline;
    last = '\n';
  }
  while (!saw_eof && (c = getc(in)) != EOF) {
    putc(c, code());
    if (c == '\n') ++outline;
    last = c;
  }
  if (last != '\n') {
    putc('\n', code());
    ++outline;
  }
  output_module_line_comment();
}

void output() {
  free_lr0_states();
  shift_table.clear();
  reduction_table.clear();
  outline += write_section(code(), header);
  output_stored_text();
  output_transl();
  output_rule_data();
  output_yydefred();
  output_actions();
  free_parser();
  output_semantic_actions();
  outline += write_section(code(), define_tables);
  copy_file(entry_file);
  output_trailing_text();
}
