// The report on the grammar and the automaton.
#include "verbose.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "defs.h"
#include "error.h"
#include "lalr.h"
#include "mkpar.h"
#include "reader.h"

// The printing helpers use this without testing vflag; print_grammar and verbose make that test
// before calling them.
static FILE *report() { return verbose_file.fp; }

static const char *name_of(int symbol) { return symbol_name[symbol].c_str(); }

// Writes " X" for each symbol from ritem position `item` to the end of its rule, and
// returns the position of the rule's end.
static int print_rhs_from(int item) {
  // Symbol indices are never negative, so the first negative entry is the rule's end marker; $end,
  // index 0, is still printed.
  for (; ritem[item] >= 0; ++item) fprintf(report(), " %s", name_of(ritem[item]));
  return item;
}

void print_grammar() {
  if (!vflag) return;
  int spacing = 0;
  // Starts at the accept rule, skipping the two placeholders; subtracting 2 prints it as 0 and
  // rule 3 as 1.
  for (int i = 2; i < nrules; ++i) {
    if (rlhs[i] != rlhs[i - 1]) {
      if (i != 2) putc('\n', report());
      fprintf(report(), "%4d  %s :", i - 2, name_of(rlhs[i]));
      // The name's length plus the blank before the colon, so each following "|" stands under it:
      // a four-letter name gives 5.
      spacing = static_cast<int>(symbol_name[rlhs[i]].size()) + 1;
    } else {
      fprintf(report(), "%4d  %*s|", i - 2, spacing, "");
    }
    print_rhs_from(rrhs[i]);
    putc('\n', report());
  }
}

// Depends on the actions for one symbol being adjacent: the first one not removed by precedence is
// remembered, and each later one suppressed by conflict is reported against it.
static void print_conflicts(int state) {
  int symbol = -1, number = 0;
  char act = 0;
  for (const action &p : parser[state]) {
    // Skipped before the symbol is recorded, so an action removed by precedence is never named as
    // a side of a conflict.
    if (p.suppressed == BY_PRECEDENCE) continue;
    if (p.symbol != symbol) {
      symbol = p.symbol;
      number = p.number;
      act = p.action_code;
    } else if (p.suppressed == BY_CONFLICT) {
      // Accepting takes the place of the shift here, so no target state is printed.
      if (state == final_state && symbol == 0)
        fprintf(report(), "%d: shift/reduce conflict (accept, reduce %d) on $end\n", state,
                p.number - 2);
      else if (act == SHIFT)
        fprintf(report(), "%d: shift/reduce conflict (shift %d, reduce %d) on %s\n", state, number,
                p.number - 2, name_of(symbol));
      else
        fprintf(report(), "%d: reduce/reduce conflict (reduce %d, reduce %d) on %s\n", state,
                number - 2, p.number - 2, name_of(symbol));
    }
  }
}

static void print_core(int state) {
  for (int item : states[state].items) {
    // An item does not name its rule, so the scan runs on to the negated rule number. Item 2
    // stands before $end, and ritem[3] is -2, so this is rule 2, printed as "$accept : %entry% .
    // $end  (0)".
    int end = item;
    while (ritem[end] >= 0) ++end;
    int rule = -ritem[end];
    fprintf(report(), "\t%s : ", name_of(rlhs[rule]));
    for (int sp = rrhs[rule]; sp < item; ++sp) fprintf(report(), "%s ", name_of(ritem[sp]));
    putc('.', report());
    print_rhs_from(item);
    fprintf(report(), "  (%d)\n", rule - 2);
  }
}

// The empty rules the state reduces by, unless removed by precedence.
static void print_nulls(int state) {
  // The set lists a rule once even if it is reduced on several symbols, and in rule order.
  std::set<int> null_rules;
  // An empty rule holds only its end marker, so the next rule starts one position later;
  // rrhs[nrules] makes this test work for the last rule too.
  for (const action &p : parser[state])
    if (p.action_code == REDUCE && p.suppressed != BY_PRECEDENCE && rrhs[p.number] + 1 == rrhs[p.number + 1])
      null_rules.insert(p.number);
  for (int rule : null_rules) fprintf(report(), "\t%s : .  (%d)\n", name_of(rlhs[rule]), rule - 2);
  putc('\n', report());
}

