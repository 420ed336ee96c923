// The compiler's phrase mode (see phrase_mode.h).
#include "phrase_mode.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unistd.h>
#include <unordered_map>

#include "bytecode_file.h"
#include "emit.h"
#include "env.h"
#include "link.h"
#include "marshalled_table.h"
#include "object_file.h"
#include "opcodes.h"
#include "parser.h"
#include "platform.h"
#include "program_info.h"
#include "translate.h"
#include "typing.h"
#include "value_shape.h"

namespace vesk {

namespace {

// The session's own module: the names phrases define belong to it.
constexpr const char *Session_module = "top";
// The name an expression phrase's value is bound to, so that it has a slot
// the toplevel reads; no source text can name it.
constexpr const char *Expression_value = "%it";
// The fields of the result (see phrase_mode.h).
constexpr uint32_t Result_fields = 12;

struct Chunk {
  bool failed = false; // its code raised: typed again for its effect on types only
  std::string name;    // the input it comes from
  int line = 1, column = 1;
  std::string text;
};

// An object loaded into the session by #load: its units' slots and
// exceptions were numbered from these.
struct Loaded {
  uint32_t slot_base = 0, tag_base = 0;
  std::string path;
};

struct Session {
  std::string program, result, stdlib;
  std::string load; // an object to load in place of a new phrase
  std::vector<Loaded> loaded;
  std::vector<std::string> includes, opens;
  std::vector<uint32_t> slots, tags;
  uint32_t next_global = 0, next_tag = 0;
  std::vector<Chunk> chunks;
};

[[nodiscard]] bool fail(const std::string &message)
{
  std::fprintf(stderr, "veskcomp -toplevel: %s\n", message.c_str());
  return false;
}

bool read_session(const std::string &file, Session &s)
{
  bytes raw;
  std::string error;
  if (!read_whole_file(file, raw, error))
    return fail(file + ": " + error);
  std::string text(raw.begin(), raw.end());
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos)
      return fail(file + ": a line without its end");
    std::string line = text.substr(at, end - at);
    at = end + 1;
    size_t blank = line.find(' ');
    std::string key = line.substr(0, blank), value = blank == std::string::npos ? "" : line.substr(blank + 1);
    auto number = [&](const std::string &v) { return uint32_t(std::strtoul(v.c_str(), nullptr, 10)); };
    if (key == "program") s.program = value;
    else if (key == "result") s.result = value;
    else if (key == "stdlib") s.stdlib = value;
    else if (key == "include") s.includes.push_back(value);
    else if (key == "open") s.opens.push_back(value);
    else if (key == "slot") s.slots.push_back(number(value));
    else if (key == "tag") s.tags.push_back(number(value));
    else if (key == "next_global") s.next_global = number(value);
    else if (key == "next_tag") s.next_tag = number(value);
    else if (key == "load") s.load = value;
    else if (key == "loaded") {
      Loaded l;
      int path_at = 0;
      if (std::sscanf(value.c_str(), "%u %u %n", &l.slot_base, &l.tag_base, &path_at) < 2)
        return fail(file + ": a damaged loaded line");
      l.path = value.substr(size_t(path_at));
      s.loaded.push_back(l);
    }
    else if (key == "chunk" || key == "failed") {
      Chunk c;
      c.failed = key == "failed";
      unsigned long length = 0;
      int name_at = 0;
      if (std::sscanf(value.c_str(), "%d %d %lu %n", &c.line, &c.column, &length, &name_at) < 3 ||
          c.line < 1 || c.column < 1 || length > text.size() - at)
        return fail(file + ": a damaged chunk header");
      c.name = value.substr(size_t(name_at));
      c.text = text.substr(at, length);
      at += length + 1;
      s.chunks.push_back(std::move(c));
    } else {
      return fail(file + ": unknown line " + key);
    }
  }
  if (s.program.empty() || s.result.empty() || (s.chunks.empty() && s.load.empty()))
    return fail(file + ": the program, the result or the phrase is missing");
  return true;
}

// The toplevel's own file: a name without '/' that is not in the current
// directory was found through PATH (a custom toplevel started by name), as
// the run-time finds its programs.
std::string locate_program(const std::string &name)
{
  if (access(name.c_str(), R_OK) == 0)
    return name;
  const char *found = searchpath(name.c_str());
  return found ? found : name;
}

bool read_program_info(const std::string &name, ProgramInfo &info)
{
  std::string program = locate_program(name);
  bytes file;
  bytecode_sections sections;
  std::string error;
  if (!read_whole_file(program, file, error) || !split_executable(file, sections, error) ||
      !decode_program_info(sections.section3, info, error))
    return fail(program + ": " + error);
  return true;
}

