// The shapes of types for printing values (see value_shape.h).
#include "value_shape.h"

namespace vesk {

namespace {

// The constructors of the toplevel's `shape`, by tag: the constant ones are
// atoms, the others blocks (one numbering, in declaration order).
enum : uint8_t {
  Sh_int, Sh_char, Sh_string, Sh_float, Sh_fun, Sh_abstr, Sh_exn,
  Sh_list, Sh_vect, Sh_tuple, Sh_record, Sh_variant,
};

// Types nest deeper than this only through instances that grow without end
// (`type 'a t = L | N of 'a t t`): what lies beyond prints as <abstr>.
constexpr int Max_shape_depth = 64;
constexpr size_t Max_shapes = 4096;

} // namespace

int ShapeTable::add(uint32_t node)
{
  nodes_.push_back(node);
  return int(nodes_.size()) - 1;
}

int ShapeTable::reserve() { return add(0); }

uint32_t ShapeTable::int_list(const std::vector<int> &items)
{
  uint32_t list = pool_.add_atom(0);
  for (size_t i = items.size(); i-- > 0;) {
    uint32_t cell[2] = {pool_.add_integer(items[i]), list};
    list = pool_.add_block(1, cell);
  }
  return list;
}

int ShapeTable::shape(Type *t)
{
  t = expand_head(env_.arena, repr(t));
  if (depth_ > Max_shape_depth || nodes_.size() > Max_shapes)
    return add(pool_.add_atom(Sh_abstr));
  struct Deeper {
    int &depth;
    explicit Deeper(int &d) : depth(d) { depth++; }
    ~Deeper() { depth--; }
  } deeper(depth_);
  const Predefined &pre = predefined();
  switch (t->kind) {
  case Type::Kind::Var: return add(pool_.add_atom(Sh_abstr));
  case Type::Kind::Arrow: return add(pool_.add_atom(Sh_fun));
  case Type::Kind::Tuple: {
    std::vector<int> items;
    for (Type *a : t->args)
      items.push_back(shape(a));
    uint32_t field = int_list(items);
    return add(pool_.add_block(Sh_tuple, {&field, 1}));
  }
  case Type::Kind::Constr: break;
  }
  TypeDecl *decl = t->decl;
  if (decl == pre.int_) return add(pool_.add_atom(Sh_int));
  if (decl == pre.char_) return add(pool_.add_atom(Sh_char));
  if (decl == pre.string_) return add(pool_.add_atom(Sh_string));
  if (decl == pre.float_) return add(pool_.add_atom(Sh_float));
  if (decl == pre.exn) return add(pool_.add_atom(Sh_exn));
  if (decl == pre.list || decl == pre.vect) {
    uint32_t element = pool_.add_integer(shape(t->args.at(0)));
    return add(pool_.add_block(decl == pre.list ? Sh_list : Sh_vect, {&element, 1}));
  }
  if (decl->kind != TypeDecl::Kind::Variant && decl->kind != TypeDecl::Kind::Record)
    return add(pool_.add_atom(Sh_abstr));

  // The instance by its text and its declaration: a type defined again under
  // the same name prints the same.
  std::string key = TypePrinter(false, false).print(t) + " " + std::to_string(uintptr_t(decl));
  auto known = instances_.find(key);
  if (known != instances_.end())
    return known->second;
  int index = reserve();
  instances_[key] = index;
  uint32_t body;
  if (decl->kind == TypeDecl::Kind::Record) {
    uint32_t list = pool_.add_atom(0);
    std::vector<std::pair<std::string, int>> labels;
    for (LabelDesc *label : decl->labels)
      labels.emplace_back(label->name,
                          shape(substitute(env_.arena, label->type, decl->params, t->args)));
    for (size_t i = labels.size(); i-- > 0;) {
      uint32_t pair[2] = {pool_.add_string(labels[i].first), pool_.add_integer(labels[i].second)};
      uint32_t cell[2] = {pool_.add_block(0, pair), list};
      list = pool_.add_block(1, cell);
    }
    body = pool_.add_block(Sh_record, {&list, 1});
  } else {
    std::vector<uint32_t> cases;
    for (ConstructorDesc *c : decl->constructors) {
      std::vector<int> args;
      for (Type *a : c->args)
        args.push_back(shape(substitute(env_.arena, a, decl->params, t->args)));
      uint32_t pair[2] = {pool_.add_string(c->name), int_list(args)};
      cases.push_back(pool_.add_block(0, pair));
    }
    uint32_t vect = cases.empty() ? pool_.add_atom(0) : pool_.add_block(0, cases);
    body = pool_.add_block(Sh_variant, {&vect, 1});
  }
  nodes_[size_t(index)] = body;
  return index;
}

uint32_t ShapeTable::table()
{
  return nodes_.empty() ? pool_.add_atom(0) : pool_.add_block(0, nodes_);
}

} // namespace vesk
