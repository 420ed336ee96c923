// Compiled interfaces (.zi): the one writer and the one reader, the check
// of an implementation against its interface, and the interface printed in
// the language's syntax (-i).
//
// Format (integers are 32-bit little-endian, strings a length then bytes):
//   magic "VKZI", format version
//   module name, source file name
//   the module's type constructors: count, then each: name, kind
//     (0 abstract, 1 variant, 2 record, 3 abbreviation), parameter count,
//     the parameters' names (as written, for printing)
//   the count of items, then the items in definition order, each a kind
//   byte:
//     0 value:     name, line, kind (0 global, 1 primitive), primitive name,
//                  arity, type
//     1 types:     line, count, then each: index of its constructor (above), and
//                  its body: variant: constructors (name, argument count,
//                  argument types); record: labels (name, mutable byte,
//                  type); abbreviation: the type; abstract: nothing
//     2 exception: name, line, argument count, argument types
//   a type is a tag byte: 0 variable (its number within the item, counted
//   from 0 in order of first appearance; a type definition's parameters
//   are 0..n-1), 1 arrow (two types), 2 tuple (count, types), 3 a type
//   constructor of this module (its index, argument count, types), 4 one
//   of another module or predefined (module, "" when predefined; name;
//   argument count; types).
// Every variable of a compiled interface is generic.
#ifndef VESK_COMPILER_INTERFACE_H
#define VESK_COMPILER_INTERFACE_H

#include <memory>
#include <string>

#include "env.h"

namespace vesk {

constexpr uint32_t interface_version = 2;

// The bytes of the compiled interface of `sig`.
std::string encode_interface(const Signature &sig);

// The digest of a compiled interface's bytes, never 0. Objects record the
// digests of the interfaces they were compiled with, so that the linker
// refuses a unit compiled against an interface that has changed since.
uint64_t interface_digest(const std::string &bytes);

// Reads the compiled interface at `path`, which must be module `module`'s;
// the signature's digest is that of the file's bytes. Types of other
// modules are found through `env`. A file that is not a
// compiled interface, of another version, truncated or corrupted is one
// error naming it.
std::unique_ptr<Signature> read_interface(Env &env, const std::string &path,
                                          const std::string &module);
// The same from the file's bytes; `path` names the file in messages.
std::unique_ptr<Signature> decode_interface(Env &env, const std::string &path,
                                            const std::string &module, const std::string &bytes);

// Whether the file at `path` starts as a compiled interface of this
// compiler's format (magic number and version); nothing is printed.
bool interface_current(const std::string &path);

// Checks the implementation just typed (env.own) against its interface:
// every abstract type defined, every declared value defined with a type at
// least as general. Fixes the weak variables of the declared values. Each
// mismatch is an error at the definition in the .ml (at its end for what it
// lacks), naming the declaration's line; all are printed, in the order of
// the .ml, then CompileError is thrown.
void match_interface(Env &env, const Signature &interface, const SourceFile &implementation);

// The values of an implementation without interface must have no weak
// variable: an error at the first that has one.
void check_no_weak_values(Env &env);

// The signature in the language's syntax, one phrase per item, for -i.
// Only the last definition of a value name is printed.
std::string print_signature(Env &env, const Signature &sig);

} // namespace vesk

#endif