// Makes the names of a loaded unit part of the program's: its module, its
// named slots and its exceptions, numbered as `slot_of` and `tag_of` say.
void add_loaded_names(const ObjectUnit &unit, const std::vector<uint32_t> &slot_of,
                      const std::vector<uint32_t> &tag_of, ProgramInfo &info)
{
  info.modules.push_back({unit.module, unit.interface_digest});
  for (size_t i = 0; i < unit.slots.size(); i++)
    if (!unit.slots[i].name.empty())
      info.globals.push_back({slot_of[i], unit.module, unit.slots[i].name});
  for (size_t i = 0; i < unit.exceptions.size(); i++)
    info.exceptions.push_back({tag_of[i], unit.module, unit.exceptions[i]});
}

// Adds the names of the objects the session loaded, numbered as when they
// were loaded.
bool add_session_objects(const Session &s, ProgramInfo &info)
{
  for (const Loaded &l : s.loaded) {
    ObjectFile object;
    std::string error;
    if (!read_object_file(l.path, object, error))
      return fail(error);
    uint32_t slot = l.slot_base, tag = l.tag_base;
    for (const ObjectUnit &unit : object.units) {
      std::vector<uint32_t> slot_of, tag_of;
      for (size_t i = 0; i < unit.slots.size(); i++)
        slot_of.push_back(slot++);
      for (size_t i = 0; i < unit.exceptions.size(); i++)
        tag_of.push_back(tag++);
      add_loaded_names(unit, slot_of, tag_of, info);
    }
  }
  return true;
}

// The variables a top-level pattern binds, in the order translation gives
// them their slots.
void pattern_globals(Pattern *p, std::vector<ValueDesc *> &out)
{
  if ((p->kind == Pattern::Kind::Var || p->kind == Pattern::Kind::Alias) && p->var &&
      p->var->global)
    out.push_back(p->var->global);
  for (Pattern *sub : p->sub)
    pattern_globals(sub, out);
}

// An expression phrase `e` becomes `let %it = e`, so that its value has a
// slot.
void bind_expression(Arena &arena, Phrase *p)
{
  Pattern *var = arena.make<Pattern>();
  var->kind = Pattern::Kind::Var;
  var->loc = p->expr->loc;
  var->var_name = Expression_value;
  p->bindings.push_back(Binding{var, p->expr});
  p->expr = nullptr;
  p->kind = Phrase::Kind::Let;
}

// The phrase of a failed chunk `let p = e` becomes `let p = e in ()`: its
// names stay undefined (their slots were never set), but what it did to the
// types of earlier names (a weak variable fixed by `r := [1]` before the
// exception) still holds, as it does for the values.
void disarm(Arena &arena, Phrase *p)
{
  if (p->kind != Phrase::Kind::Let)
    return;
  Expr *unit = arena.make<Expr>();
  unit->kind = Expr::Kind::Ident;
  unit->loc = p->loc;
  unit->name.name = "()";
  unit->name.loc = p->loc;
  Expr *let = arena.make<Expr>();
  let->kind = Expr::Kind::Let;
  let->loc = p->loc;
  let->rec = p->rec;
  let->bindings = std::move(p->bindings);
  let->args.push_back(unit);
  p->bindings.clear();
  p->expr = let;
  p->kind = Phrase::Kind::Expr;
}

struct Answer {
  int kind = 0;
  std::string name, type;
  uint32_t slot = 0;
  int shape = 0;
};

// The phrase (or object) being compiled, and what its compilation gives.
class PhraseCompiler {
public:
  PhraseCompiler(Session &session, ProgramInfo &info) : s_(session), info_(info) {}

  // False after a diagnostic (printed) in the new phrase or the object.
  bool run(global_table &result);

private:
  void parse(Arena &arena, Unit &unit);
  [[noreturn]] void refuse(const std::string &message);
  uint32_t resolve(const Relocation &r);
  void resolve_all(ObjectUnit &unit);
  void number(const ObjectUnit &unit, size_t known_slots, size_t named_slots);
  void add_constants(const ObjectUnit &unit);
  void answers(Env &env, Unit &unit, ShapeTable &shapes);
  void compile_phrase(constant_pool &pool);
  void load_object(const std::string &path);
  void finish(global_table &result);

