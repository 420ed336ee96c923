// Construction of the canonical LR(0) collection.
#include "lr0.h"

#include <algorithm>

#include "closure.h"
#include "defs.h"
#include "error.h"
#include "reader.h"

int nstates;
std::vector<core> states;
std::vector<shifts> shift_list;
std::vector<reductions> reduction_list;
std::vector<char> nullable;

static std::vector<int> derives_start; // per nonterminal: where its list begins in derives
static std::vector<int> derives;       // all lists, each ended by -1

// Per symbol, the kernel being built for the transition on it; shift_symbol lists
// the symbols with a kernel under construction, in order of first occurrence.
static std::vector<std::vector<int>> kernel;
static std::vector<int> shift_symbol;
// Per item, the first state whose first kernel item it is (chained through link).
static std::vector<int> state_set;

const int *derives_of(int symbol) { return derives.data() + derives_start[symbol - start_symbol]; }

static void set_derives() {
  std::vector<std::vector<int>> rules_of(nvars);
  for (int r = 0; r < nrules; ++r)
    if (rlhs[r] >= start_symbol) rules_of[rlhs[r] - start_symbol].push_back(r);
  derives.clear();
  derives_start.assign(nvars, 0);
  for (int i = 0; i < nvars; ++i) {
    derives_start[i] = static_cast<int>(derives.size());
    derives.insert(derives.end(), rules_of[i].begin(), rules_of[i].end());
    derives.push_back(-1);
  }
}

// Scans the rules in ritem order until a scan marks no new nullable left-hand side.
static void set_nullable() {
  nullable.assign(nsyms, 0);
  for (bool changed = true; changed;) {
    changed = false;
    for (int i = 1; i < nitems; ++i) {
      bool empty = true;
      int j;
      for (; (j = ritem[i]) >= 0; ++i)
        if (!nullable[j]) empty = false;
      if (empty && !nullable[rlhs[-j]]) {
        nullable[rlhs[-j]] = 1;
        changed = true;
      }
    }
  }
}

static int new_state(int symbol) {
  if (nstates >= MAXSTATES) fatal("too many states");
  core &p = states.emplace_back();
  p.number = nstates++;
  p.accessing_symbol = symbol;
  p.items = kernel[symbol];
  return p.number;
}

// The state whose kernel is the one built for `symbol`, created if new.
static int get_state(int symbol) {
  const std::vector<int> &k = kernel[symbol];
  int key = k[0];
  int sp = state_set[key];
  if (sp < 0) return state_set[key] = new_state(symbol);
  for (;;) {
    if (states[sp].items == k) return sp;
    if (states[sp].link < 0) {
      int n = new_state(symbol);
      states[sp].link = n;
      return n;
    }
    sp = states[sp].link;
  }
}

// Records the rules completed in the current closure, in closure order.
static void save_reductions(int state) {
  reductions red{state, {}};
  for (int item : itemset)
    if (ritem[item] < 0) red.rules.push_back(-ritem[item]);
  if (!red.rules.empty()) reduction_list.push_back(std::move(red));
}

// Builds, for every symbol after a dot in the closure (never $end), the kernel of the
// transition on it.
static void new_itemsets() {
  for (int symbol : shift_symbol) kernel[symbol].clear();
  shift_symbol.clear();
  for (int item : itemset) {
    int symbol = ritem[item];
    if (symbol > 0) {
      if (kernel[symbol].empty()) shift_symbol.push_back(symbol);
      kernel[symbol].push_back(item + 1);
    }
  }
}

// Finds or creates the successors in increasing symbol order and records the shifts.
static void append_states(int state) {
  std::sort(shift_symbol.begin(), shift_symbol.end());
  shifts sh{state, {}};
  for (int symbol : shift_symbol) sh.shift.push_back(get_state(symbol));
  if (!sh.shift.empty()) shift_list.push_back(std::move(sh));
}

// State 0: the first item of each rule of $accept.
static void initialize_states() {
  states.clear();
  shift_list.clear();
  reduction_list.clear();
  core &p = states.emplace_back();
  for (const int *rp = derives_of(start_symbol); *rp >= 0; ++rp) p.items.push_back(rrhs[*rp]);
  nstates = 1;
}

static void generate_states() {
  kernel.assign(nsyms, {});
  shift_symbol.clear();
  state_set.assign(nitems, -1);
  set_first_derives();
  initialize_states();
  for (int state = 0; state < nstates; ++state) {
    std::vector<int> nucleus = states[state].items;
    closure(nucleus.data(), static_cast<int>(nucleus.size()));
    save_reductions(state);
    new_itemsets();
    append_states(state);
  }
  finalize_closure();
  kernel.clear();
  state_set.clear();
}

void lr0() {
  set_derives();
  set_nullable();
  generate_states();
}

void free_lr0_states() {
  states.clear();
  states.shrink_to_fit();
  shift_list.clear();
  reduction_list.clear();
}
