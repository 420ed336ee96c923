// Linking object units into a program (the steps are in link.h).
#include "link.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "opcodes.h"
#include "prim_table.h"

namespace vesk {

// Combines object units into one program: code with its relocations filled in, a table of initial
// globals, and a description of both. link_program clears the result and runs a Linker once, whose
// steps stop at the first failure with the reason in error. Later steps rely on the tables of
// earlier ones: choosing needs the index, ordering needs the choice, and code can be patched only
// once exceptions and globals have numbers. unit_tags_, unit_base_ and unit_code_offset_ are all
// indexed by a unit's position in order_. Units are held by pointer, so the inputs must stay
// unchanged during the link.
const char *const Predefined_exceptions[8] = {
    "Out_of_memory", "Sys_error", "Failure", "Invalid_argument",
    "End_of_file",   "Division_by_zero", "Break", "Not_found",
};

namespace {

// The module that defines the predefined exceptions.
const std::string Predefined_module = "exc";

// The tag is the name's index in Predefined_exceptions, and only for module exc: "Failure" of exc
// gives 2, while "Failure" of another module gives -1 and is numbered like any other exception.
int predefined_tag(const std::string &module, const std::string &name)
{
  if (module != Predefined_module)
    return -1;
  for (int tag = 0; tag < 8; tag++)
    if (name == Predefined_exceptions[tag])
      return tag;
  return -1;
}

// One unit of the inputs, and where it came from.
struct Candidate {
  // Both pointers lead into the caller's inputs. The address of the unit also tells apart two
  // units with the same module name.
  const ObjectUnit *unit;
  const std::string *file;
  bool library;
};

// A name within a module, as relocations and requirements give it.
using QualifiedName = std::pair<std::string, std::string>;

struct QualifiedNameHash {
  size_t operator()(const QualifiedName &q) const
  {
    std::hash<std::string> h;
    // The factor 31 makes the hash depend on which part is the module and which the name, so
    // swapping the two normally changes it.
    return h(q.first) * 31 + h(q.second);
  }
};

// Used for messages alone; the lookups keep module and name as separate strings, so a "__" inside
// a name cannot confuse them.
std::string qualified(const std::string &module, const std::string &name)
{
  return module + "__" + name;
}

class Linker {
public:
  Linker(const std::vector<LinkInput> &inputs, const LinkOptions &options, LinkedProgram &program,
         std::string &error)
      : inputs_(inputs), options_(options), program_(program), error_(error)
  {
  }

  bool run()
  {
    // && runs the steps strictly in this order and skips the rest after a failure. The members are
    // not reset, so a Linker serves for a single run.
    return index_units() && choose_units() && order_units() && number_exceptions() &&
           number_globals() && check_requirements() && check_interfaces() && lay_out_code() &&
           build_table() && describe();
  }

private:
  // The constant false lets a step record its message and leave in one return statement.
  bool fail(std::string message)
  {
    error_ = std::move(message);
    return false;
  }

  // ---- 1. index ----

  bool index_units()
  {
    for (const LinkInput &input : inputs_) {
      for (const ObjectUnit &unit : input.object.units) {
        Candidate c{&unit, &input.file, input.object.library};
        // try_emplace leaves an existing entry alone, so on a repeated name the old candidate is
        // still there to compare with.
        auto [it, fresh] = candidates_.try_emplace(unit.module, c);
        if (fresh)
          continue;
        Candidate &old = it->second;
        if (old.library == c.library)
          return fail(*c.file + ": module " + unit.module + " is defined twice (also in " +
                      *old.file + ")");
        // The program's own module replaces the library's.
        replaced_[unit.module] = old.library ? old.file : c.file;
        // The swap happens only when the library's unit came first; if the program's did, it is
        // already in place. Either way replaced_ names the library file, whatever the order of the
        // inputs.
        if (old.library)
          old = c;
      }
    }
    return true;
  }

  // ---- 2. choose ----

