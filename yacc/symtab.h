// The symbol table of the grammar reader.
//
// One record (bucket) per distinct symbol name, found through SYMBOL_TABLE_SIZE hash
// chains and also linked in creation order from first_symbol to last_symbol. The
// creation order decides token and nonterminal indices later, so it is part of the
// output. The table always starts with the token `error`.
#pragma once

#include <string>

struct bucket {
  bucket *link = nullptr;          // next record in the same hash chain
  bucket *next = nullptr;          // next record in creation order
  std::string name;                // the symbol's name (a literal in canonical form)
  const std::string *tag = nullptr; // its type, shared through the tag table, or none
  int value = -1;                  // token number; -1 (UNDEFINED) while unknown
  int index = 0;                   // symbol index, set when the symbols are packed
  int prec = 0;                    // precedence level, 0 for none
  char symbol_class = 0;           // UNKNOWN, TERM or NONTERM
  char assoc = 0;                  // TOKEN (none), LEFT, RIGHT or NONASSOC
  int entry = 0;                   // entry-point number 1 .. 255, 0 if not an entry point
  bool true_token = false;         // declared by %token: a constructor of the token type
};

extern bucket *first_symbol;
extern bucket *last_symbol;

// Empties the table and enters `error`.
void create_symbol_table();
// The record named `name`, created (at the end of its chain and of the creation
// order) if it does not exist.
bucket *lookup(const std::string &name);
// A record appended to the creation order but not entered in the hash table (the
// names of mid-rule actions).
bucket *make_bucket(const std::string &name);
// Forgets the hash chains; the records stay reachable in creation order.
void free_symbol_table();
// Releases every record.
void free_symbols();
