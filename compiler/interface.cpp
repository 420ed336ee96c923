/*
 * Converts a Signature to the bytes of a .zi file and back, checks an implementation against its
 * interface, and prints a signature as source. Writer and Reader mirror each other field by field,
 * so a change to one needs the same change in the other and a new interface_version. Headers of
 * the type declarations come first, then the items, whose types refer to declarations by index and
 * to variables by number. Decoding may load further interfaces through Env. Matching works by
 * unification, which binds the weak variables of the types it compares.
 */
#include "interface.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "compiler_limits.h"

namespace vesk {

namespace {

const char magic[4] = {'V', 'K', 'Z', 'I'};

// ---- writing ----

class Writer {
public:
  // Numbers the declarations of the whole signature before anything is written, so that a type can
  // refer to a declaration that comes later or to itself.
  explicit Writer(const Signature &sig) : sig_(sig)
  {
    for (const Signature::Item &item : sig.items)
      for (TypeDecl *d : item.types) {
        index_[d] = (uint32_t)decls_.size();
        decls_.push_back(d);
      }
  }

  std::string encode()
  {
    out_.append(magic, 4);
    u32(interface_version);
    str(sig_.module);
    str(sig_.source);
    u32((uint32_t)decls_.size());
    // Name, kind and parameters of the declarations precede the items. The reader thus has an
    // object, with its parameter count, for any index a type may mention, before the definitions
    // are read.
    for (TypeDecl *d : decls_) {
      str(d->name);
      // The numeric value of the enumerator is stored, so the order of TypeDecl::Kind is part of
      // the format.
      u8((uint8_t)d->kind);
      u32((uint32_t)d->params.size());
      for (Type *param : d->params)
        str(repr(param)->name);
    }
    u32((uint32_t)sig_.items.size());
    for (const Signature::Item &item : sig_.items) {
      // Variables are numbered afresh in each item, by first appearance: 'a -> 'b -> 'a is written
      // with the numbers 0, 1, 0. The reader clears its list at the same point.
      vars_.clear();
      switch (item.kind) {
      case Signature::Item::Kind::Value: {
        ValueDesc *v = item.value;
        u8(0);
        str(v->name);
        u32((uint32_t)item.line);
        u8(v->kind == ValueDesc::Kind::Primitive ? 1 : 0);
        str(v->prim);
        u32((uint32_t)v->arity);
        type(v->scheme);
        break;
      }
      case Signature::Item::Kind::Types:
        u8(1);
        u32((uint32_t)item.line);
        u32((uint32_t)item.types.size());
        for (TypeDecl *d : item.types)
          body(d);
        break;
      case Signature::Item::Kind::Exception:
        u8(2);
        str(item.exception->name);
        u32((uint32_t)item.line);
        types(item.exception->args);
        break;
      }
    }
    // The buffer is moved out, so a Writer can encode once.
    return std::move(out_);
  }

private:
  void u8(uint8_t b) { out_ += (char)b; }
  void u32(uint32_t v)
  {
    // The lowest byte goes first whatever the host's byte order: 258 becomes 2, 1, 0, 0.
    for (int i = 0; i < 4; i++)
      out_ += (char)(v >> (8 * i));
  }
  void str(const std::string &s)
  {
    u32((uint32_t)s.size());
    out_ += s;
  }
  void types(const std::vector<Type *> &ts)
  {
    u32((uint32_t)ts.size());
    for (Type *t : ts)
      type(t);
  }

  void body(TypeDecl *d)
  {
    // The parameters take the first numbers, in order: in the body of ('a, 'b) t, 'a is 0 and 'b
    // is 1. Each declaration of a group starts its own numbering.
    vars_.clear();
    for (Type *p : d->params)
      vars_.push_back(repr(p));
    u32(index_.at(d));
    switch (d->kind) {
    case TypeDecl::Kind::Abstract:
      break;
    case TypeDecl::Kind::Variant:
      u32((uint32_t)d->constructors.size());
      // A constructor's tag is not stored: the reader derives it from the position, so this order
      // must be that of the tags. The same holds for the index of a label below.
      for (ConstructorDesc *c : d->constructors) {
        str(c->name);
        types(c->args);
      }
      break;
    case TypeDecl::Kind::Record:
      u32((uint32_t)d->labels.size());
      for (LabelDesc *l : d->labels) {
        str(l->name);
        u8(l->mutable_ ? 1 : 0);
        type(l->type);
      }
      break;
    case TypeDecl::Kind::Abbrev:
      type(d->abbrev);
      break;
    }
  }