  // The modules a unit needs linked before it: those it declares and those
  // its relocations name (the run-time's own exceptions need no module).
  std::vector<std::string> needs(const ObjectUnit &unit)
  {
    std::vector<std::string> modules;
    // Leaves out the unit itself, which would otherwise wait for itself in order_units, and names
    // each other module once.
    auto add = [&](const std::string &m) {
      if (m != unit.module && std::find(modules.begin(), modules.end(), m) == modules.end())
        modules.push_back(m);
    };
    for (const Dependency &d : unit.dependencies)
      add(d.module);
    for (const Relocation &r : unit.relocations) {
      // The other relocation kinds concern the unit's own slots and exceptions, primitives, or the
      // fixed names slot, so they call for no module.
      if (r.kind == RelocKind::global ||
          (r.kind == RelocKind::exception_tag && predefined_tag(r.module, r.name) < 0))
        add(r.module);
    }
    return modules;
  }

  bool choose(const std::string &module, const std::string &why)
  {
    if (chosen_.count(module))
      return true;
    auto it = candidates_.find(module);
    if (it == candidates_.end())
      return fail(why);
    // Marked as chosen when it is queued, not when it is examined, so a module enters pending_
    // once and modules that need each other do not loop.
    chosen_.insert(module);
    pending_.push_back(module);
    return true;
  }

  bool choose_units()
  {
    // Every unit of a non-library input is linked, needed or not; library units come in only on
    // demand. The empty reason is never shown, because index_units has registered all these names.
    for (const LinkInput &input : inputs_)
      if (!input.object.library)
        for (const ObjectUnit &unit : input.object.units)
          if (!choose(unit.module, ""))
            return false;
    for (const Requirement &r : options_.requirements.items)
      if (!choose(r.module, options_.requirements.file + ":" + std::to_string(r.line) +
                                ": module " + r.module + " is required, but no object defines it"))
        return false;
    // emit_start and emit_end look these two up with at(), which relies on their being present.
    for (const char *m : {"io", "printexc"})
      if (!choose(m, std::string("module ") + m +
                         " is not linked: the program's start and end call it (it is part of "
                         "the library object, stdlib.zo)"))
        return false;
    // Taking the newest entry first does not affect the program's layout, since order_units goes
    // back to the order of the files.
    while (!pending_.empty()) {
      std::string module = pending_.back();
      pending_.pop_back();
      const Candidate &c = candidates_.at(module);
      // The reference stays valid through the loop below, because choose adds to chosen_ and
      // pending_ but not to needs_.
      std::vector<std::string> &deps = needs_[module] = needs(*c.unit);
      for (const std::string &dep : deps) {
        if (!choose(dep, *c.file + ": module " + module + " refers to module " + dep +
                             ", which is not linked"))
          return false;
        // A library module was compiled against the library's own modules:
        // the program's module of the same name would give it other values.
        auto replaced = replaced_.find(dep);
        // If the program has its own list and a linked library module needs list, the link fails.
        // If only the program's modules use it, the replacement stands.
        if (c.library && replaced != replaced_.end())
          return fail(*candidates_.at(dep).file + ": module " + dep + " replaces the module of " +
                      *replaced->second + ", which module " + module + " of " + *c.file +
                      " needs: give the program's module another name");
      }
    }
    return true;
  }

  // ---- 3. order ----

