// What the toplevel needs to print a value of a given type: the type's
// shape, as nodes of a constant pool that the toplevel reads as values of
// its own type (toplib.ml, `shape`):
//
//   type shape =
//       Sh_int | Sh_char | Sh_string | Sh_float | Sh_fun | Sh_abstr | Sh_exn
//     | Sh_list of int | Sh_vect of int        (the elements' shape)
//     | Sh_tuple of int list                   (the components' shapes)
//     | Sh_record of (string * int) list       (label, shape; in field order)
//     | Sh_variant of (string * int list) vect (by tag: name, argument shapes)
//
// Shapes refer to each other by their index in one table, so that the shape
// of a recursive type is finite: each instance of a type constructor (its
// declaration and arguments) has one entry. Abbreviations are expanded; type variables
// and abstract types are Sh_abstr.
#ifndef VESK_TOPLEVEL_VALUE_SHAPE_H
#define VESK_TOPLEVEL_VALUE_SHAPE_H

#include <map>
#include <string>
#include <vector>

#include "constant.h"
#include "env.h"

namespace vesk {

class ShapeTable {
public:
  ShapeTable(Env &env, constant_pool &pool) : env_(env), pool_(pool) {}
  // The index of the shape of `t`, made with the shapes it needs.
  int shape(Type *t);
  // The node of the table: a vect of every shape by index.
  uint32_t table();

private:
  int add(uint32_t node);
  int reserve();
  uint32_t int_list(const std::vector<int> &items);

  Env &env_;
  constant_pool &pool_;
  std::vector<uint32_t> nodes_;           // by shape index
  std::map<std::string, int> instances_;  // a variant or record instance -> index
  int depth_ = 0;                         // of the type being walked
};

} // namespace vesk

#endif
