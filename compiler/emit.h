// Emission: an intermediate unit (lambda.h) becomes the code of an object
// unit (object_file.h): bytes, relocations, slots and constants.
//
// The code is first built as a list of instructions over symbolic labels;
// layout then gives each its address and, where a jump or a closure's offset
// cannot reach its target in 16 bits, sends it through a chain of JUMPs
// placed where no code falls through (after an unconditional transfer), or
// behind a JUMP that skips them, so that a module of any size compiles.
//
// Locals follow the machine's numbering: local 0 is the most recent binding,
// and a function's body sees its parameters, then every local in scope where
// its closure was made (the closure holds that whole environment). A
// function's body is placed after the code of the function that makes it;
// the bodies made by a top-level phrase follow that phrase, jumped over.
// A handler's raise of an exception that none of its cases matches is
// placed there too, after the code that jumps to it.
#ifndef VESK_COMPILER_EMIT_H
#define VESK_COMPILER_EMIT_H

#include <cstdint>
#include <functional>
#include <string>

#include "lambda.h"
#include "object_file.h"

namespace vesk {

struct EmitOptions {
  bool debug = false; // record source positions (-g)
};

// The object unit of `unit`. Throws CompileError (after printing it) when a
// limit of the machine is exceeded (more than 256 locals in scope).
ObjectUnit emit_unit(const LUnit &unit, const EmitOptions &options);

struct Signature;

// The compiled interfaces a unit was compiled with, recorded in its object
// for the linker's check that the units of a program agree: the digest of
// the module's own (0: none), and for a module the code uses, the digest of
// the interface the compiler read (0: none read, not checked).
struct InterfaceDigests {
  uint64_t own = 0;
  std::function<uint64_t(const std::string &module)> used;
};

// Code generation for a typed implementation, from translation to the
// object file at `path` (written whole or not at all). `interface` is the
// unit's compiled interface, when it has one: the exceptions it declares
// are the unit's. Throws CompileError after printing the problem.
void write_object(const Unit &unit, const Signature *interface, const InterfaceDigests &digests,
                  const EmitOptions &options, const std::string &path);

} // namespace vesk

#endif