  // Each step places the first unit, in the order of the files, whose
  // dependencies are all placed: the files' order stands wherever the
  // dependencies allow it. When units remain and none can be placed, they
  // hold a cycle; following unplaced dependencies from any of them finds it.
  bool order_units()
  {
    std::vector<Candidate> chosen;
    std::unordered_map<std::string, size_t> position;
    // Comparing unit addresses drops a library unit whose module was replaced: its name is chosen,
    // but another unit holds the place.
    for (const LinkInput &input : inputs_)
      for (const ObjectUnit &unit : input.object.units)
        if (chosen_.count(unit.module) && candidates_.at(unit.module).unit == &unit) {
          position[unit.module] = chosen.size();
          chosen.push_back(candidates_.at(unit.module));
        }
    std::vector<size_t> waiting(chosen.size());           // unplaced dependencies
    std::vector<std::vector<size_t>> dependents(chosen.size());
    // choose_units has chosen every dependency, so position has an entry for each. waiting[i]
    // counts what unit i still lacks, and dependents is the same relation seen from the other end.
    for (size_t i = 0; i < chosen.size(); i++)
      for (const std::string &dep : needs_.at(chosen[i].unit->module)) {
        waiting[i]++;
        dependents[position.at(dep)].push_back(i);
      }
    // An ordered set yields the smallest position first. With files a, b, c where a needs b, ready
    // starts as b and c; placing b frees a, which then goes before c, giving b, a, c.
    std::set<size_t> ready;
    for (size_t i = 0; i < chosen.size(); i++)
      if (waiting[i] == 0)
        ready.insert(i);
    while (!ready.empty()) {
      size_t i = *ready.begin();
      ready.erase(ready.begin());
      order_.push_back(chosen[i]);
      for (size_t d : dependents[i])
        if (--waiting[d] == 0)
          ready.insert(d);
    }
    if (order_.size() == chosen.size())
      return true;
    // A unit that was placed has a count of zero, so this stops at the first one left over; the
    // size test above guarantees there is one.
    size_t at = 0;
    while (waiting[at] == 0)
      at++;
    std::vector<size_t> path;
    // Each unit left over has a dependency that is left over too, so the walk can always go on,
    // and with finitely many units it must come back to one it has visited.
    while (std::find(path.begin(), path.end(), at) == path.end()) {
      path.push_back(at);
      for (const std::string &dep : needs_.at(chosen[at].unit->module))
        if (waiting[position.at(dep)] != 0) {
          at = position.at(dep);
          break;
        }
    }
    // The walk may pass through units outside the cycle, so printing starts at the repeated one: a
    // path x, a, b that returns to a prints "a -> b -> a".
    std::string cycle;
    for (auto p = std::find(path.begin(), path.end(), at); p != path.end(); ++p)
      cycle += chosen[*p].unit->module + " -> ";
    return fail(*chosen[at].file + ": modules depend on each other in a cycle: " + cycle +
                chosen[at].unit->module);
  }

  // ---- 4. number ----

  bool number_exceptions()
  {
    // Tags 0 to 7 belong to the predefined exceptions whether or not exc is linked.
    uint32_t next = 8;
    unit_tags_.resize(order_.size());
    for (size_t u = 0; u < order_.size(); u++) {
      const ObjectUnit &unit = *order_[u].unit;
      for (const std::string &name : unit.exceptions) {
        // Predefined exceptions keep their fixed tags and use up no new number. If exc defines
        // Failure and a later unit defines E1 and E2, they get 2, 8 and 9, and next_tag_ ends at
        // 10.
        int tag = predefined_tag(unit.module, name);
        if (tag < 0) {
          if (next > Max_exception_tag)
            return fail(*order_[u].file + ": too many exceptions: the tags 8 to " +
                        std::to_string(Max_exception_tag) + " are all taken when module " +
                        unit.module + " defines " + name);
          tag = int(next++);
        }
        // Kept by index as well as by name: if a unit defines one name twice, its own relocations
        // reach each tag, while the map keeps the last.
        unit_tags_[u].push_back(uint8_t(tag));
        exception_tags_[{unit.module, name}] = uint8_t(tag);
        exceptions_.push_back({uint32_t(tag), unit.module, name});
      }
    }
    next_tag_ = next;
    // Tags were handed out in link order, but the fixed ones of exc can come anywhere in between,
    // so the list has to be sorted.
    std::stable_sort(exceptions_.begin(), exceptions_.end(),
                     [](const LinkedException &a, const LinkedException &b) { return a.tag < b.tag; });
    return true;
  }

