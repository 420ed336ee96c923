// The module environment: what each module exports (its Signature), where
// compiled interfaces are found, and which names a file sees.
//
// A name `m__x` denotes x of module m's signature (the current module's own
// definitions when m is the file's module). An unqualified name is looked up
// in the file's own definitions first, then in the opened modules from the
// latest open to the earliest, so that the file's definitions shadow every
// open, even one that comes after them. Values, constructors (exceptions
// included), types and labels are four separate name spaces; a later
// definition of a name replaces the earlier one in its name space (a label
// belongs to the last type that declared it).
#ifndef VESK_COMPILER_ENV_H
#define VESK_COMPILER_ENV_H

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "types.h"

namespace vesk {

// What a module defines, in the order of its definitions.
struct Signature {
  struct Item {
    enum class Kind { Value, Types, Exception };
    Kind kind;
    ValueDesc *value = nullptr;
    std::vector<TypeDecl *> types; // one phrase of (mutually recursive) definitions
    ConstructorDesc *exception = nullptr;
    int line = 0; // in `source`
  };
  std::string module;
  std::string source; // the file the definitions come from, for messages
  uint64_t digest = 0; // of the compiled interface it was read from; 0: not read from one
  std::vector<Item> items;
  std::unordered_map<std::string, ValueDesc *> values;
  std::unordered_map<std::string, ConstructorDesc *> constructors;
  std::unordered_map<std::string, TypeDecl *> types;
  std::unordered_map<std::string, LabelDesc *> labels;

  void add_value(ValueDesc *value, int line);
  void add_types(const std::vector<TypeDecl *> &types, int line);
  void add_exception(ConstructorDesc *exception, int line);
  // Makes the names of a type visible without recording an item (the types
  // of a .mli seen from its .ml).
  void bind_type(TypeDecl *decl);
  // The line of the item that defines `name` of the given kind, or 0.
  int line_of(Item::Kind kind, const std::string &name) const;
};

// Directories searched for `m.zi`: the current directory, the -I
// directories in order, then the library directory.
struct SearchPath {
  std::vector<std::string> includes;
  std::string stdlib;
  // The directories in search order.
  std::vector<std::string> directories() const;
};

class Env {
public:
  Env(Arena &arena, const SearchPath &path, std::string module, bool warn_shadowed_opens);

  Arena &arena;
  const std::string module; // the file's module
  Signature own;            // the file's definitions
  // The abstract types of the file's interface, when it is an
  // implementation: each becomes an abbreviation of the implementation's
  // definition as soon as the implementation defines it, so that the
  // interface's externals and the implementation's values meet.
  std::vector<TypeDecl *> interface_abstract;

  // The signature of module `name` (the file's own for its module); loads
  // `name.zi` the first time. An error at `where` when it cannot be found.
  // A compiled interface that names the file's module refers to the
  // compiled one (`compiled`): the file's own definitions are not that yet.
  const Signature &signature(const std::string &name, Location where, bool compiled = false);
  // The file `name.zi` found on the search path, or "".
  std::string locate(const std::string &name) const;
  // The signature of `name` if it is loaded already, else null.
  const Signature *find(const std::string &name);

  void open(const std::string &name, Location where);
  void close(const std::string &name);

  // Lookups: null when the name is unknown. A qualified name whose module
  // cannot be found is an error.
  ValueDesc *value(const Name &name);
  ConstructorDesc *constructor(const Name &name);
  TypeDecl *type(const Name &name);
  LabelDesc *label(const Name &name);

  // Whether the unqualified name of `decl` denotes it here (for printing).
  bool type_visible(const TypeDecl *decl);
  // A printer that qualifies type names only where needed.
  TypePrinter printer(bool mark_weak = false, bool keep_names = false);

private:
  template <class T>
  T *lookup(const Name &name, std::unordered_map<std::string, T *> Signature::*space);
  const SearchPath &path_;
  bool warn_shadowed_opens_;
  std::map<std::string, std::unique_ptr<Signature>> loaded_;
  std::vector<std::string> loading_; // modules being read, to refuse a cycle
  std::vector<const Signature *> opens_;
};

// Opens the standard modules that every file starts with, in their order.
// One whose compiled interface is missing or of another format is skipped:
// the library's own modules are compiled, in their order, before the ones
// that open them, also when the library is being rebuilt. Returns the
// skipped ones, for the hint of an unknown name.
std::vector<std::string> open_standard_modules(Env &env);

} // namespace vesk

#endif
