/*
 * Resolves names to descriptors. Definitions enter a Signature through its add functions, which
 * keep the name tables and the item list in step. Env loads other signatures on demand: signature
 * finds the file, read_interface decodes it, and the decoder may call signature again for a module
 * the file refers to, so loading is recursive. Loaded signatures are owned by loaded_, and opens_
 * holds plain pointers to them. The lookups share one template and differ in the table they search
 * and in their fallback to predefined names.
 */
#include "env.h"

#include <sys/stat.h>

#include <set>

#include "interface.h"

namespace vesk {

// The constructors and labels are read from the declaration here, so they must be filled in before
// the call; ones added later stay unknown to lookups.
void Signature::bind_type(TypeDecl *decl)
{
  types[decl->name] = decl;
  for (ConstructorDesc *c : decl->constructors)
    constructors[c->name] = c;
  for (LabelDesc *l : decl->labels)
    labels[l->name] = l;
}

void Signature::add_value(ValueDesc *value, int line)
{
  values[value->name] = value;
  items.push_back({Item::Kind::Value, value, {}, nullptr, line});
}

void Signature::add_types(const std::vector<TypeDecl *> &decls, int line)
{
  for (TypeDecl *d : decls)
    bind_type(d);
  items.push_back({Item::Kind::Types, nullptr, decls, nullptr, line});
}

void Signature::add_exception(ConstructorDesc *exception, int line)
{
  constructors[exception->name] = exception;
  items.push_back({Item::Kind::Exception, nullptr, {}, exception, line});
}

int Signature::line_of(Item::Kind kind, const std::string &name) const
{
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (it->kind != kind)
      continue;
    if (kind == Item::Kind::Value && it->value->name == name)
      return it->line;
    if (kind == Item::Kind::Exception && it->exception->name == name)
      return it->line;
    if (kind == Item::Kind::Types)
      for (TypeDecl *d : it->types)
        if (d->name == name)
          return it->line;
  }
  return 0;
}

std::vector<std::string> SearchPath::directories() const
{
  std::vector<std::string> dirs{"."};
  dirs.insert(dirs.end(), includes.begin(), includes.end());
  if (!stdlib.empty())
    dirs.push_back(stdlib);
  return dirs;
}

Env::Env(Arena &arena_, const SearchPath &path, std::string module_, bool warn_shadowed_opens)
    : arena(arena_), module(std::move(module_)), path_(path),
      warn_shadowed_opens_(warn_shadowed_opens)
{
  own.module = module;
}

const Signature *Env::find(const std::string &name)
{
  auto it = loaded_.find(name);
  return it == loaded_.end() ? nullptr : it->second.get();
}

const Signature &Env::signature(const std::string &name, Location where, bool compiled)
{
  if (name == module && !compiled)
    return own;
  if (const Signature *sig = find(name))
    return *sig;
  // Reading a.zi that refers to b, whose file refers back to a, asks for a while loading_ is {a,
  // b}. Without this test the two reads would call each other without end.
  for (const std::string &m : loading_)
    if (m == name)
      error(where, "the compiled interfaces of " + name + " and " + loading_.back() +
                       " refer to each other; compile them again");
  std::string file = locate(name);
  if (file.empty()) {
    std::string searched;
    for (const std::string &dir : path_.directories())
      searched += (searched.empty() ? "" : ", ") + dir;
    error(where, "cannot find the compiled interface " + name + ".zi (searched: " + searched +
                     ")");
  }
  loading_.push_back(name);
  std::unique_ptr<Signature> sig = read_interface(*this, file, name);
  loading_.pop_back();
  // The reference is taken before the move: the object keeps its address when the map takes
  // ownership, so references and the pointers in opens_ stay valid.
  const Signature &result = *sig;
  loaded_[name] = std::move(sig);
  return result;
}

std::string Env::locate(const std::string &name) const
{
  std::string file = name + ".zi";
  for (const std::string &dir : path_.directories()) {
    std::string candidate = dir == "." ? file : dir + "/" + file;
    struct stat st;
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode))
      return candidate;
  }
  return "";
}