  void type(Type *t)
  {
    t = repr(t);
    // A type that shares parts is written out whole: refuse a huge one.
    if (++written_ > max_interface_type_parts)
      throw TypeTooLarge{};
    switch (t->kind) {
    case Type::Kind::Var: {
      u8(0);
      uint32_t n = 0;
      // A variable seen before gets its earlier number. A new one gets the next free number, which
      // equals the length of the list, and that is how the reader recognises it.
      while (n < vars_.size() && vars_[n] != t)
        n++;
      if (n == vars_.size())
        vars_.push_back(t);
      u32(n);
      return;
    }
    case Type::Kind::Arrow:
      u8(1);
      type(t->args[0]);
      type(t->args[1]);
      return;
    case Type::Kind::Tuple:
      u8(2);
      types(t->args);
      return;
    case Type::Kind::Constr: {
      // A declaration of this signature is written as its index; one from elsewhere is written as
      // module and name, to be looked up when read. An empty module name makes the reader search
      // the predefined types.
      auto it = index_.find(t->decl);
      if (it != index_.end()) {
        u8(3);
        u32(it->second);
      } else {
        u8(4);
        str(t->decl->module);
        str(t->decl->name);
      }
      types(t->args);
      return;
    }
    }
  }

  // Counts the type nodes of the whole interface, not of one type: it is not reset between items.
  // Thirty levels of pairs, each holding the level below twice, would otherwise give over a
  // billion nodes.
  size_t written_ = 0;
  const Signature &sig_;
  std::string out_;
  std::vector<TypeDecl *> decls_;
  std::unordered_map<const TypeDecl *, uint32_t> index_;
  std::vector<Type *> vars_;
};

// ---- reading ----

struct Corrupt {};

// Decodes one interface held in memory. It keeps references to the path and module name and
// pointers into the bytes, so these must outlive it. Reads advance p_ after checking it against
// end_, and malformed content is thrown as Corrupt.
class Reader {
public:
  Reader(Env &env, const std::string &path, const std::string &module, const std::string &bytes)
      : env_(env), path_(path), module_(module), p_(bytes.data()),
        end_(bytes.data() + bytes.size())
  {
  }

