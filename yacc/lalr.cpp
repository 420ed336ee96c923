// LALR(1) lookaheads: direct reads, the reads relation, includes and lookback, and
// the digraph traversal that unions token sets over strongly connected components.
#include "lalr.h"

#include <algorithm>

#include "error.h"
#include "reader.h"

int tokensetsize;
std::vector<int> accessing_symbol;
std::vector<const shifts *> shift_table;
std::vector<const reductions *> reduction_table;
std::vector<int> lookaheads;
std::vector<int> LAruleno;
std::vector<bitword> LA;
int ngotos;
std::vector<int> goto_map;
std::vector<int> from_state;
std::vector<int> to_state;

// F: one token set per goto: the direct reads, then the reads, then the follow sets.
static std::vector<bitword> F;
static std::vector<std::vector<int>> lookback; // per slot: goto numbers
static std::vector<std::vector<int>> includes; // per goto j: the gotos i that j includes
static int maxrhs;

int goto_begin(int symbol) { return goto_map[symbol - ntokens]; }
int goto_end(int symbol) { return goto_map[symbol - ntokens + 1]; }

static bitword *F_row(int gotono) { return F.data() + static_cast<std::size_t>(gotono) * tokensetsize; }

static void set_state_tables() {
  accessing_symbol.assign(nstates, 0);
  for (const core &sp : states) accessing_symbol[sp.number] = sp.accessing_symbol;
  shift_table.assign(nstates, nullptr);
  for (const shifts &sp : shift_list) shift_table[sp.number] = &sp;
  reduction_table.assign(nstates, nullptr);
  for (const reductions &rp : reduction_list) reduction_table[rp.number] = &rp;
}

static void set_maxrhs() {
  maxrhs = 0;
  int length = 0;
  for (int i = 0; i < nitems; ++i) {
    if (ritem[i] >= 0) {
      ++length;
    } else {
      maxrhs = std::max(maxrhs, length);
      length = 0;
    }
  }
}

static void initialize_LA() {
  tokensetsize = words_for(ntokens);
  lookaheads.assign(nstates + 1, 0);
  int k = 0;
  for (int i = 0; i < nstates; ++i) {
    lookaheads[i] = k;
    if (reduction_table[i]) k += static_cast<int>(reduction_table[i]->rules.size());
  }
  lookaheads[nstates] = k;
  LA.assign(static_cast<std::size_t>(k) * tokensetsize, 0);
  LAruleno.assign(k, 0);
  lookback.assign(k, {});
  k = 0;
  for (int i = 0; i < nstates; ++i)
    if (reduction_table[i])
      for (int rule : reduction_table[i]->rules) LAruleno[k++] = rule;
}

// A state's transitions on nonterminals are the tail of its shift record.
template <typename Visit> static void for_each_goto(Visit visit) {
  for (const shifts &sp : shift_list)
    for (auto it = sp.shift.rbegin(); it != sp.shift.rend(); ++it) {
      int symbol = accessing_symbol[*it];
      if (symbol < start_symbol) break;
      visit(sp.number, *it, symbol);
    }
}

static void set_goto_map() {
  goto_map.assign(nvars + 1, 0);
  ngotos = 0;
  for_each_goto([](int, int, int symbol) {
    if (ngotos == MAXGOTOS) fatal("too many gotos");
    ++ngotos;
    ++goto_map[symbol - ntokens];
  });
  std::vector<int> temp_map(nvars + 1);
  int k = 0;
  for (int i = 0; i < nvars; ++i) {
    temp_map[i] = k;
    k += goto_map[i];
  }
  for (int i = 0; i < nvars; ++i) goto_map[i] = temp_map[i];
  goto_map[nvars] = ngotos;
  from_state.assign(ngotos, 0);
  to_state.assign(ngotos, 0);
  // Shift records are in state order, so each nonterminal's gotos come out by
  // increasing source state.
  for_each_goto([&](int state1, int state2, int symbol) {
    int g = temp_map[symbol - ntokens]++;
    from_state[g] = state1;
    to_state[g] = state2;
  });
}

// The goto on `symbol` from `state`, by bisection among the gotos on symbol.
static int map_goto(int state, int symbol) {
  int low = goto_begin(symbol);
  int high = goto_end(symbol) - 1;
  while (low <= high) {
    int middle = (low + high) / 2;
    int s = from_state[middle];
    if (s == state) return middle;
    if (s < state)
      low = middle + 1;
    else
      high = middle - 1;
  }
  fatal("internal error: goto not found");
}

