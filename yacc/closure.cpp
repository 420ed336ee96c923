// Closure of LR(0) kernels from precomputed rule sets.
#include "closure.h"

#include "lr0.h"
#include "reader.h"
#include "warshall.h"

std::vector<int> itemset;

static std::vector<bitword> first_derives; // nvars rows of words_for(nrules) words
static std::vector<bitword> ruleset;       // the rules whose first items enter the closure

// EFF: row A holds B when some rule of A begins with the nonterminal B; closed
// reflexively and transitively, row A is every nonterminal that can start A.
static std::vector<bitword> set_EFF() {
  int rowsize = words_for(nvars);
  std::vector<bitword> EFF(static_cast<std::size_t>(nvars) * rowsize, 0);
  for (int i = start_symbol; i < nsyms; ++i) {
    bitword *row = EFF.data() + (i - start_symbol) * rowsize;
    for (const int *rp = derives_of(i); *rp >= 0; ++rp) {
      int symbol = ritem[rrhs[*rp]];
      if (symbol >= start_symbol) set_bit(row, symbol - start_symbol);
    }
  }
  reflexive_transitive_closure(EFF.data(), nvars);
  return EFF;
}

void set_first_derives() {
  int rulesetsize = words_for(nrules);
  int varsetsize = words_for(nvars);
  std::vector<bitword> EFF = set_EFF();
  first_derives.assign(static_cast<std::size_t>(nvars) * rulesetsize, 0);
  for (int i = 0; i < nvars; ++i) {
    bitword *row = first_derives.data() + i * rulesetsize;
    const bitword *vrow = EFF.data() + i * varsetsize;
    for (int j = 0; j < nvars; ++j)
      if (test_bit(vrow, j))
        for (const int *rp = derives_of(j + start_symbol); *rp >= 0; ++rp) set_bit(row, *rp);
  }
  ruleset.assign(rulesetsize, 0);
  itemset.reserve(nitems);
}

void closure(const int *nucleus, int n) {
  int rulesetsize = words_for(nrules);
  std::fill(ruleset.begin(), ruleset.end(), 0);
  for (int i = 0; i < n; ++i) {
    int symbol = ritem[nucleus[i]];
    if (symbol >= start_symbol)
      or_into(ruleset.data(), first_derives.data() + (symbol - start_symbol) * rulesetsize,
              rulesetsize);
  }

  // Merge the kernel with the rules' first items; both are in increasing item order
  // because rules are numbered in ritem order.
  itemset.clear();
  int csp = 0;
  for (int w = 0; w < rulesetsize; ++w) {
    bitword word = ruleset[w];
    for (int b = 0; word; ++b, word >>= 1) {
      if (!(word & 1)) continue;
      int itemno = rrhs[w * BITS_PER_WORD + b];
      while (csp < n && nucleus[csp] < itemno) itemset.push_back(nucleus[csp++]);
      itemset.push_back(itemno);
      while (csp < n && nucleus[csp] == itemno) ++csp;
    }
  }
  while (csp < n) itemset.push_back(nucleus[csp++]);
}

void finalize_closure() {
  first_derives.clear();
  first_derives.shrink_to_fit();
  ruleset.clear();
  itemset.clear();
}