  std::unique_ptr<Signature> read()
  {
    // Eight bytes hold the magic and the version, so the reads up to the version check cannot run
    // out of data.
    if (end_ - p_ < 8 || std::memcmp(p_, magic, 4) != 0)
      file_error(path_, "this file is not a compiled interface (compile " + module_ + ".mli or " +
                            module_ + ".ml to make it)");
    p_ += 4;
    uint32_t version = u32();
    // The version is tested before the rest is decoded, since another format may lay the following
    // bytes out differently.
    if (version != interface_version)
      file_error(path_, "this compiled interface was written by another version of the "
                        "compiler (format " +
                            std::to_string(version) + ", this compiler reads format " +
                            std::to_string(interface_version) + "): compile its source again");
    try {
      // Corrupt raised at any depth of the decoding ends up here, where the path is known. An
      // interface loaded on the way has its own Reader, which reports its problems under its own
      // path.
      return body();
    } catch (Corrupt &) {
      file_error(path_, "this compiled interface is truncated or corrupted; compile its source "
                        "again");
    }
  }

private:
  std::unique_ptr<Signature> body()
  {
    auto sig = std::make_unique<Signature>();
    sig->module = str();
    sig->source = str();
    // Catches a file that was copied or renamed: its types would otherwise be taken for those of
    // another module.
    if (sig->module != module_)
      file_error(path_, "this file holds the interface of module " + sig->module + ", not of " +
                            module_);
    uint32_t ndecls = count();
    // First pass: creates every declaration with its parameters but no definition. Types read
    // later can then point to any of them, and constr can check the number of arguments even for a
    // declaration whose body is still to come.
    for (uint32_t i = 0; i < ndecls; i++) {
      TypeDecl *d = env_.arena.make<TypeDecl>();
      d->module = module_;
      d->name = str();
      uint8_t kind = u8();
      if (kind > 3)
        throw Corrupt{};
      d->kind = (TypeDecl::Kind)kind;
      uint32_t nparams = count();
      for (uint32_t k = 0; k < nparams; k++) {
        d->params.push_back(new_var(env_.arena, generic_level));
        d->params.back()->name = str();
      }
      decls_.push_back(d);
    }
    // A declaration must be defined by exactly one item. A second definition would append its
    // constructors or labels again, and one without a definition would be left half built.
    std::vector<bool> defined(decls_.size(), false);
    uint32_t nitems = count();
    for (uint32_t n = 0; n < nitems; n++) {
      vars_.clear();
      switch (u8()) {
      case 0: {
        ValueDesc *v = env_.arena.make<ValueDesc>();
        v->module = module_;
        v->name = str();
        int line = (int)u32();
        uint8_t kind = u8();
        if (kind > 1)
          throw Corrupt{};
        v->kind = kind ? ValueDesc::Kind::Primitive : ValueDesc::Kind::Global;
        v->prim = str();
        v->arity = (int)u32();
        v->scheme = type(0);
        sig->add_value(v, line);
        break;
      }
      case 1: {
        int line = (int)u32();
        uint32_t n = count();
        std::vector<TypeDecl *> group;
        for (uint32_t i = 0; i < n; i++) {
          uint32_t index = u32();
          if (index >= decls_.size() || defined[index])
            throw Corrupt{};
          defined[index] = true;
          group.push_back(decls_[index]);
          // The body is read before add_types, because bind_type enters the constructors and
          // labels that the declaration has at that moment.
          decl_body(decls_[index]);
        }
        sig->add_types(group, line);
        break;
      }
      case 2: {
        ConstructorDesc *c = env_.arena.make<ConstructorDesc>();
        c->module = module_;
        c->name = str();
        int line = (int)u32();
        c->exception = true;
        c->args = types(0);
        c->arity = (int)c->args.size();
        // An exception has no declaration of its own; its result is the predefined exception type.
        c->result = predefined().exn_type;
        sig->add_exception(c, line);
        break;
      }
      default:
        throw Corrupt{};
      }
    }
    for (bool d : defined)
      if (!d)
        throw Corrupt{};
    // Bytes left after the last item mean that the counts and the content disagree.
    if (p_ != end_)
      throw Corrupt{};
    return sig;
  }

  void decl_body(TypeDecl *d)
  {
    // The parameters must come first in vars_, as in Writer::body, so that the numbers in the
    // definition denote them.
    for (Type *p : d->params)
      vars_.push_back(p);
    // One type, the declaration applied to its own parameters, serves as the result of each
    // constructor.
    Type *self = new_constr(env_.arena, d, d->params);
    switch (d->kind) {
    case TypeDecl::Kind::Abstract:
      break;
    case TypeDecl::Kind::Variant: {
      uint32_t n = count();
      for (uint32_t i = 0; i < n; i++) {
        ConstructorDesc *c = env_.arena.make<ConstructorDesc>();
        c->module = module_;
        c->name = str();
        // The position gives the tag: in A | B | C, C gets 2.
        c->tag = (int)i;
        c->decl = d;
        c->args = types(0);
        c->arity = (int)c->args.size();
        c->result = self;
        d->constructors.push_back(c);
      }
      break;
    }
    case TypeDecl::Kind::Record: {
      uint32_t n = count();
      for (uint32_t i = 0; i < n; i++) {
        LabelDesc *l = env_.arena.make<LabelDesc>();
        l->module = module_;
        l->name = str();
        l->index = (int)i;
        l->mutable_ = u8() != 0;
        l->decl = d;
        l->type = type(0);
        d->labels.push_back(l);
      }
      break;
    }
    case TypeDecl::Kind::Abbrev:
      d->abbrev = type(0);
      break;
    }
    // The next declaration of the same group numbers its own parameters from 0, so the variables
    // of this one must go.
    vars_.clear();
  }

  std::vector<Type *> types(int depth)
  {
    uint32_t n = count();
    std::vector<Type *> ts;
    for (uint32_t i = 0; i < n; i++)
      ts.push_back(type(depth + 1));
    return ts;
  }

