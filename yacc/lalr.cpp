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

// Per state: the numbers of the gotos from it, in increasing order of their symbol.
// A state has few gotos, so that looking one up stays cheap however many states have
// a goto on the same nonterminal.
static std::vector<std::vector<int>> state_gotos;

static void set_state_gotos() {
  state_gotos.assign(nstates, {});
  for (int g = 0; g < ngotos; ++g) state_gotos[from_state[g]].push_back(g);
}

// The goto on `symbol` from `state`, by bisection among the state's gotos.
static int map_goto(int state, int symbol) {
  const std::vector<int> &gotos = state_gotos[state];
  auto it = std::lower_bound(gotos.begin(), gotos.end(), symbol, [](int g, int s) {
    return accessing_symbol[to_state[g]] < s;
  });
  if (it == gotos.end() || accessing_symbol[to_state[*it]] != symbol)
    fatal("internal error: goto not found");
  return *it;
}

// Per goto, after a digraph traversal: the vertex whose set it shares, the root of
// its strongly connected component (itself when it was not reached). Two gotos with
// the same representative have the same set, so a union takes it once.
static std::vector<int> representative;

// Digraph traversal (strongly connected components by depth-first search, done with
// an explicit stack so that long relation chains cannot overflow the call stack): each
// vertex's set becomes the union of the sets it reaches, shared over each component.
//
// A vertex takes the sets of the finished components it reaches, each component once
// (merged_into stamps a representative with the last vertex that took it). An edge
// inside the component under construction unions nothing: the component's root unions
// its members' sets when it completes and gives the result to all of them. So the set
// work is one union per (vertex, component reached) and per member, not per edge,
// which keeps a nonterminal with thousands of alternatives quadratic.
static void digraph(const std::vector<std::vector<int>> &R) {
  const int infinity = ngotos + 2;
  std::vector<int> INDEX(ngotos, 0);
  std::vector<int> VERTICES; // the components under construction
  std::vector<int> merged_into(ngotos, -1);
  representative.resize(ngotos);
  for (int v = 0; v < ngotos; ++v) representative[v] = v;
  struct frame { int vertex; std::size_t next_edge; int height; };
  std::vector<frame> path;

  auto visit = [&](int x) {
    VERTICES.push_back(x);
    int height = static_cast<int>(VERTICES.size());
    INDEX[x] = height;
    path.push_back({x, 0, height});
  };
  // x reaches y: x's component is at most y's, and a finished y gives its set.
  auto take = [&](int x, int y) {
    INDEX[x] = std::min(INDEX[x], INDEX[y]);
    if (INDEX[y] != infinity) return;
    int r = representative[y];
    if (merged_into[r] == x) return;
    merged_into[r] = x;
    or_into(F_row(x), F_row(r), tokensetsize);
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
          visit(y); // y is taken into x when y's frame ends
          continue;
        }
        ++fr.next_edge;
        take(x, y);
        continue;
      }
      if (INDEX[x] == fr.height) {
        std::size_t first = static_cast<std::size_t>(fr.height) - 1;
        for (std::size_t k = first + 1; k < VERTICES.size(); ++k)
          or_into(F_row(x), F_row(VERTICES[k]), tokensetsize);
        for (std::size_t k = first; k < VERTICES.size(); ++k) {
          int j = VERTICES[k];
          INDEX[j] = infinity;
          representative[j] = x;
          if (j != x) std::copy(F_row(x), F_row(x) + tokensetsize, F_row(j));
        }
        VERTICES.resize(first);
      }
      path.pop_back();
      if (!path.empty()) { // finish the edge parent -> x
        frame &parent = path.back();
        ++parent.next_edge;
        take(parent.vertex, x);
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

// Per token: its shifts as (source state, target state), by increasing source state.
// build_relations follows one rule from every state in turn, so that a lookup keeps
// to one short array.
static std::vector<std::vector<std::pair<int, int>>> token_shifts;

static void set_token_shifts() {
  token_shifts.assign(ntokens, {});
  for (const shifts &sp : shift_list) // in state order
    for (int target : sp.shift) {
      int symbol = accessing_symbol[target];
      if (symbol >= start_symbol) break;
      token_shifts[symbol].push_back({sp.number, target});
    }
}

// The state that `state` shifts to on the token `symbol`, by bisection. A linear scan
// of the state's shift record here made wide grammars (a nonterminal with thousands of
// alternatives) cubic.
static int shift_target(int state, int symbol) {
  const std::vector<std::pair<int, int>> &moves = token_shifts[symbol];
  auto it = std::lower_bound(moves.begin(), moves.end(), state,
                             [](const std::pair<int, int> &m, int s) { return m.first < s; });
  if (it == moves.end() || it->first != state) fatal("internal error: shift not found");
  return it->second;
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
  set_token_shifts();
  std::vector<int> step_goto(maxrhs + 1); // the goto taken on the k-th symbol, k from 1
  // Rule by rule, then goto by goto: the paths of one rule from every state end in
  // the same few states, so the relations grow in few places at a time.
  for (int symbol1 = start_symbol; symbol1 < nsyms; ++symbol1)
    for (const int *rulep = derives_of(symbol1); *rulep >= 0; ++rulep)
      for (int i = goto_begin(symbol1); i < goto_end(symbol1); ++i) {
        int length = 0;
        int stateno = from_state[i];
        const int *rp = ritem.data() + rrhs[*rulep];
        for (; *rp >= 0; ++rp) {
          ++length;
          if (*rp >= start_symbol) {
            step_goto[length] = map_goto(stateno, *rp);
            stateno = to_state[step_goto[length]];
          } else {
            stateno = shift_target(stateno, *rp);
          }
        }
        add_lookback_edge(stateno, *rulep, i);
        for (;;) {
          --rp;
          if (*rp < start_symbol) break;
          includes[step_goto[length]].push_back(i);
          --length;
          if (!nullable[*rp] || length == 0) break;
        }
      }
}

// LA[slot] is the union of the follow sets of the gotos it looks back at: each
// component's shared set once.
static void compute_lookaheads() {
  std::vector<std::size_t> taken_by(ngotos, lookback.size());
  for (std::size_t slot = 0; slot < lookback.size(); ++slot)
    for (int gotono : lookback[slot]) {
      int r = representative[gotono];
      if (taken_by[r] == slot) continue;
      taken_by[r] = slot;
      or_into(LA.data() + slot * tokensetsize, F_row(r), tokensetsize);
    }
}

void lalr() {
  set_state_tables();
  set_maxrhs();
  initialize_LA();
  set_goto_map();
  set_state_gotos();
  initialize_F();
  build_relations();
  digraph(includes); // compute_FOLLOWS: F becomes the follow sets
  compute_lookaheads();
  F.clear();
  lookback.clear();
  includes.clear();
  representative.clear();
  state_gotos.clear();
  token_shifts.clear();
}