  Session &s_;
  ProgramInfo &info_; // with the names of the objects loaded so far
  std::vector<std::unique_ptr<SourceFile>> files_;
  size_t first_new_ = 0;          // the new chunk's first phrase
  Location where_;                // the new phrase, for messages
  std::string object_;            // the object being loaded, for messages
  std::vector<uint8_t> code_;     // the resolved code, ending in HALT
  std::vector<uint32_t> slot_of_; // own slot of the unit being resolved -> global
  std::vector<uint32_t> tag_of_;  // own exception -> tag
  std::vector<uint32_t> constants_; // (slot, value) pairs of the result's pool
  std::vector<uint32_t> new_slots_;
  std::vector<std::pair<uint32_t, std::string>> new_tags_;
  std::unordered_map<const ValueDesc *, uint32_t> named_global_;
  std::vector<Answer> answers_;
  uint32_t next_global_ = 0, next_tag_ = 0;
  uint32_t first_global_ = 0, first_tag_ = 0; // where the numbering started
  std::unique_ptr<ShapeTable> shapes_;
  constant_pool *pool_ = nullptr;
};

void PhraseCompiler::parse(Arena &arena, Unit &unit)
{
  for (size_t i = 0; i < s_.chunks.size(); i++) {
    const Chunk &c = s_.chunks[i];
    // Padding puts the text where it stood in its input, so that messages
    // give the input's line and column.
    std::string padding = std::string(size_t(c.line - 1), '\n') + std::string(size_t(c.column - 1), ' ');
    files_.push_back(std::make_unique<SourceFile>(c.name, padding + c.text));
    uint32_t offset = uint32_t(padding.size());
    if (i + 1 == s_.chunks.size())
      first_new_ = unit.phrases.size();
    while (Phrase *p = parse_phrase(arena, *files_.back(), offset)) {
      if (c.failed)
        disarm(arena, p);
      else if (p->kind == Phrase::Kind::Expr)
        bind_expression(arena, p);
      unit.phrases.push_back(p);
    }
  }
  unit.file = files_.back().get();
}

void PhraseCompiler::refuse(const std::string &message)
{
  if (!object_.empty())
    file_error(object_, message);
  error(where_, message);
}

uint32_t PhraseCompiler::resolve(const Relocation &r)
{
  auto visible = [&](const std::string &module) {
    for (const LinkedModule &m : info_.modules)
      if (m.name == module)
        return true;
    return false;
  };
  switch (r.kind) {
  case RelocKind::global:
    for (size_t i = info_.globals.size(); i-- > 0;)
      if (info_.globals[i].module == r.module && info_.globals[i].name == r.name)
        return info_.globals[i].slot;
    refuse(visible(r.module) ? "the value " + r.module + "__" + r.name +
                                   " is not part of this toplevel"
                             : "module " + r.module + " is not part of this toplevel");
  case RelocKind::own_slot:
    return slot_of_.at(r.index);
  case RelocKind::primitive:
    for (size_t i = 0; i < info_.primitives.size(); i++)
      if (info_.primitives[i] == r.name)
        return uint32_t(i);
    refuse("the primitive " + r.name + " is not part of this toplevel");
  case RelocKind::exception_tag:
    for (size_t i = info_.exceptions.size(); i-- > 0;)
      if (info_.exceptions[i].module == r.module && info_.exceptions[i].name == r.name)
        return info_.exceptions[i].tag;
    if (r.module == "exc")
      for (uint32_t tag = 0; tag < 8; tag++)
        if (r.name == Predefined_exceptions[tag])
          return tag;
    refuse("the exception " + r.module + "__" + r.name + " is not part of this toplevel");
  case RelocKind::own_exception:
    return tag_of_.at(r.index);
  case RelocKind::exception_names:
    return info_.exception_names_slot;
  }
  refuse("an unknown relocation");
}

// Patches the unit's code and appends it to the result's.
void PhraseCompiler::resolve_all(ObjectUnit &unit)
{
  for (const Relocation &r : unit.relocations) {
    uint32_t v = resolve(r);
    unit.code[r.offset] = uint8_t(v);
    if (reloc_width(r.kind) == 2)
      unit.code[r.offset + 1] = uint8_t(v >> 8);
  }
  code_.insert(code_.end(), unit.code.begin(), unit.code.end());
}

