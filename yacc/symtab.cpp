// Symbol records and their hash table.
#include "symtab.h"

#include <deque>
#include <vector>

#include "defs.h"

bucket *first_symbol = nullptr;
bucket *last_symbol = nullptr;

static std::vector<bucket *> symbol_table; // SYMBOL_TABLE_SIZE chains
static std::deque<bucket> symbol_records;  // storage; a deque keeps addresses stable

// h starts as the first character and becomes (31 h + c) mod 1024 for each further
// character c, characters taken as signed bytes.
static int hash(const std::string &name) {
  int k = static_cast<signed char>(name[0]) & (SYMBOL_TABLE_SIZE - 1);
  for (std::size_t i = 1; i < name.size(); ++i)
    k = (31 * k + static_cast<signed char>(name[i])) & (SYMBOL_TABLE_SIZE - 1);
  return k;
}

bucket *make_bucket(const std::string &name) {
  bucket &bp = symbol_records.emplace_back();
  bp.name = name;
  if (last_symbol)
    last_symbol->next = &bp;
  else
    first_symbol = &bp;
  last_symbol = &bp;
  return &bp;
}

bucket *lookup(const std::string &name) {
  bucket **bpp = &symbol_table[hash(name)];
  for (bucket *bp = *bpp; bp; bp = bp->link) {
    if (bp->name == name) return bp;
    bpp = &bp->link;
  }
  return *bpp = make_bucket(name);
}

void create_symbol_table() {
  free_symbols();
  symbol_table.assign(SYMBOL_TABLE_SIZE, nullptr);
  bucket *bp = lookup("error");
  bp->index = 1;
  bp->symbol_class = TERM;
}

void free_symbol_table() { symbol_table.clear(); }

void free_symbols() {
  symbol_records.clear();
  first_symbol = last_symbol = nullptr;
}