  bool number_globals()
  {
    // Numbering starts just past the slot that holds the exception names. Units then take
    // consecutive runs: one with base 40 and 3 slots is followed by one with base 43.
    uint64_t next = Exception_names_slot + 1;
    for (const Candidate &c : order_) {
      unit_base_.push_back(uint32_t(next));
      for (const UnitSlot &slot : c.unit->slots) {
        // A nameless slot still takes a number but gets no entry by name, so only its own unit can
        // refer to it, by index.
        if (!slot.name.empty()) {
          global_slots_[{c.unit->module, slot.name}] = uint32_t(next);
          globals_.push_back({uint32_t(next), c.unit->module, slot.name});
        }
        next++;
      }
      if (next > Max_global_slots)
        return fail(*c.file + ": too many globals: with module " + c.unit->module +
                    " the program needs " + std::to_string(next) + " slots, at most " +
                    std::to_string(Max_global_slots) + " can be reached");
    }
    global_count_ = uint32_t(next);
    return true;
  }

  bool check_requirements()
  {
    // Runs after numbering because it consults the finished name tables. That each required module
    // is linked was already settled by choose_units.
    for (const Requirement &r : options_.requirements.items) {
      std::string where = options_.requirements.file + ":" + std::to_string(r.line) + ": ";
      if (r.kind == Requirement::Kind::value && !global_slots_.count({r.module, r.name}))
        return fail(where + "the value " + qualified(r.module, r.name) +
                    " is required, but module " + r.module + " does not define it");
      if (r.kind == Requirement::Kind::exception && !exception_tags_.count({r.module, r.name}) &&
          predefined_tag(r.module, r.name) < 0)
        return fail(where + "the exception " + qualified(r.module, r.name) +
                    " is required, but module " + r.module + " does not define it");
    }
    return true;
  }

  // A unit compiled against another interface of a module than the one the
  // linked module was compiled with would read its globals by the wrong
  // names; both digests must be known to tell.
  bool check_interfaces()
  {
    for (const Candidate &c : order_) {
      for (const Dependency &d : c.unit->dependencies) {
        // The lookup cannot miss: needs includes each declared dependency, and choose_units
        // rejects one that no input defines.
        const ObjectUnit &dep = *candidates_.at(d.module).unit;
        if (d.interface_digest && dep.interface_digest && d.interface_digest != dep.interface_digest)
          return fail(*c.file + ": module " + c.unit->module +
                      " was compiled against another interface of module " + d.module +
                      " than the one " + *candidates_.at(d.module).file +
                      " was compiled with: compile it again");
      }
    }
    return true;
  }

  // ---- 5. code ----

  void emit(uint8_t byte) { code().push_back(byte); }
  // Operands are written low byte first, so 0x0123 becomes 23 01. patch16 must use the same order.
  void emit16(uint32_t v)
  {
    emit(uint8_t(v));
    emit(uint8_t(v >> 8));
  }
  std::vector<uint8_t> &code() { return program_.code; }

  bool global_slot(const Candidate &c, const std::string &module, const std::string &name,
                   uint32_t &slot)
  {
    // slot is written only on success, so callers must test the result before using it.
    auto it = global_slots_.find({module, name});
    if (it == global_slots_.end())
      return fail(*c.file + ": module " + c.unit->module + " refers to " + qualified(module, name) +
                  ", which module " + module + " does not define");
    slot = it->second;
    return true;
  }

  bool primitive_number(const Candidate &c, const std::string &name, uint32_t &number)
  {
    auto it = primitive_numbers_.find(name);
    if (it != primitive_numbers_.end()) {
      number = it->second;
      return true;
    }
    // Without -custom the set of primitives is fixed by the run-time; with it, an unknown name
    // becomes a new one.
    if (!options_.custom)
      return fail(*c.file + ": module " + c.unit->module + " uses the primitive " + name +
                  ", which is not in the run-time's table (a primitive of your own in C needs "
                  "-custom)");
    if (!is_c_identifier(name))
      return fail(*c.file + ": module " + c.unit->module + " uses the primitive \"" + name +
                  "\", which cannot be the name of a C function");
    // A new primitive takes the next free number, so after a table of 300 the first gets 300. It
    // is recorded by name, so later uses share that number.
    number = uint32_t(primitives_.size());
    // Code refers to primitives by 16-bit operands, which makes 65535 the highest number.
    if (number > 0xFFFF)
      return fail(*c.file + ": too many primitives: " + name + " would be number " +
                  std::to_string(number));
    primitives_.push_back(name);
    primitive_numbers_[name] = number;
    return true;
  }