  Type *type(int depth)
  {
    // An arrow costs a single byte before its argument, so damaged bytes could nest very deeply.
    // The limit stops the recursion before it exhausts the stack.
    if (depth > max_interface_type_depth)
      throw Corrupt{};
    switch (u8()) {
    case 0: {
      // With two variables known, 0 and 1 return them, 2 creates a third, and 3 is refused because
      // the writer hands out numbers without gaps.
      uint32_t n = u32();
      if (n < vars_.size())
        return vars_[n];
      if (n != vars_.size())
        throw Corrupt{};
      vars_.push_back(new_var(env_.arena, generic_level));
      return vars_.back();
    }
    case 1: {
      // The argument is read in a statement of its own: C++ does not fix the order in which the
      // arguments of a call are evaluated, and the bytes hold the argument before the result.
      Type *a = type(depth + 1);
      return new_arrow(env_.arena, a, type(depth + 1));
    }
    case 2: {
      std::vector<Type *> items = types(depth);
      if (items.size() < 2)
        throw Corrupt{};
      return new_tuple(env_.arena, std::move(items));
    }
    case 3: {
      uint32_t index = u32();
      if (index >= decls_.size())
        throw Corrupt{};
      return constr(decls_[index], types(depth));
    }
    case 4: {
      std::string module = str();
      std::string name = str();
      TypeDecl *d = nullptr;
      if (module.empty()) {
        for (TypeDecl *p : predefined().types)
          if (p->name == name)
            d = p;
      } else if (module != module_) {
        // May read another file, and that one further files in turn. The last argument asks for
        // the compiled interface even when the module is the one being compiled, whose own
        // definitions are still incomplete.
        const Signature &other = env_.signature(module, Location{}, true);
        auto it = other.types.find(name);
        if (it != other.types.end())
          d = it->second;
      }
      // Reached when the other module no longer has the type, but also when the file names a type
      // of its own module this way, since the writer refers to those by index.
      if (!d) {
        std::string which = module.empty() ? name + ", which is not predefined"
                                           : module + "__" + name + ", which " + module +
                                                 ".zi does not define";
        file_error(path_, "this compiled interface refers to the type " + which + "; compile " +
                              module_ + " again");
      }
      return constr(d, types(depth));
    }
    default:
      throw Corrupt{};
    }
  }

  Type *constr(TypeDecl *d, std::vector<Type *> args)
  {
    // An interface compiled against an older definition of the type may give it a different number
    // of arguments.
    if (args.size() != d->params.size())
      throw Corrupt{};
    return new_constr(env_.arena, d, std::move(args));
  }

  uint8_t u8()
  {
    if (p_ >= end_)
      throw Corrupt{};
    return (uint8_t)*p_++;
  }
  uint32_t u32()
  {
    // Comparing the remaining length avoids forming a pointer beyond the end of the buffer.
    if (end_ - p_ < 4)
      throw Corrupt{};
    uint32_t v = 0;
    // The cast to uint8_t comes first because char may be signed: the byte 0xFF would otherwise
    // widen to 0xFFFFFFFF and set the higher bytes too.
    for (int i = 0; i < 4; i++)
      v |= (uint32_t)(uint8_t)p_[i] << (8 * i);
    p_ += 4;
    return v;
  }
  // A count of elements, each at least one byte long.
  uint32_t count()
  {
    // With 12 bytes left a count of 13 is refused at once, so a damaged count cannot cause a huge
    // loop or, in str, a read past the end.
    uint32_t n = u32();
    if (n > (uint32_t)(end_ - p_))
      throw Corrupt{};
    return n;
  }
  std::string str()
  {
    uint32_t n = count();
    std::string s(p_, n);
    p_ += n;
    return s;
  }

  Env &env_;
  const std::string &path_;
  const std::string &module_;
  const char *p_;
  const char *end_;
  // In the order of the file, so that the writer's indices apply here unchanged.
  std::vector<TypeDecl *> decls_;
  std::vector<Type *> vars_;
};

} // namespace

std::string encode_interface(const Signature &sig) { return Writer(sig).encode(); }

uint64_t interface_digest(const std::string &bytes)
{
  // 64-bit FNV-1a: the same bytes give the same digest on every machine.
  uint64_t h = 0xcbf29ce484222325u;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001b3u;
  }
  // Zero stands for a signature without a digest, so a hash that happens to be 0 is replaced by 1.
  return h ? h : 1;
}