// Gives the unit's slots and exceptions their numbers: the first
// `known_slots` slots and the exceptions the session knows keep theirs, the
// others are numbered from the next free ones; of these, the named slots
// below `named_slots` are the session's new ones.
void PhraseCompiler::number(const ObjectUnit &unit, size_t known_slots, size_t named_slots)
{
  slot_of_.clear();
  tag_of_.clear();
  for (size_t i = 0; i < unit.slots.size(); i++) {
    uint32_t slot = i < known_slots ? s_.slots[i] : next_global_++;
    if (i >= known_slots && i < named_slots)
      new_slots_.push_back(slot);
    slot_of_.push_back(slot);
  }
  if (next_global_ > Max_global_slots)
    refuse("this needs more globals than the machine can reach");
  for (size_t i = 0; i < unit.exceptions.size(); i++) {
    if (object_.empty() && i < s_.tags.size()) {
      tag_of_.push_back(s_.tags[i]);
      continue;
    }
    if (next_tag_ > Max_exception_tag)
      refuse("too many exceptions: the tags up to " + std::to_string(Max_exception_tag) +
             " are all taken");
    tag_of_.push_back(next_tag_);
    new_tags_.emplace_back(next_tag_++, unit.exceptions[i]);
  }
}

void PhraseCompiler::add_constants(const ObjectUnit &unit)
{
  uint32_t base = append_constants(unit.constants, *pool_);
  for (size_t i = 0; i < unit.slots.size(); i++)
    if (unit.slots[i].value) {
      uint32_t pair[2] = {pool_->add_integer(int32_t(slot_of_[i])), base + *unit.slots[i].value};
      constants_.push_back(pool_->add_block(0, pair));
    }
}

void PhraseCompiler::answers(Env &env, Unit &unit, ShapeTable &shapes)
{
  for (size_t i = first_new_; i < unit.phrases.size(); i++) {
    Phrase *p = unit.phrases[i];
    switch (p->kind) {
    case Phrase::Kind::Let: {
      std::vector<ValueDesc *> vars;
      for (const Binding &b : p->bindings)
        pattern_globals(b.pattern, vars);
      for (ValueDesc *v : vars) {
        Answer a;
        a.kind = v->name == Expression_value ? 1 : 0;
        a.name = a.kind == 1 ? "-" : v->name;
        a.type = env.printer(true).print(v->scheme);
        a.slot = named_global_.at(v);
        a.shape = shapes.shape(v->scheme);
        answers_.push_back(a);
      }
      break;
    }
    case Phrase::Kind::Type:
      for (const TypeDef &t : p->types)
        answers_.push_back({2, t.name, "", 0, 0});
      break;
    case Phrase::Kind::Exception:
      for (const ExceptionDef &e : p->exceptions)
        answers_.push_back({3, e.name, "", 0, 0});
      break;
    case Phrase::Kind::External:
      if (p->external_desc)
        answers_.push_back({4, p->external.name, env.printer(true).print(p->external_desc->scheme),
                            0, 0});
      break;
    default: break;
    }
  }
}

void PhraseCompiler::compile_phrase(constant_pool &pool)
{
  Arena &arena = *new Arena; // the process ends soon after
  SearchPath path;
  path.includes = s_.includes;
  path.stdlib = s_.stdlib;
  Env env(arena, path, Session_module, false);
  TypingOptions typing;
  typing.missing_standard = open_standard_modules(env);
  for (const std::string &m : s_.opens)
    env.open(m, Location{});
  Unit &unit = *arena.make<Unit>();
  unit.module = Session_module;
  parse(arena, unit);
  diagnostics.warnings_only_in = files_.back().get();
  type_unit(env, unit, typing);
  where_ = first_new_ < unit.phrases.size() ? unit.phrases[first_new_]->loc
                                            : Location{files_.back().get(), 0, 0};

  // Translation numbers the named slots of every phrase; code is made for
  // the new phrases only. A `let` and an expression make code, nothing
  // else does.
  LamBuilder builder(arena);
  LUnit lambda = translate_unit(builder, unit, TranslateOptions{});
  size_t earlier = 0;
  for (size_t i = 0; i < first_new_; i++)
    earlier += unit.phrases[i]->kind == Phrase::Kind::Let || unit.phrases[i]->kind == Phrase::Kind::Expr;
  lambda.phrases.erase(lambda.phrases.begin(), lambda.phrases.begin() + long(earlier));
  ObjectUnit object = emit_unit(lambda, EmitOptions{});
  if (s_.slots.size() > lambda.slot_names.size() || s_.tags.size() > object.exceptions.size())
    refuse("the session does not match its phrases");
  number(object, s_.slots.size(), lambda.slot_names.size());
  resolve_all(object);

  // The named slots in translation order: the phrases' variables.
  std::vector<ValueDesc *> named;
  for (Phrase *p : unit.phrases)
    if (p->kind == Phrase::Kind::Let)
      for (const Binding &b : p->bindings)
        pattern_globals(b.pattern, named);
  if (named.size() != lambda.slot_names.size())
    refuse("the phrase's variables do not match its slots");
  for (size_t i = 0; i < named.size(); i++)
    named_global_[named[i]] = slot_of_[i];

  add_constants(object);
  shapes_ = std::make_unique<ShapeTable>(env, pool);
  answers(env, unit, *shapes_);
}