static void print_shifts(const std::vector<action> &actions) {
  bool any = std::any_of(actions.begin(), actions.end(), [](const action &p) {
    return p.action_code == SHIFT && p.suppressed != BY_PRECEDENCE;
  });
  if (!any) return;
  for (const action &p : actions)
    if (p.action_code == SHIFT && p.suppressed == IN_FORCE)
      fprintf(report(), "\t%s  shift %d\n", name_of(p.symbol), p.number);
}

// Reductions that differ from the default are listed by symbol, then the default once as "."; a
// default_rule of 0 means there is none. The "error" line appears only when no reduction is left
// after precedence, and one suppressed by conflict still counts as left.
static void print_reductions(const std::vector<action> &actions, int default_rule) {
  bool any = std::any_of(actions.begin(), actions.end(), [](const action &p) {
    return p.action_code == REDUCE && p.suppressed != BY_PRECEDENCE;
  });
  if (!any) {
    fprintf(report(), "\t.  error\n");
    return;
  }
  for (const action &p : actions)
    if (p.action_code == REDUCE && p.number != default_rule && p.suppressed == IN_FORCE)
      fprintf(report(), "\t%s  reduce %d\n", name_of(p.symbol), p.number - 2);
  if (default_rule > 0) fprintf(report(), "\t.  reduce %d\n", default_rule - 2);
}

static void print_gotos(int state) {
  const shifts *sp = shift_table[state];
  // Testing only the last target relies on the shift list having its nonterminal transitions after
  // those on tokens: if the last is on a token, there are no gotos.
  if (!sp || accessing_symbol[sp->shift.back()] < start_symbol) return;
  putc('\n', report());
  for (int target : sp->shift)
    if (accessing_symbol[target] >= start_symbol)
      fprintf(report(), "\t%s  goto %d\n", name_of(accessing_symbol[target]), target);
}

static void print_actions(int state) {
  if (state == final_state) fprintf(report(), "\t$end  accept\n");
  // With no parser actions even the ". error" line is left out, but gotos are still printed.
  if (!parser[state].empty()) {
    print_shifts(parser[state]);
    print_reductions(parser[state], defred[state]);
  }
  print_gotos(state);
}

static void print_state(int state) {
  if (state) fprintf(report(), "\n\n");
  // Conflicts are printed above the state's own heading, which is why each of their lines carries
  // the state number.
  if (SRconflicts[state] || RRconflicts[state]) print_conflicts(state);
  fprintf(report(), "state %d\n", state);
  print_core(state);
  print_nulls(state);
  print_actions(state);
}

static void log_unused() {
  fprintf(report(), "\n\nRules never reduced:\n");
  // Starts at the grammar's first rule, so the accept rule is never reported as unused.
  for (int i = 3; i < nrules; ++i) {
    if (rules_used[i]) continue;
    fprintf(report(), "\t%s :", name_of(rlhs[i]));
    print_rhs_from(rrhs[i]);
    fprintf(report(), "  (%d)\n", i - 2);
  }
}

static void log_conflicts() {
  fprintf(report(), "\n\n");
  for (int i = 0; i < nstates; ++i) {
    if (!SRconflicts[i] && !RRconflicts[i]) continue;
    fprintf(report(), "State %d contains ", i);
    print_conflict_counts(report(), SRconflicts[i], RRconflicts[i]);
    fprintf(report(), ".\n");
  }
}

// Continues the report begun by print_grammar, after a form feed. The tables of actions, default
// reductions and conflict counts must be complete by now, since everything here only reads them.
void verbose() {
  if (!vflag) return;
  fprintf(report(), "\f\n");
  for (int i = 0; i < nstates; ++i) print_state(i);
  if (nunused) log_unused();
  if (SRtotal || RRtotal) log_conflicts();
  // The terminals include $end and error, the nonterminals $accept and %entry%.
  fprintf(report(), "\n\n%d terminals, %d nonterminals\n", ntokens, nvars);
  // Subtracting 2 drops the placeholders but keeps the accept rule: nrules of 5 prints 3.
  fprintf(report(), "%d grammar rules, %d states\n", nrules - 2, nstates);
}