std::unique_ptr<Signature> read_interface(Env &env, const std::string &path,
                                          const std::string &module)
{
  FILE *f = std::fopen(path.c_str(), "rb");
  if (!f)
    file_error(path, std::string("cannot read the compiled interface: ") + std::strerror(errno));
  std::string bytes;
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
    bytes.append(buffer, n);
  // fread returns 0 both at the end of the file and on an error; ferror tells them apart and must
  // be asked before the stream is closed.
  bool failed = std::ferror(f);
  std::fclose(f);
  if (failed)
    file_error(path, "cannot read the compiled interface");
  return decode_interface(env, path, module, bytes);
}

std::unique_ptr<Signature> decode_interface(Env &env, const std::string &path,
                                            const std::string &module, const std::string &bytes)
{
  std::unique_ptr<Signature> sig = Reader(env, path, module, bytes).read();
  // The digest covers the whole file, header included, so any changed byte, even in the recorded
  // source name or a line number, normally gives another digest.
  sig->digest = interface_digest(bytes);
  return sig;
}

// Looks at the magic and version alone. A file that is damaged further on still counts as current,
// and the problem is reported when it is decoded.
bool interface_current(const std::string &path)
{
  FILE *f = std::fopen(path.c_str(), "rb");
  if (!f)
    return false;
  unsigned char header[8];
  size_t n = std::fread(header, 1, sizeof header, f);
  std::fclose(f);
  uint32_t version = header[4] | header[5] << 8 | header[6] << 16 | (uint32_t)header[7] << 24;
  return n == sizeof header && std::memcmp(header, magic, 4) == 0 &&
         version == interface_version;
}

// ---- matching ----

namespace {

// Whether `specific` is an instance of the type scheme `general`:
// `specific`'s variables become rigid constants and an instance of
// `general` must unify with them. The weak variables of `general` are fixed
// by the unification, and must not be fixed to a rigid one (that would make
// them polymorphic).
bool has_instance(Arena &arena, Type *general, Type *specific)
{
  // Collected before the unification, while they are still unbound and can be told from the
  // generic variables by their level.
  std::vector<Type *> weak;
  std::function<void(Type *)> collect = [&](Type *t) {
    t = repr(t);
    if (t->kind == Type::Kind::Var && t->level != generic_level)
      weak.push_back(t);
    for (Type *a : t->args)
      collect(a);
  };
  collect(general);
  std::vector<TypeDecl *> rigid;
  std::vector<std::pair<Type *, Type *>> map;
  // Copies the type instead of binding its variables, so `specific` is left as it was. The map
  // gives each variable one constant wherever it occurs: 'a -> 'b -> 'a becomes c -> d -> c.
  std::function<Type *(Type *)> skolemize = [&](Type *t) -> Type * {
    t = repr(t);
    if (t->kind == Type::Kind::Var) {
      for (auto &[from, to] : map)
        if (from == t)
          return to;
      TypeDecl *d = arena.make<TypeDecl>();
      d->name = "'" + t->name;
      rigid.push_back(d);
      map.emplace_back(t, new_constr(arena, d));
      return map.back().second;
    }
    Type *copy = arena.make<Type>();
    copy->kind = t->kind;
    copy->decl = t->decl;
    for (Type *a : t->args)
      copy->args.push_back(skolemize(a));
    return copy;
  };
  try {
    // A general 'a -> 'a meets int -> int, with 'a bound to int. Against 'a -> 'b it would need
    // one variable to equal two different constants, which is a clash.
    unify(arena, instance(arena, general, 1), skolemize(specific));
  } catch (Clash &) {
    return false;
  }
  // A weak '_a list ref is accepted for int list ref, and '_a is int from then on. For 'a list ref
  // it would be bound to the constant made for 'a, so the match is refused.
  for (Type *w : weak)
    for (TypeDecl *d : rigid)
      if (mentions(w, d))
        return false;
  return true;
}

std::string declared_at(const Signature &intf, Signature::Item::Kind kind, const std::string &name)
{
  return intf.source + ", line " + std::to_string(intf.line_of(kind, name));
}

// Where a definition that the implementation lacks is reported: just after
// its last phrase (a point past the trailing blank lines would quote an
// empty line).
Location end_of(const SourceFile &file)
{
  // For the text "let x = 1;;" followed by two newlines the result is offset 11, just after the
  // last semicolon. A file of blanks alone gives 0.
  uint32_t end = (uint32_t)file.text.size();
  while (end > 0 && isspace((unsigned char)file.text[end - 1]))
    end--;
  return Location{&file, end, end};
}

} // namespace

