// Parse actions and conflict resolution.
#include "mkpar.h"

#include <algorithm>
#include <cstdio>

#include "defs.h"
#include "error.h"
#include "lalr.h"
#include "reader.h"

std::vector<std::vector<action>> parser;
int final_state;
std::vector<int> SRconflicts;
std::vector<int> RRconflicts;
int SRtotal;
int RRtotal;
std::vector<char> rules_used;
int nunused;
std::vector<int> defred;

// Per state: some token's actions were all removed by a non-associative declaration.
// Such a state gets no default reduction, since a default would be taken whatever
// the token and so accept the token that must be a syntax error there.
static std::vector<char> nonassoc_error;

// The shifts on tokens, then a reduction for every token of every slot's lookahead
// set, sorted into list order.
static std::vector<action> parse_actions(int stateno) {
  std::vector<action> actions;
  if (const shifts *sp = shift_table[stateno])
    for (int target : sp->shift) {
      int symbol = accessing_symbol[target];
      if (symbol >= start_symbol) break;
      actions.push_back({symbol, target, symbol_prec[symbol], SHIFT, symbol_assoc[symbol], IN_FORCE});
    }
  for (int slot = lookaheads[stateno]; slot < lookaheads[stateno + 1]; ++slot) {
    int ruleno = LAruleno[slot];
    const bitword *row = LA.data() + static_cast<std::size_t>(slot) * tokensetsize;
    for (int j = 0; j < ntokens; ++j)
      if (test_bit(row, j)) actions.push_back({j, ruleno, rprec[ruleno], REDUCE, rassoc[ruleno], IN_FORCE});
  }
  std::sort(actions.begin(), actions.end(), [](const action &a, const action &b) {
    if (a.symbol != b.symbol) return a.symbol < b.symbol;
    if (a.action_code != b.action_code) return a.action_code < b.action_code;
    return a.number < b.number;
  });
  return actions;
}

static void find_final_state() {
  final_state = 0;
  const shifts *sp = shift_table[0];
  int goal = ritem[1];
  for (int target : sp->shift)
    if (accessing_symbol[target] == goal) final_state = target;
}

// The first action on each token is preferred; every further action on the token is
// compared with it.
static void remove_conflicts() {
  SRtotal = RRtotal = 0;
  SRconflicts.assign(nstates, 0);
  RRconflicts.assign(nstates, 0);
  nonassoc_error.assign(nstates, 0);
  for (int i = 0; i < nstates; ++i) {
    int SRcount = 0, RRcount = 0;
    int symbol = -1;
    action *pref = nullptr;
    for (action &p : parser[i]) {
      if (p.symbol != symbol) {
        pref = &p;
        symbol = p.symbol;
      } else if (i == final_state && symbol == 0) {
        ++SRcount;
        p.suppressed = BY_CONFLICT;
      } else if (pref->action_code == SHIFT) {
        if (pref->prec > 0 && p.prec > 0) {
          if (pref->prec < p.prec) {
            pref->suppressed = BY_PRECEDENCE;
            pref = &p;
          } else if (pref->prec > p.prec) {
            p.suppressed = BY_PRECEDENCE;
          } else if (pref->assoc == LEFT) {
            pref->suppressed = BY_PRECEDENCE;
            pref = &p;
          } else if (pref->assoc == RIGHT) {
            p.suppressed = BY_PRECEDENCE;
          } else {
            pref->suppressed = BY_PRECEDENCE;
            p.suppressed = BY_PRECEDENCE;
            nonassoc_error[i] = 1;
          }
        } else {
          ++SRcount;
          p.suppressed = BY_CONFLICT;
        }
      } else {
        ++RRcount;
        p.suppressed = BY_CONFLICT;
      }
    }
    SRtotal += SRcount;
    RRtotal += RRcount;
    SRconflicts[i] = SRcount;
    RRconflicts[i] = RRcount;
  }
}

static void unused_rules() {
  rules_used.assign(nrules, 0);
  for (const auto &actions : parser)
    for (const action &p : actions)
      if (p.action_code == REDUCE && p.suppressed == IN_FORCE) rules_used[p.number] = 1;
  nunused = 0;
  for (int i = 3; i < nrules; ++i)
    if (!rules_used[i]) ++nunused;
  if (nunused == 1)
    fprintf(stderr, "%s: 1 rule never reduced\n", myname.c_str());
  else if (nunused > 1)
    fprintf(stderr, "%s: %d rules never reduced\n", myname.c_str(), nunused);
}

static void total_conflicts() {
  fprintf(stderr, "%s: ", myname.c_str());
  print_conflict_counts(stderr, SRtotal, RRtotal);
  fprintf(stderr, ".\n");
}

// The rule r when the state has no shift in force, all its reductions in force are by
// r, and one of them is on a token other than error (index 1); else 0.
static int sole_reduction(int stateno) {
  if (nonassoc_error[stateno]) return 0;
  int count = 0;
  int ruleno = 0;
  for (const action &p : parser[stateno]) {
    if (p.suppressed != IN_FORCE) continue;
    if (p.action_code == SHIFT) return 0;
    if (ruleno > 0 && p.number != ruleno) return 0;
    if (p.symbol != 1) ++count;
    ruleno = p.number;
  }
  return count == 0 ? 0 : ruleno;
}

static void defreds() {
  defred.assign(nstates, 0);
  for (int i = 0; i < nstates; ++i) defred[i] = sole_reduction(i);
}

void make_parser() {
  parser.assign(nstates, {});
  for (int i = 0; i < nstates; ++i) parser[i] = parse_actions(i);
  find_final_state();
  remove_conflicts();
  unused_rules();
  if (SRtotal + RRtotal > 0) total_conflicts();
  defreds();
}

void free_parser() { parser.clear(); }

void print_conflict_counts(FILE *f, int SRcount, int RRcount) {
  if (SRcount == 1)
    fprintf(f, "1 shift/reduce conflict");
  else if (SRcount > 1)
    fprintf(f, "%d shift/reduce conflicts", SRcount);
  if (SRcount && RRcount) fprintf(f, ", ");
  if (RRcount == 1)
    fprintf(f, "1 reduce/reduce conflict");
  else if (RRcount > 1)
    fprintf(f, "%d reduce/reduce conflicts", RRcount);
}