// Digraph traversal (strongly connected components by depth-first search, done with
// an explicit stack so that long relation chains cannot overflow the call stack): each
// vertex's set becomes the union of the sets it reaches, shared over each component.
static void digraph(const std::vector<std::vector<int>> &R) {
  const int infinity = ngotos + 2;
  std::vector<int> INDEX(ngotos, 0);
  std::vector<int> VERTICES; // the components under construction
  struct frame { int vertex; std::size_t next_edge; int height; };
  std::vector<frame> path;

  auto visit = [&](int x) {
    VERTICES.push_back(x);
    int height = static_cast<int>(VERTICES.size());
    INDEX[x] = height;
    path.push_back({x, 0, height});
  };

  for (int start = 0; start < ngotos; ++start) {
    if (INDEX[start] != 0 || R[start].empty()) continue;
    visit(start);
    while (!path.empty()) {
      frame &fr = path.back();
      int x = fr.vertex;
      if (fr.next_edge < R[x].size()) {
        int y = R[x][fr.next_edge];
        if (INDEX[y] == 0) {
          visit(y); // y's result is merged into x when y's frame ends
          continue;
        }
        ++fr.next_edge;
        INDEX[x] = std::min(INDEX[x], INDEX[y]);
        or_into(F_row(x), F_row(y), tokensetsize);
        continue;
      }
      if (INDEX[x] == fr.height) {
        for (;;) {
          int j = VERTICES.back();
          VERTICES.pop_back();
          INDEX[j] = infinity;
          if (j == x) break;
          std::copy(F_row(x), F_row(x) + tokensetsize, F_row(j));
        }
      }
      path.pop_back();
      if (!path.empty()) { // finish the edge parent -> x
        frame &parent = path.back();
        ++parent.next_edge;
        INDEX[parent.vertex] = std::min(INDEX[parent.vertex], INDEX[x]);
        or_into(F_row(parent.vertex), F_row(x), tokensetsize);
      }
    }
  }
}

// F[i] for goto i into state q: the tokens q shifts; goto i reads the gotos from q on
// nullable nonterminals. $end is read after the goto on %entry% from state 0 (goto 0).
static void initialize_F() {
  F.assign(static_cast<std::size_t>(ngotos) * tokensetsize, 0);
  std::vector<std::vector<int>> reads(ngotos);
  for (int i = 0; i < ngotos; ++i) {
    int stateno = to_state[i];
    const shifts *sp = shift_table[stateno];
    if (!sp) continue;
    std::size_t j = 0;
    for (; j < sp->shift.size(); ++j) {
      int symbol = accessing_symbol[sp->shift[j]];
      if (symbol >= start_symbol) break;
      set_bit(F_row(i), symbol);
    }
    for (; j < sp->shift.size(); ++j) {
      int symbol = accessing_symbol[sp->shift[j]];
      if (nullable[symbol]) reads[i].push_back(map_goto(stateno, symbol));
    }
  }
  set_bit(F_row(0), 0);
  digraph(reads);
}

static void add_lookback_edge(int stateno, int ruleno, int gotono) {
  for (int i = lookaheads[stateno]; i < lookaheads[stateno + 1]; ++i) {
    if (LAruleno[i] == ruleno) {
      lookback[i].push_back(gotono);
      return;
    }
  }
  fatal("internal error: lookback slot not found");
}

// For goto i from p on A and each rule A -> X1..Xn: the path from p over X1..Xn ends
// in the state whose slot for the rule looks back at i; walking back from Xn over
// nonterminals (on while they are nullable), the goto j on Xk includes i, so that
// Follow(j) contains Follow(i): includes[j] lists those i, the direction in which the
// traversal unions the sets.
static void build_relations() {
  includes.assign(ngotos, {});
  std::vector<int> path(maxrhs + 1);
  for (int i = 0; i < ngotos; ++i) {
    int state1 = from_state[i];
    int symbol1 = accessing_symbol[to_state[i]];
    for (const int *rulep = derives_of(symbol1); *rulep >= 0; ++rulep) {
      int length = 1;
      path[0] = state1;
      int stateno = state1;
      const int *rp = ritem.data() + rrhs[*rulep];
      for (; *rp >= 0; ++rp) {
        const shifts *sp = shift_table[stateno];
        for (int target : sp->shift) {
          stateno = target;
          if (accessing_symbol[stateno] == *rp) break;
        }
        path[length++] = stateno;
      }
      add_lookback_edge(stateno, *rulep, i);
      --length;
      for (;;) {
        --rp;
        if (*rp < start_symbol) break;
        stateno = path[--length];
        includes[map_goto(stateno, *rp)].push_back(i);
        if (!nullable[*rp] || length == 0) break;
      }
    }
  }
}

static void compute_lookaheads() {
  for (std::size_t slot = 0; slot < lookback.size(); ++slot)
    for (int gotono : lookback[slot])
      or_into(LA.data() + slot * tokensetsize, F_row(gotono), tokensetsize);
}

void lalr() {
  set_state_tables();
  set_maxrhs();
  initialize_LA();
  set_goto_map();
  initialize_F();
  build_relations();
  digraph(includes); // compute_FOLLOWS: F becomes the follow sets
  compute_lookaheads();
  F.clear();
  lookback.clear();
  includes.clear();
}