  // The value that relocation r of the unit at position u of the order
  // stands for.
  bool resolve(size_t u, const Relocation &r, uint32_t &v)
  {
    const Candidate &c = order_[u];
    switch (r.kind) {
    case RelocKind::global:
      return global_slot(c, r.module, r.name, v);
    case RelocKind::own_slot:
      // Slot 2 of a unit whose base is 40 is global 42.
      v = unit_base_[u] + r.index;
      return true;
    case RelocKind::primitive:
      return primitive_number(c, r.name, v);
    case RelocKind::exception_tag: {
      // A linked definition is tried first; the fixed tag serves references to predefined
      // exceptions when exc itself is not linked.
      auto it = exception_tags_.find({r.module, r.name});
      int fixed = predefined_tag(r.module, r.name);
      if (it != exception_tags_.end())
        v = it->second;
      else if (fixed >= 0)
        v = uint32_t(fixed);
      else
        return fail(*c.file + ": module " + c.unit->module + " refers to the exception " +
                    qualified(r.module, r.name) + ", which module " + r.module +
                    " does not define");
      return true;
    }
    case RelocKind::own_exception:
      // Goes by index rather than name, so it reaches this very definition even when the unit
      // reuses the name.
      v = unit_tags_[u][r.index];
      return true;
    case RelocKind::exception_names:
      v = Exception_names_slot;
      return true;
    }
    return fail("unknown relocation kind");
  }

  // The program's start: a handler for an exception that escapes any
  // module's initialisation, placed before the modules so that the 16-bit
  // offsets reach it whatever the program's size. The handler hands the
  // exception (its local 0) to printexc__uncaught, which prints it and exits
  // with status 2; should it return, status 2 all the same.
  bool emit_start()
  {
    const Candidate &printexc = candidates_.at("printexc");
    uint32_t uncaught, sys_exit;
    // Both numbers are obtained before anything is emitted. Asking for sys_exit goes through
    // primitive_number like a use by a module, hence the printexc candidate for its messages.
    if (!global_slot(printexc, "printexc", "uncaught", uncaught) ||
        !primitive_number(printexc, "sys_exit", sys_exit))
      return false;
    size_t push_handler = code().size();
    emit(PUSH_HANDLER);
    // The two targets are not known yet, so zeros hold the place until patch16 fills them in
    // below.
    emit16(0);
    size_t jump = code().size();
    emit(JUMP);
    emit16(0);
    size_t handler = code().size();
    emit(PUSH_MARK);
    emit(GET_LOCAL_0);
    emit(PUSH_CALL_GLOBAL);
    emit16(uncaught);
    emit(CONST_U8);
    // Integers are encoded as 2n + 1, so the byte is 5.
    emit(2 * 2 + 1); // the integer 2
    emit(PRIM_CALL_1);
    emit16(sys_exit);
    size_t modules = code().size();
    // Offsets count from the operand, not from the opcode. The code starts empty, so PUSH_HANDLER
    // has its operand at 1 and the handler begins at 6, giving 5; the jump's operand is at 4 and
    // the modules begin at 16, giving 12.
    patch16(push_handler + 1, uint32_t(handler - (push_handler + 1)));
    patch16(jump + 1, uint32_t(modules - (jump + 1)));
    return true;
  }

  // The program's end, reached when the last module's initialisation falls
  // off its code: io__exit 0 flushes the standard channels and exits.
  bool emit_end()
  {
    uint32_t exit;
    if (!global_slot(candidates_.at("io"), "io", "exit", exit))
      return false;
    emit(PUSH_MARK);
    emit(CONST_U8);
    emit(0 * 2 + 1); // the integer 0
    emit(PUSH_CALL_GLOBAL);
    emit16(exit);
    // Reached only if io__exit returns: the handler pushed by emit_start is removed and the
    // program stops.
    emit(POP_HANDLER);
    emit(HALT);
    return true;
  }