// Expects the whole implementation to have been typed, since it looks at the final contents of
// env.own. A successful match may also fix weak variables of the implementation to the declared
// types.
void match_interface(Env &env, const Signature &intf, const SourceFile &implementation)
{
  // Every mismatch is reported, in the order of the implementation (those
  // of what it lacks, at its end, in the order of the interface), before
  // the file is given up.
  struct Mismatch {
    Location at;
    std::string message;
  };
  std::vector<Mismatch> mismatches;
  // Each abstract type became the implementation's definition when the
  // implementation defined it (define_types); one still abstract was not.
  for (TypeDecl *abstract : env.interface_abstract)
    if (abstract->kind == TypeDecl::Kind::Abstract)
      mismatches.push_back({end_of(implementation),
                            "the type " + abstract->name + ", declared in " +
                                declared_at(intf, Signature::Item::Kind::Types, abstract->name) +
                                ", is not defined here"});
  for (const Signature::Item &item : intf.items) {
    if (item.kind != Signature::Item::Kind::Value)
      continue;
    ValueDesc *decl = item.value;
    // The table holds the last definition of a name, so that is the one compared when the
    // implementation defines it several times.
    auto it = env.own.values.find(decl->name);
    if (it == env.own.values.end()) {
      mismatches.push_back({end_of(implementation),
                            "the value " + decl->name + ", declared in " +
                                declared_at(intf, item.kind, decl->name) +
                                ", is not defined here"});
      continue;
    }
    ValueDesc *impl = it->second;
    if (impl == decl)
      continue; // an `external` of the interface, which defines it
    // Printed first: a failed match leaves the implementation's weak
    // variables bound.
    std::string impl_type = env.printer(true).print(impl->scheme);
    // The implementation may be more general than the declaration: 'a -> 'a satisfies a declared
    // int -> int.
    if (has_instance(env.arena, impl->scheme, decl->scheme))
      continue;
    // "Less general" only when the declaration could have been met by
    // generalising the definition; otherwise the two types disagree.
    const char *relation = has_instance(env.arena, decl->scheme, impl->scheme)
                               ? ", which is less general than the type "
                               : ", which does not match the type ";
    TypePrinter q = env.printer();
    // Under a declared 'a -> 'a, a definition of type int -> int is called less general, as it is
    // an instance of the declaration; int -> bool is not, and is said not to match.
    mismatches.push_back({impl->loc, "the value " + decl->name + " has type " + impl_type +
                                         relation + q.print(decl->scheme) + " declared in " +
                                         declared_at(intf, item.kind, decl->name)});
  }
  // What is missing shares one position, the end of the file, so the stable sort keeps the order
  // of insertion there: types first, then values.
  std::stable_sort(mismatches.begin(), mismatches.end(),
                   [](const Mismatch &a, const Mismatch &b) { return a.at.start < b.at.start; });
  for (const Mismatch &m : mismatches)
    report_error(m.at, m.message);
  if (!mismatches.empty())
    throw CompileError();
}

void check_no_weak_values(Env &env)
{
  for (const Signature::Item &item : env.own.items) {
    if (item.kind != Signature::Item::Kind::Value)
      continue;
    ValueDesc *v = item.value;
    // A definition hidden by a later one of the same name is passed over, since other modules
    // cannot reach it.
    if (env.own.values[v->name] != v || !has_weak_variable(v->scheme))
      continue;
    TypePrinter p = env.printer(true);
    error(v->loc, "the type of " + v->name + ", " + p.print(v->scheme) +
                      ", has a type variable that cannot be generalised; give " + v->name +
                      " a type constraint or declare it in an interface");
  }
}

// ---- printing ----

