// The compiler's phrase mode, `veskcomp -toplevel SESSION`: compiles the
// last phrase of an interactive session (or links an object of #load)
// against the running toplevel and answers in a result file that the
// toplevel reads with input_value.
//
// The session file (written by toplib.ml) is lines of `KEY VALUE`:
//   program PATH      the toplevel's executable (its third section: modules,
//                     globals, exceptions, primitives)
//   result PATH       where the answer goes
//   stdlib DIR, include DIR (repeated), open MODULE (repeated)
//   slot N            (repeated) the global of each named slot of the
//                     phrases so far, in order
//   tag N             (repeated) the tag of each exception they defined
//   next_global N, next_tag N   the next free global and tag (0: the
//                     program's own)
//   chunk LINE COLUMN LENGTH NAME, then LENGTH bytes and a newline: one
//                     phrase's text and where it starts in the input NAME;
//                     the accepted phrases in order, then the new one
//   failed ...        as chunk, for a phrase whose code raised: it is typed
//                     again (what it did to earlier names' types holds) but
//                     defines nothing
//   loaded SLOT TAG PATH  (repeated) an object loaded by #load, whose units'
//                     slots and exceptions were numbered from SLOT and TAG:
//                     its names are the program's from then on
//   load PATH         an object to load, in place of a new phrase: its
//                     units' code (their initialisation) is the result's
//
// The earlier phrases are typed and translated again (they typed before;
// numbering is deterministic, so their named slots and exceptions come in
// the same order), and only the new phrase's code is emitted. Its own
// slots and exceptions are numbered after the session's; every relocation
// is resolved against the program's third section.
//
// The result is one marshalled block of fields:
//   0 ok (1, or 0 after a diagnostic on standard error)
//   1 code (a string: the phrase's code, ending in HALT)
//   2 the global count the table needs   3 (slot, value) list: constants
//   4 int list: the globals of the new named slots, in order
//   5 (tag, name) list: the new exceptions   6 the next free tag
//   7 answers: (kind, name, type, slot, shape) list, kind 0 a value,
//     1 an expression's value, 2 a type, 3 an exception, 4 a primitive
//   8 the shapes (value_shape.h)
//   9 the slot of the program's exception-name table
//   10, 11 the first slot and tag it numbered (the bases of a loaded object)
#ifndef VESK_TOPLEVEL_PHRASE_MODE_H
#define VESK_TOPLEVEL_PHRASE_MODE_H

#include <string>

namespace vesk {

// Compiles the session's last phrase. 0 when the result file was written
// (also after a diagnostic), 2 when the session or the program cannot be
// read or the result cannot be written.
int compile_session_phrase(const std::string &session_file);

} // namespace vesk

#endif