void Env::open(const std::string &name, Location where)
{
  const Signature &sig = signature(name, where);
  if (warn_shadowed_opens_) {
    // Just values are compared. The set drops the repeats of a module opened twice and gives the
    // warning a sorted order.
    std::set<std::string> hidden;
    for (const Signature *earlier : opens_)
      for (auto &[x, desc] : sig.values)
        if (earlier != &sig && earlier->values.count(x))
          hidden.insert(x + " of " + earlier->module);
    std::string list;
    int count = 0;
    // count runs over the whole set though at most five names are listed: with seven hidden, the
    // message shows five and an ellipsis.
    for (const std::string &h : hidden)
      if (count++ < 5)
        list += (list.empty() ? "" : ", ") + h;
    if (count)
      warning(where, "opening " + name + " hides " + list + (count > 5 ? ", ..." : ""));
  }
  opens_.push_back(&sig);
}

void Env::close(const std::string &name)
{
  // Removes each entry of the module, however often it was opened. The signature stays loaded, so
  // its qualified names still resolve.
  for (auto it = opens_.begin(); it != opens_.end();)
    it = (*it)->module == name ? opens_.erase(it) : it + 1;
}

template <class T>
T *Env::lookup(const Name &name, std::unordered_map<std::string, T *> Signature::*space)
{
  auto in = [&](const Signature &sig) -> T * {
    auto &map = sig.*space;
    auto it = map.find(name.name);
    return it == map.end() ? nullptr : it->second;
  };
  // A qualified name is looked up in that one module, with no fallback to the file's own
  // definitions or the opens.
  if (!name.module.empty())
    return in(signature(name.module, name.loc));
  if (T *found = in(own))
    return found;
  for (auto it = opens_.rbegin(); it != opens_.rend(); ++it)
    if (T *found = in(**it))
      return found;
  return nullptr;
}

ValueDesc *Env::value(const Name &name) { return lookup(name, &Signature::values); }

LabelDesc *Env::label(const Name &name) { return lookup(name, &Signature::labels); }

ConstructorDesc *Env::constructor(const Name &name)
{
  if (ConstructorDesc *c = lookup(name, &Signature::constructors))
    return c;
  if (!name.module.empty())
    return nullptr;
  // Predefined constructors are tried last, so the file or an opened module can redefine them.
  const Predefined &p = predefined();
  for (ConstructorDesc *c : {p.unit_value, p.false_, p.true_, p.nil, p.cons})
    if (c->name == name.name)
      return c;
  return nullptr;
}

TypeDecl *Env::type(const Name &name)
{
  if (TypeDecl *d = lookup(name, &Signature::types))
    return d;
  if (!name.module.empty())
    return nullptr;
  for (TypeDecl *d : predefined().types)
    if (d->name == name.name)
      return d;
  return nullptr;
}

bool Env::type_visible(const TypeDecl *decl)
{
  Name unqualified{"", decl->name, {}};
  return type(unqualified) == decl;
}

TypePrinter Env::printer(bool mark_weak, bool keep_names)
{
  TypePrinter p(mark_weak, keep_names);
  // The printer keeps a pointer to this Env and must not outlive it. Visibility is decided when a
  // type is printed.
  p.is_visible = [this](const TypeDecl *d) { return type_visible(d); };
  return p;
}

std::vector<std::string> open_standard_modules(Env &env)
{
  static const char *const standard[] = {"bool", "eq",   "exc",  "int",  "float", "char",
                                         "string", "vect", "list", "pair", "ref",   "io"};
  std::vector<std::string> skipped;
  for (const char *m : standard) {
    if (env.module == m)
      continue;
    // Checking the header first turns a file of another format into a skipped module, where open
    // would report an error.
    if (interface_current(env.locate(m)))
      env.open(m, Location{});
    else
      skipped.push_back(m);
  }
  return skipped;
}

} // namespace vesk