  // Overwrites two bytes that must already exist; unlike emit16 it never lengthens the code.
  void patch16(size_t at, uint32_t v)
  {
    code()[at] = uint8_t(v);
    code()[at + 1] = uint8_t(v >> 8);
  }

  bool lay_out_code()
  {
    // The run-time's own primitives come first and keep their numbers. The count stored next marks
    // where those added by the program begin.
    primitives_ = runtime_primitives();
    program_.runtime_primitives = primitives_.size();
    for (size_t i = 0; i < primitives_.size(); i++)
      primitive_numbers_.emplace(primitives_[i], uint32_t(i));
    if (!emit_start())
      return false;
    // The 16 spare bytes leave room for the 8 that emit_end adds. The reservation only avoids
    // reallocation; a wrong total would not change the result.
    size_t total = code().size() + 16;
    for (const Candidate &c : order_)
      total += c.unit->code.size();
    code().reserve(total);
    for (size_t u = 0; u < order_.size(); u++) {
      const ObjectUnit &unit = *order_[u].unit;
      // Relocation offsets count from the start of the unit's code, so base is added to each:
      // offset 5 in a unit placed at 16 patches byte 21.
      size_t base = code().size();
      unit_code_offset_.push_back(uint32_t(base));
      code().insert(code().end(), unit.code.begin(), unit.code.end());
      for (const Relocation &r : unit.relocations) {
        uint32_t v;
        if (!resolve(u, r, v))
          return false;
        // The operand's width depends on the relocation kind. A one-byte operand keeps only the
        // low 8 bits of the value.
        if (reloc_width(r.kind) == 1)
          code()[base + r.offset] = uint8_t(v);
        else
          patch16(base + r.offset, v);
      }
    }
    return emit_end();
  }

  // ---- 6. table and sections ----

  bool build_table()
  {
    global_table &table = program_.globals;
    table = global_table{};
    table.size = global_count_;
    // The exception names by tag: the predefined ones always, so that the
    // run-time's own exceptions print by name even in a program without exc.
    std::vector<std::string> names(next_tag_);
    for (int tag = 0; tag < 8; tag++)
      names[tag] = Predefined_exceptions[tag];
    for (const LinkedException &e : exceptions_)
      names[e.tag] = e.name;
    std::vector<uint32_t> fields;
    // The strings go into the pool first because the block refers to them by the node numbers
    // these calls return.
    for (const std::string &n : names)
      fields.push_back(table.pool.add_string(n));
    table.slots.push_back({Exception_names_slot, table.pool.add_block(0, fields)});
    for (size_t u = 0; u < order_.size(); u++) {
      const ObjectUnit &unit = *order_[u].unit;
      // Slot values are node numbers within the unit's own pool; once the pool is appended at base
      // 12, value 3 means node 15.
      uint32_t base = append_constants(unit.constants, table.pool);
      for (size_t s = 0; s < unit.slots.size(); s++)
        if (unit.slots[s].value)
          table.slots.push_back({unit_base_[u] + uint32_t(s), base + *unit.slots[s].value});
    }
    return true;
  }