namespace {

// A value's name as a definition writes it: operators in parentheses.
std::string value_name(const std::string &name)
{
  // These are spelled with letters but used as infix operators, so they need parentheses too: mod
  // is printed as ( mod ). The inner spaces keep * from forming the sequence that opens a comment
  // in ML.
  static const char *const infix_words[] = {"mod", "land", "lor", "lxor", "lsl", "lsr", "asr"};
  bool word = !name.empty() && (isalpha((unsigned char)name[0]) || name[0] == '_');
  for (const char *w : infix_words)
    if (name == w)
      word = false;
  return word ? name : "( " + name + " )";
}

// ` of t1 * t2` for a constructor of two arguments; ` of (t1 * t2)` for
// one that is a pair; nothing for a constant constructor.
std::string print_arguments(TypePrinter &p, const std::vector<Type *> &args)
{
  std::string out;
  for (size_t k = 0; k < args.size(); k++) {
    // repr is needed because the tuple may stand behind a bound type variable. A lone tuple is
    // printed at level 2, like the parts of a longer list, so that it cannot be mistaken for
    // several arguments.
    bool tuple = repr(args[k])->kind == Type::Kind::Tuple;
    out += (k ? " * " : " of ") + p.print(args[k], args.size() == 1 && !tuple ? 1 : 2);
  }
  return out;
}

std::string print_decl(Env &env, TypeDecl *d)
{
  TypePrinter p = env.printer(false, true);
  std::string out;
  // Names the parameters before anything is printed. The same printer then writes the head and the
  // definition, so a variable has one name in both.
  for (Type *param : d->params)
    p.name_variables(param);
  // No parameter prints t, one prints 'a t, and two print ('a, 'b) t.
  if (d->params.size() == 1) {
    out += p.print(d->params[0]) + " ";
  } else if (d->params.size() > 1) {
    out += "(";
    for (size_t i = 0; i < d->params.size(); i++)
      out += (i ? ", " : "") + p.print(d->params[i]);
    out += ") ";
  }
  out += d->name;
  switch (d->kind) {
  case TypeDecl::Kind::Abstract:
    break;
  case TypeDecl::Kind::Variant:
    out += " =";
    for (size_t i = 0; i < d->constructors.size(); i++) {
      ConstructorDesc *c = d->constructors[i];
      out += (i ? " | " : " ") + c->name;
      out += print_arguments(p, c->args);
    }
    break;
  case TypeDecl::Kind::Record:
    out += " = {";
    for (size_t i = 0; i < d->labels.size(); i++) {
      LabelDesc *l = d->labels[i];
      out += std::string(i ? "; " : " ") + (l->mutable_ ? "mutable " : "") + l->name + " : " +
             p.print(l->type);
    }
    out += " }";
    break;
  case TypeDecl::Kind::Abbrev:
    // An abbreviation is written with a double equals sign, which sets it apart from a variant or
    // a record.
    out += " == " + p.print(d->abbrev);
    break;
  }
  return out;
}

} // namespace

std::string print_signature(Env &env, const Signature &sig)
{
  std::string out;
  for (const Signature::Item &item : sig.items) {
    switch (item.kind) {
    case Signature::Item::Kind::Value: {
      ValueDesc *v = item.value;
      auto it = sig.values.find(v->name);
      // Printing both definitions of a name would show a value that users of the module cannot
      // reach. Types and exceptions are printed without this test.
      if (it == sig.values.end() || it->second != v)
        break; // hidden by a later definition
      TypePrinter p = env.printer(true);
      if (v->kind == ValueDesc::Kind::Primitive)
        out += "external " + value_name(v->name) + " : " + p.print(v->scheme) + " = \"" +
               v->prim + "\";;\n";
      else
        out += "value " + value_name(v->name) + " : " + p.print(v->scheme) + ";;\n";
      break;
    }
    case Signature::Item::Kind::Types:
      // A group is printed as one phrase: the first declaration starts with type, the others with
      // and, and the closing ;; follows the last one.
      for (size_t i = 0; i < item.types.size(); i++)
        out += (i ? "and " : "type ") + print_decl(env, item.types[i]) +
               (i + 1 == item.types.size() ? ";;\n" : "\n");
      break;
    case Signature::Item::Kind::Exception: {
      ConstructorDesc *c = item.exception;
      TypePrinter p = env.printer();
      out += "exception " + c->name + print_arguments(p, c->args) + ";;\n";
      break;
    }
    }
  }
  return out;
}

} // namespace vesk