void PhraseCompiler::load_object(const std::string &path)
{
  object_ = path;
  ObjectFile object;
  std::string message;
  if (!read_object_file(path, object, message))
    refuse(message.compare(0, path.size() + 2, path + ": ") == 0 ? message.substr(path.size() + 2)
                                                                  : message);
  for (ObjectUnit &unit : object.units) {
    number(unit, 0, 0);
    add_loaded_names(unit, slot_of_, tag_of_, info_);
    resolve_all(unit);
    add_constants(unit);
  }
}

bool PhraseCompiler::run(global_table &result)
{
  pool_ = &result.pool;
  next_global_ = s_.next_global ? s_.next_global : info_.global_count;
  next_tag_ = s_.next_tag ? s_.next_tag : info_.next_tag;
  first_global_ = next_global_;
  first_tag_ = next_tag_;
  try {
    if (s_.load.empty())
      compile_phrase(result.pool);
    else
      load_object(s_.load);
  } catch (CompileError &) {
    return false;
  } catch (TypeTooLarge &) {
    std::fprintf(stderr, "error: a type of this phrase is too large for the compiler\n");
    return false;
  }
  code_.push_back(HALT);
  finish(result);
  return true;
}

// The result block (see phrase_mode.h).
void PhraseCompiler::finish(global_table &result)
{
  constant_pool &pool = result.pool;
  auto list = [&](const std::vector<uint32_t> &items) {
    uint32_t l = pool.add_atom(0);
    for (size_t i = items.size(); i-- > 0;) {
      uint32_t cell[2] = {items[i], l};
      l = pool.add_block(1, cell);
    }
    return l;
  };
  std::vector<uint32_t> slots, tags, answers;
  for (uint32_t slot : new_slots_)
    slots.push_back(pool.add_integer(int32_t(slot)));
  for (const auto &[tag, name] : new_tags_) {
    uint32_t pair[2] = {pool.add_integer(int32_t(tag)), pool.add_string(name)};
    tags.push_back(pool.add_block(0, pair));
  }
  for (const Answer &a : answers_) {
    uint32_t fields[5] = {pool.add_integer(a.kind), pool.add_string(a.name),
                          pool.add_string(a.type), pool.add_integer(int32_t(a.slot)),
                          pool.add_integer(a.shape)};
    answers.push_back(pool.add_block(0, fields));
  }
  uint32_t fields[Result_fields] = {
      pool.add_integer(1),
      pool.add_string(std::string(code_.begin(), code_.end())),
      pool.add_integer(int32_t(next_global_)),
      list(constants_),
      list(slots),
      list(tags),
      pool.add_integer(int32_t(next_tag_)),
      list(answers),
      shapes_ ? shapes_->table() : pool.add_atom(0),
      pool.add_integer(int32_t(info_.exception_names_slot)),
      pool.add_integer(int32_t(first_global_)),
      pool.add_integer(int32_t(first_tag_)),
  };
  result.size = Result_fields;
  for (uint32_t i = 0; i < Result_fields; i++)
    result.slots.push_back({i, fields[i]});
}

bool write_result(const std::string &path, const global_table &table)
{
  bytes data;
  std::string error;
  if (!marshal_table(table, data, error))
    return fail("cannot write the result: " + error);
  FILE *out = std::fopen(path.c_str(), "wb");
  if (!out)
    return fail(path + ": cannot be written");
  bool ok = std::fwrite(data.data(), 1, data.size(), out) == data.size();
  ok = std::fclose(out) == 0 && ok;
  return ok || fail(path + ": cannot be written");
}

} // namespace

int compile_session_phrase(const std::string &session_file)
{
  Session session;
  ProgramInfo info;
  if (!read_session(session_file, session) || !read_program_info(session.program, info) ||
      !add_session_objects(session, info))
    return 2;
  global_table result;
  PhraseCompiler compiler(session, info);
  if (!compiler.run(result)) {
    // A diagnostic was printed: the answer says only that.
    result = global_table{};
    result.size = Result_fields;
    result.slots.push_back({0, result.pool.add_integer(0)});
  }
  std::fflush(stderr);
  return write_result(session.result, result) ? 0 : 2;
}

} // namespace vesk