  bool describe()
  {
    ProgramInfo &info = program_.info;
    info = ProgramInfo{};
    info.global_count = global_count_;
    info.exception_names_slot = Exception_names_slot;
    info.next_tag = next_tag_;
    // Modules are listed in link order, which is also the order in which their code was laid out.
    for (const Candidate &c : order_)
      info.modules.push_back({c.unit->module, c.unit->interface_digest});
    info.globals = globals_;
    info.exceptions = exceptions_;
    info.primitives = primitives_;
    if (options_.debug) {
      DebugInfo &debug = program_.positions;
      std::map<std::string, uint32_t> files;
      for (size_t u = 0; u < order_.size(); u++) {
        const ObjectUnit &unit = *order_[u].unit;
        if (unit.positions.empty())
          continue;
        // The index offered is the current number of files, which is where a new name is about to
        // be pushed. Units with the same source file share one entry.
        auto [it, fresh] = files.try_emplace(unit.source_file, uint32_t(debug.files.size()));
        if (fresh)
          debug.files.push_back(unit.source_file);
        // Turns unit offsets into program offsets: position 4 of a unit placed at 16 becomes 20.
        for (const SourcePosition &p : unit.positions)
          debug.positions.push_back({unit_code_offset_[u] + p.offset, it->second, p.line, p.column});
      }
      // The section format requires increasing offsets; a stable sort keeps entries with equal
      // offsets in the order they were added.
      std::stable_sort(debug.positions.begin(), debug.positions.end(),
                       [](const CodePosition &a, const CodePosition &b) { return a.offset < b.offset; });
    }
    return true;
  }

  const std::vector<LinkInput> &inputs_;
  const LinkOptions &options_;
  LinkedProgram &program_;
  std::string &error_;

  std::unordered_map<std::string, Candidate> candidates_; // module -> the unit that defines it
  std::unordered_map<std::string, std::vector<std::string>> needs_; // of the chosen modules
  std::unordered_map<std::string, const std::string *> replaced_; // module -> the library file
  std::unordered_set<std::string> chosen_;
  std::vector<std::string> pending_;                // chosen, their needs not yet looked at
  std::vector<Candidate> order_;                   // the chosen units in link order
  std::vector<std::vector<uint8_t>> unit_tags_;    // per unit of order_: its exceptions' tags
  std::vector<uint32_t> unit_base_;                // per unit: the slot of its slots[0]
  std::vector<uint32_t> unit_code_offset_;         // per unit: where its code starts
  // The last definition of each name.
  std::unordered_map<QualifiedName, uint8_t, QualifiedNameHash> exception_tags_;
  std::unordered_map<QualifiedName, uint32_t, QualifiedNameHash> global_slots_;
  std::vector<LinkedException> exceptions_;
  std::vector<LinkedGlobal> globals_;
  std::vector<std::string> primitives_;              // by number
  std::unordered_map<std::string, uint32_t> primitive_numbers_;
  uint32_t next_tag_ = 8;
  uint32_t global_count_ = 0;
};

} // namespace

// Node i of `from` becomes node base + i, because every add appends one node.
uint32_t append_constants(const constant_pool &from, constant_pool &to)
{
  // Taken before anything is added. If the target already holds 10 nodes, node 3 of the source
  // becomes node 13. The two pools must be different objects, since the loop walks one while the
  // other grows.
  uint32_t base = uint32_t(to.nodes.size());
  std::vector<uint32_t> fields;
  for (const constant &c : from.nodes) {
    switch (c.kind) {
    case constant_kind::integer:
      to.add_integer(c.integer);
      break;
    case constant_kind::floating:
      to.add_float(c.float_bits);
      break;
    case constant_kind::string:
      // A text number is valid only in its own pool, so the string itself is added again instead
      // of its number.
      to.add_string(from.texts[c.text]);
      break;
    case constant_kind::atom:
      to.add_atom(c.tag);
      break;
    case constant_kind::block:
      fields.clear();
      // Fields are node numbers too and move by the same base, which keeps the block pointing at
      // its own unit's constants.
      for (uint32_t f = 0; f < c.count; f++)
        fields.push_back(base + from.fields[c.first + f]);
      to.add_block(c.tag, fields);
      break;
    }
  }
  return base;
}

bool link_program(const std::vector<LinkInput> &inputs, const LinkOptions &options,
                  LinkedProgram &program, std::string &error)
{
  // Clears results of an earlier link. After a failure the program may be partly filled, so it is
  // usable only when true is returned.
  program = LinkedProgram{};
  return Linker(inputs, options, program, error).run();
}

} // namespace vesk
