// Emission of intermediate terms as bytecode (see emit.h).
#include "emit.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>

#include "env.h"
#include "opcodes.h"
#include "source.h"
#include "translate.h"

namespace vesk {

namespace {

// Jumps are signed 16-bit. Chains of jumps keep every hop this far from its
// origin, which leaves room for the islands one layout pass inserts between
// an origin and its island.
constexpr int32_t island_reach = 30000;

// A local is named by a byte.
constexpr size_t max_locals = 256;

// Code may push this many words on the two stacks together between two
// stack checks (the machine checks at function entry and guarantees 256
// free words on each stack). Deeper nesting (a long chain of a
// left-associative operator, many nested lets) gets a call of an empty
// function, whose entry checks the stacks.
constexpr int max_unchecked_words = 200;

struct Insn {
  uint8_t op = 0;
  int32_t arg = 0;  // the byte, constant, slot or header; U8_PRIM: the count
  int32_t prim = 0; // U8_PRIM: the primitive number (0 until linked)
  int label = -1;   // OFS, U8_OFS, the first of OFS_OFS
  int label2 = -1;  // the second of OFS_OFS
  int table = -1;   // JUMP_TABLE: index into Emitter::tables_
  int reloc = -1;   // index into Emitter::relocs_
  int position = -1; // index into Emitter::positions_
};

struct PendingFunction {
  const Lam *fn;
  int label;
  std::vector<LVar *> env; // the locals in scope where the closure is made
};

bool is_barrier(int op)
{
  return op == JUMP || op == RETURN || op == TAIL_CALL || op == PUSH_TAIL_CALL_GLOBAL ||
         op == RAISE || op == JUMP_TABLE;
}

// Whether the integer n is loaded by CONST_U8 (its word is a byte).
bool byte_immediate(int32_t n)
{
  return n >= 0 && n <= 127;
}

int compare_jump(int op, bool when)
{
  // The jump taken when `acc op v` is `when`.
  switch (op) {
  case EQ: return when ? JUMP_IF_EQ : JUMP_IF_NE;
  case NE: return when ? JUMP_IF_NE : JUMP_IF_EQ;
  case LT_INT: return when ? JUMP_IF_LT : JUMP_IF_GE;
  case GE_INT: return when ? JUMP_IF_GE : JUMP_IF_LT;
  case GT_INT: return when ? JUMP_IF_GT : JUMP_IF_LE;
  case LE_INT: return when ? JUMP_IF_LE : JUMP_IF_GT;
  default: return -1;
  }
}

// Whether the variable v occurs in t.
bool mentions(const Lam *t, const LVar *v)
{
  if (t->kind == Lam::Kind::Var) return t->var == v;
  for (const Lam *a : t->args)
    if (mentions(a, v)) return true;
  for (const Lam *c : t->cases)
    if (mentions(c, v)) return true;
  return t->fallback && mentions(t->fallback, v);
}

// Whether t, in a position whose value is the whole term's, uses f only as
// calls with `arity` arguments whose value is that of t: the calls that a
// loop can make as jumps.
bool only_tail_calls(const Lam *t, const LVar *f, size_t arity)
{
  auto tail = [&](const Lam *e) { return only_tail_calls(e, f, arity); };
  auto no = [&](const Lam *e) { return !mentions(e, f); };
  switch (t->kind) {
  case Lam::Kind::Apply:
    if (t->args[0]->kind == Lam::Kind::Var && t->args[0]->var == f)
      return t->args.size() == arity + 1 && std::all_of(t->args.begin() + 1, t->args.end(), no);
    return no(t);
  case Lam::Kind::Let: return no(t->args[0]) && tail(t->args[1]);
  case Lam::Kind::LetRec:
    return std::all_of(t->args.begin(), t->args.end() - 1, no) && tail(t->args.back());
  case Lam::Kind::Seq: return no(t->args[0]) && tail(t->args[1]);
  case Lam::Kind::If: return no(t->args[0]) && tail(t->args[1]) && tail(t->args[2]);
  case Lam::Kind::Switch:
    return no(t->args[0]) && std::all_of(t->cases.begin(), t->cases.end(), tail) &&
           (!t->fallback || tail(t->fallback));
  case Lam::Kind::Catch: return std::all_of(t->args.begin(), t->args.end(), tail);
  default: return no(t);
  }
}

class Emitter {
public:
  Emitter(const LUnit &unit, const EmitOptions &options) : unit_(unit), options_(options)
  {
    unit_atom_.kind = SConst::Kind::Atom;
  }
  ObjectUnit run();

private:
  const LUnit &unit_;
  const EmitOptions &options_;
  ObjectUnit out_;

  std::vector<Insn> code_;
  std::vector<int> label_at_; // instruction index of each label
  std::vector<std::vector<int>> tables_;
  std::vector<Relocation> relocs_; // offsets relative to the instruction's operands
  std::vector<Location> positions_;
  bool dead_ = false;           // the current point is unreachable
  int last_label_insn_ = -1;    // the instruction index where the last label was defined

  std::vector<LVar *> locals_;  // back() is local 0
  std::vector<PendingFunction> *queue_ = nullptr;
  struct ExitTarget {
    int label;
    size_t depth;
  };
  std::map<int, ExitTarget> exits_;
  // The functions of `let rec` made loops (let_loop): a call jumps to the
  // start of the body with the locals as they were at the `let rec` and the
  // parameters bound afresh; from inside the body the jump is a back edge.
  struct LoopTarget {
    int start;
    size_t depth;
    const std::vector<LVar *> *params;
    std::vector<size_t> order; // the parameters' indices, deepest first
    bool inside = false;
  };
  std::map<const LVar *, LoopTarget> loops_;
  // Raises of a local placed after the code of the function (or phrase)
  // that jumps to them (tag_chain): the label, the local, the position.
  struct ColdRaise {
    int label;
    int local;
    Location loc;
  };
  std::vector<ColdRaise> cold_;
  std::map<const SConst *, int> constant_slots_;
  std::map<int32_t, int> integer_slots_; // integers beyond 16 bits, one slot per value
  std::deque<LVar> temporaries_;         // locals the emitter itself binds
  std::deque<Lam> checks_;               // the empty functions of stack checks
  std::deque<Lam> moved_;                // terms the emitter makes (moved_loop, loop_call)
  std::set<const Lam *> loops_made_;     // the moved `let rec`s, loops where they stand
  SConst unit_atom_;                     // their result
  int unchecked_ = 0; // words pushed (at most) since the last stack check
  size_t entry_locals_ = 0; // locals in scope when the running function was entered

  // ---- instructions ----
  int new_label()
  {
    label_at_.push_back(-1);
    return (int)label_at_.size() - 1;
  }
  void define(int label)
  {
    // A jump to the very next instruction is dropped, unless a label names it.
    if (!code_.empty() && code_.back().op == JUMP && code_.back().label == label &&
        last_label_insn_ < (int)code_.size() - 1)
      code_.pop_back();
    label_at_[label] = (int)code_.size();
    last_label_insn_ = (int)code_.size();
    dead_ = false;
  }
  Insn &emit(int op, int32_t arg = 0)
  {
    static Insn sink;
    if (dead_) {
      sink = Insn{};
      return sink;
    }
    Insn insn;
    insn.op = (uint8_t)op;
    insn.arg = arg;
    code_.push_back(insn);
    if (is_barrier(op)) dead_ = true;
    return code_.back();
  }
  void jump(int op, int label) { emit(op).label = label; }
  // Whether `insn` is the instruction just emitted (not the sink of dead code).
  bool live(const Insn &insn) const { return !code_.empty() && &insn == &code_.back(); }
  void reloc(Insn &insn, RelocKind kind, const std::string &module, const std::string &name,
             uint32_t index, uint32_t sub_offset = 0)
  {
    if (!live(insn)) return;
    Relocation r;
    r.kind = kind;
    r.module = module;
    r.name = name;
    r.index = index;
    r.offset = sub_offset;
    insn.reloc = (int)relocs_.size();
    relocs_.push_back(std::move(r));
  }
  void position(Insn &insn, Location loc)
  {
    if (!options_.debug || !loc.file || !live(insn)) return;
    insn.position = (int)positions_.size();
    positions_.push_back(loc);
  }
  void tag_operand(Insn &insn, const TagRef &tag)
  {
    if (!tag.exception) return;
    if (tag.own >= 0)
      reloc(insn, RelocKind::own_exception, "", "", (uint32_t)tag.own);
    else
      reloc(insn, RelocKind::exception_tag, tag.module, tag.name, 0);
  }
  void global_operand(Insn &insn, const GlobalRef &g)
  {
    if (g.own >= 0)
      reloc(insn, RelocKind::own_slot, "", "", (uint32_t)g.own);
    else
      reloc(insn, RelocKind::global, g.module, g.name, 0);
  }

  // ---- locals ----
  int local_index(const LVar *v, Location loc)
  {
    for (size_t i = locals_.size(); i-- > 0;)
      if (locals_[i] == v) {
        size_t index = locals_.size() - 1 - i;
        if (index >= max_locals)
          error(loc, "this expression needs more than 256 local variables in scope");
        return (int)index;
      }
    throw std::logic_error("emit: unbound variable " + v->name);
  }
  // Locals 0 to 3 in their short forms; the others as GET_LOCAL n, which
  // the load-time fusion joins to a PUSH before it and to a comparison and
  // jump after it (it has no such forms for GET_LOCAL_4 and GET_LOCAL_5).
  void get_local(int n)
  {
    if (n <= 3)
      emit(GET_LOCAL_0 + n);
    else
      emit(GET_LOCAL, n);
  }
  void bind(LVar *v)
  {
    emit(BIND_LOCAL);
    locals_.push_back(v);
  }
  // Drops the n most recent locals, merged with an unbinding just before.
  void unbind(size_t n)
  {
    if (n == 0 || dead_) return;
    if (!code_.empty() && last_label_insn_ != (int)code_.size()) {
      Insn &last = code_.back();
      if (last.op == UNBIND_LOCAL || last.op == UNBIND_LOCALS) {
        size_t total = n + (last.op == UNBIND_LOCAL ? 1 : (size_t)last.arg);
        if (total <= 255) {
          last.op = UNBIND_LOCALS;
          last.arg = (int32_t)total;
          return;
        }
      }
    }
    while (n > 0) {
      size_t k = std::min<size_t>(n, 255);
      if (k == 1)
        emit(UNBIND_LOCAL);
      else
        emit(UNBIND_LOCALS, (int32_t)k);
      n -= k;
    }
  }

  // ---- constants ----
  uint32_t pool_node(const SConst *c);
  int constant_slot(const SConst *c);
  void load_const(const SConst *c);
  void load_int(int32_t n);

  // ---- expressions ----
  void expr(const Lam *t, bool tail);
  void ret(bool tail)
  {
    if (tail) emit(RETURN);
  }
  void push_args(const std::vector<Lam *> &args, size_t first);
  // Before code that pushes `words` more (the accumulator is dead here).
  void reserve(int words);
  void apply(const Lam *t, bool tail);
  void prim(const Lam *t, bool tail);
  void branch(const Lam *cond, int label, bool when);
  void switch_(const Lam *t, bool tail);
  void jump_table(const Lam *t, int32_t lo, int32_t hi, bool checked, int fallback, int end,
                  bool tail);
  void tag_chain(const Lam *t, bool tail);
  void int_cases(const Lam *t, std::vector<size_t> &order, size_t lo, size_t hi, int fallback,
                 int end, bool tail);
  void case_body(const Lam *body, int end, bool tail)
  {
    expr(body, tail);
    if (!tail) jump(JUMP, end);
  }
  void let_rec(const Lam *t, bool tail);
  Lam *moved_loop(const Lam *t, int steps = 32);
  void let_loop(const Lam *t, bool tail);
  void loop_call(const Lam *t, LoopTarget &loop);
  void for_loop(const Lam *t, bool tail);
  void flush_cold();
  void closure(const Lam *fn, int label_op);
  void function_body(const PendingFunction &f);
  void flush_functions(std::vector<PendingFunction> &queue);

  // ---- layout ----
  std::vector<uint32_t> layout();
  bool relax(const std::vector<uint32_t> &addr);
  void encode(const std::vector<uint32_t> &addr);
};

// ---- constants ----

uint32_t Emitter::pool_node(const SConst *c)
{
  constant_pool &pool = out_.constants;
  switch (c->kind) {
  case SConst::Kind::Int: return pool.add_integer(c->int_value);
  case SConst::Kind::Float: {
    uint64_t bits;
    static_assert(sizeof bits == sizeof c->float_value);
    __builtin_memcpy(&bits, &c->float_value, sizeof bits);
    return pool.add_float(bits);
  }
  case SConst::Kind::String: return pool.add_string(c->text);
  case SConst::Kind::Atom: return pool.add_atom((uint8_t)c->tag);
  case SConst::Kind::Block: {
    std::vector<uint32_t> fields;
    for (const SConst *f : c->fields) fields.push_back(pool_node(f));
    return pool.add_block((uint8_t)c->tag, fields);
  }
  }
  return 0;
}

// One slot per constant node: a string literal is one constant, whose
// mutation its next evaluation sees.
int Emitter::constant_slot(const SConst *c)
{
  auto found = constant_slots_.find(c);
  if (found != constant_slots_.end()) return found->second;
  UnitSlot slot;
  slot.value = pool_node(c);
  out_.slots.push_back(slot);
  int index = (int)out_.slots.size() - 1;
  constant_slots_[c] = index;
  return index;
}

void Emitter::load_int(int32_t n)
{
  int64_t word = 2 * (int64_t)n + 1;
  if (byte_immediate(n))
    emit(CONST_U8, (int32_t)word);
  else if (word >= -32768 && word <= 32767)
    emit(CONST_S16, (int32_t)word);
  else {
    auto found = integer_slots_.find(n);
    if (found == integer_slots_.end()) {
      UnitSlot slot;
      slot.value = out_.constants.add_integer(n);
      out_.slots.push_back(slot);
      found = integer_slots_.emplace(n, (int)out_.slots.size() - 1).first;
    }
    reloc(emit(GLOBAL_GET), RelocKind::own_slot, "", "", (uint32_t)found->second);
  }
}

void Emitter::load_const(const SConst *c)
{
  switch (c->kind) {
  case SConst::Kind::Int: load_int(c->int_value); return;
  case SConst::Kind::Atom:
    if (c->tag <= 9)
      emit(CONST_ATOM_0 + c->tag);
    else
      emit(CONST_ATOM, c->tag);
    return;
  default: break;
  }
  if (dead_) return;
  reloc(emit(GLOBAL_GET), RelocKind::own_slot, "", "", (uint32_t)constant_slot(c));
}

// ---- expressions ----

void Emitter::expr(const Lam *t, bool tail)
{
  switch (t->kind) {
  case Lam::Kind::Var:
    get_local(local_index(t->var, t->loc));
    ret(tail);
    return;
  case Lam::Kind::Const:
    load_const(t->constant);
    ret(tail);
    return;
  case Lam::Kind::Function:
    closure(t, MAKE_CLOSURE);
    ret(tail);
    return;
  case Lam::Kind::Apply: apply(t, tail); return;
  case Lam::Kind::Let: {
    int unchecked = unchecked_;
    reserve(1);
    expr(t->args[0], false);
    bind(t->var);
    unchecked_++;
    expr(t->args[1], tail);
    locals_.pop_back();
    if (!tail) unbind(1);
    unchecked_ = std::min(unchecked_, unchecked);
    return;
  }
  case Lam::Kind::LetRec: let_rec(t, tail); return;
  case Lam::Kind::Prim: prim(t, tail); return;
  case Lam::Kind::Seq: {
    // A loop down the chain of a long sequence. A constant or a variable
    // evaluated for its effect has none.
    for (; t->kind == Lam::Kind::Seq; t = t->args[1]) {
      Lam::Kind first = t->args[0]->kind;
      if (first != Lam::Kind::Const && first != Lam::Kind::Var) expr(t->args[0], false);
    }
    expr(t, tail);
    return;
  }
  case Lam::Kind::If: {
    int else_ = new_label(), end = new_label();
    branch(t->args[0], else_, false);
    case_body(t->args[1], end, tail);
    define(else_);
    expr(t->args[2], tail);
    define(end);
    if (tail) dead_ = true;
    return;
  }
  case Lam::Kind::Switch: switch_(t, tail); return;
  case Lam::Kind::Catch: {
    int end = new_label();
    std::vector<int> handlers;
    for (int id : t->exit_ids) {
      handlers.push_back(new_label());
      exits_[id] = {handlers.back(), locals_.size()};
    }
    case_body(t->args[0], end, tail);
    for (size_t i = 0; i < handlers.size(); i++) {
      define(handlers[i]);
      if (i + 1 < handlers.size())
        case_body(t->args[i + 1], end, tail);
      else
        expr(t->args[i + 1], tail);
    }
    define(end);
    if (tail) dead_ = true;
    return;
  }
  case Lam::Kind::Exit: {
    const ExitTarget &target = exits_.at(t->exit_id);
    unbind(locals_.size() - target.depth);
    jump(JUMP, target.label);
    return;
  }
  case Lam::Kind::Try: {
    int handler = new_label(), end = new_label();
    // A trap frame, a copy of the cache (at most the function's own
    // locals), a mark.
    int unchecked = unchecked_;
    int words = 6 + (int)(locals_.size() - entry_locals_);
    reserve(words);
    jump(PUSH_HANDLER, handler);
    unchecked_ += words;
    expr(t->args[0], false);
    unchecked_ = std::min(unchecked_, unchecked + 1);
    emit(POP_HANDLER);
    if (tail)
      emit(RETURN);
    else
      jump(JUMP, end);
    define(handler);
    locals_.push_back(t->var);
    expr(t->args[1], tail);
    locals_.pop_back();
    if (!tail) unbind(1);
    define(end);
    if (tail) dead_ = true;
    return;
  }
  case Lam::Kind::While: {
    int top = new_label(), test = new_label();
    jump(JUMP, test);
    define(top);
    expr(t->args[1], false);
    emit(POLL);
    define(test);
    branch(t->args[0], top, true);
    emit(CONST_ATOM_0);
    ret(tail);
    return;
  }
  case Lam::Kind::For: for_loop(t, tail); return;
  }
}

// Pushes args[last] .. args[first + 1], then evaluates args[first] into
// the accumulator: the order of evaluation is right to left.
void Emitter::push_args(const std::vector<Lam *> &args, size_t first)
{
  for (size_t i = args.size(); i-- > first + 1;) {
    reserve(1);
    expr(args[i], false);
    emit(PUSH);
    unchecked_++;
  }
  expr(args[first], false);
}

void Emitter::reserve(int words)
{
  if (unchecked_ + words <= max_unchecked_words || dead_) return;
  Lam &fn = checks_.emplace_back();
  fn.kind = Lam::Kind::Function;
  fn.params = {&temporaries_.emplace_back()};
  Lam &unit = checks_.emplace_back();
  unit.kind = Lam::Kind::Const;
  unit.constant = &unit_atom_;
  fn.args = {&unit};
  emit(PUSH_MARK);
  emit(CONST_ATOM_0);
  emit(PUSH);
  closure(&fn, MAKE_CLOSURE);
  emit(CALL);
  unchecked_ = 0;
}

bool is_global_get(const Lam *t)
{
  return t->kind == Lam::Kind::Prim && t->prim.kind == LPrim::Kind::GetGlobal;
}

void Emitter::apply(const Lam *t, bool tail)
{
  const Lam *fn = t->args[0];
  if (fn->kind == Lam::Kind::Var) {
    auto loop = loops_.find(fn->var);
    if (loop != loops_.end()) {
      loop_call(t, loop->second);
      return;
    }
  }
  int unchecked = unchecked_;
  if (!tail) {
    reserve(1);
    emit(PUSH_MARK);
    unchecked_++;
  }
  push_args(t->args, 1);
  unchecked_ = std::min(unchecked_, unchecked);
  if (is_global_get(fn)) {
    Insn &insn = emit(tail ? PUSH_TAIL_CALL_GLOBAL : PUSH_CALL_GLOBAL);
    global_operand(insn, fn->prim.global);
    position(insn, t->loc);
    return;
  }
  emit(PUSH);
  expr(fn, false);
  position(emit(tail ? TAIL_CALL : CALL), t->loc);
}

void Emitter::prim(const Lam *t, bool tail)
{
  const LPrim &p = t->prim;
  size_t n = t->args.size();
  if (p.kind == LPrim::Kind::MakeBlock && n > max_block_fields)
    throw std::logic_error("emit: a block of more fields than one MAKE_BLOCK may pop");
  if ((p.kind == LPrim::Kind::Field || p.kind == LPrim::Kind::SetField) && p.operand > 255) {
    // A field beyond a byte's reach: as a vector element, by its index.
    Lam index;
    SConst value;
    value.int_value = p.operand;
    index.constant = &value;
    std::vector<Lam *> args = {t->args[0], &index};
    if (p.kind == LPrim::Kind::SetField) args.push_back(t->args[1]);
    int unchecked = unchecked_;
    push_args(args, 0);
    unchecked_ = std::min(unchecked_, unchecked);
    emit(p.kind == LPrim::Kind::Field ? VECTOR_GET : VECTOR_SET);
    ret(tail);
    return;
  }
  int unchecked = unchecked_;
  if (n > 0) push_args(t->args, 0);
  unchecked_ = std::min(unchecked_, unchecked);
  switch (p.kind) {
  case LPrim::Kind::Instr: emit(p.opcode, p.operand); break;
  case LPrim::Kind::Field:
    if (p.operand <= 3)
      emit(GET_FIELD_0 + p.operand);
    else
      emit(GET_FIELD, p.operand);
    break;
  case LPrim::Kind::SetField:
    if (p.operand <= 3)
      emit(SET_FIELD_0 + p.operand);
    else
      emit(SET_FIELD, p.operand);
    break;
  case LPrim::Kind::MakeBlock: {
    if (n == 0) {
      if (!p.tag.exception && p.tag.tag <= 9) {
        emit(CONST_ATOM_0 + p.tag.tag);
      } else {
        Insn &insn = emit(CONST_ATOM, p.tag.tag);
        tag_operand(insn, p.tag);
      }
    } else if (n <= 4) {
      Insn &insn = emit(MAKE_BLOCK_1 + (int)n - 1, p.tag.tag);
      tag_operand(insn, p.tag);
    } else {
      Insn &insn = emit(MAKE_BLOCK, (int32_t)((n << 10) | (uint32_t)p.tag.tag));
      tag_operand(insn, p.tag);
    }
    break;
  }
  case LPrim::Kind::CCall: {
    Insn *insn;
    if (n <= 5) {
      insn = &emit(PRIM_CALL_1 + (int)(n == 0 ? 0 : n - 1));
      if (!dead_) reloc(*insn, RelocKind::primitive, "", p.name, 0);
    } else {
      insn = &emit(PRIM_CALL_N, (int32_t)n);
      if (!dead_) reloc(*insn, RelocKind::primitive, "", p.name, 0, 1);
    }
    position(*insn, t->loc);
    break;
  }
  case LPrim::Kind::GetGlobal: global_operand(emit(GLOBAL_GET), p.global); break;
  case LPrim::Kind::SetGlobal: global_operand(emit(GLOBAL_SET), p.global); break;
  case LPrim::Kind::GlobalSlot: emit(GLOBAL_GET, p.operand); break;
  case LPrim::Kind::ExceptionNames:
    reloc(emit(GLOBAL_GET), RelocKind::exception_names, "", "", 0);
    break;
  case LPrim::Kind::Raise: position(emit(RAISE), t->loc); return;
  case LPrim::Kind::Identity: break;
  }
  ret(tail);
}

// Jumps to `label` when cond's value is `when` (true: a block whose tag is
// not 0), falls through otherwise.
void Emitter::branch(const Lam *cond, int label, bool when)
{
  if (cond->kind == Lam::Kind::Const && cond->constant->kind == SConst::Kind::Atom) {
    if ((cond->constant->tag != 0) == when) jump(JUMP, label);
    return;
  }
  if (cond->kind == Lam::Kind::Let) {
    // A test with a local of its own (the body of a small function whose
    // argument is no variable): the test on the value bound, the local
    // dropped on both ways out, the way to `label` being a jump anyway.
    int unchecked = unchecked_;
    reserve(1);
    expr(cond->args[0], false);
    bind(cond->var);
    unchecked_++;
    int stay = new_label();
    branch(cond->args[1], stay, !when);
    locals_.pop_back();
    unbind(1);
    jump(JUMP, label);
    define(stay);
    unbind(1);
    unchecked_ = std::min(unchecked_, unchecked);
    return;
  }
  if (cond->kind == Lam::Kind::Prim && cond->prim.kind == LPrim::Kind::Instr) {
    int op = cond->prim.opcode;
    if (op == NOT) {
      branch(cond->args[0], label, !when);
      return;
    }
    int jump_op = compare_jump(op, when);
    if (jump_op >= 0) {
      expr(cond->args[1], false);
      emit(PUSH);
      expr(cond->args[0], false);
      jump(jump_op, label);
      return;
    }
  }
  if (cond->kind == Lam::Kind::If) {
    const Lam *a = cond->args[1], *b = cond->args[2];
    auto is_atom = [](const Lam *l, int tag) {
      return l->kind == Lam::Kind::Const && l->constant->kind == SConst::Kind::Atom &&
             l->constant->tag == tag;
    };
    // c && a is if c then a else false; c || b is if c then true else b.
    if (is_atom(b, 0)) {
      if (!when) {
        branch(cond->args[0], label, false);
        branch(a, label, false);
      } else {
        int skip = new_label();
        branch(cond->args[0], skip, false);
        branch(a, label, true);
        define(skip);
      }
      return;
    }
    if (is_atom(a, 1)) {
      if (when) {
        branch(cond->args[0], label, true);
        branch(b, label, true);
      } else {
        int skip = new_label();
        branch(cond->args[0], skip, true);
        branch(b, label, false);
        define(skip);
      }
      return;
    }
  }
  expr(cond, false);
  jump(when ? JUMP_IF_TRUE : JUMP_IF_FALSE, label);
}

// The cases of a switch through a table indexed by the integer in the
// accumulator minus `lo`; with `checked`, a value outside lo..hi goes to
// `fallback` first.
void Emitter::jump_table(const Lam *t, int32_t lo, int32_t hi, bool checked, int fallback,
                         int end, bool tail)
{
  if (checked) {
    emit(PUSH);
    load_int(lo);
    emit(PUSH);
    load_int(hi);
    Insn &check = emit(RANGE_CHECK);
    check.label = check.label2 = fallback;
  }
  std::vector<int> entries((size_t)(hi - lo + 1), fallback);
  std::vector<int> case_labels;
  for (const TagRef &key : t->keys) {
    case_labels.push_back(new_label());
    entries[(size_t)(key.tag - lo)] = case_labels.back();
  }
  Insn &table = emit(JUMP_TABLE, (int32_t)entries.size());
  table.table = (int)tables_.size();
  tables_.push_back(entries);
  for (size_t i = 0; i < t->keys.size(); i++) {
    define(case_labels[i]);
    case_body(t->cases[i], end, tail);
  }
}

void Emitter::switch_(const Lam *t, bool tail)
{
  size_t n = t->keys.size();
  if (n == 0) {
    expr(t->fallback, tail);
    return;
  }
  int end = new_label();
  if (t->on_tag) {
    bool exceptions = false;
    int lo = 255, hi = 0;
    for (const TagRef &k : t->keys) {
      exceptions |= k.exception;
      lo = std::min(lo, k.tag);
      hi = std::max(hi, k.tag);
    }
    if (exceptions || n <= 3 || hi - lo + 1 > 3 * (int)n || (!t->fallback && lo != 0)) {
      tag_chain(t, tail);
      return;
    }
    // Without a fallback every tag from 0 is a key: no range to check.
    int fallback = t->fallback ? new_label() : -1;
    expr(t->args[0], false);
    emit(TAG_OF);
    jump_table(t, t->fallback ? lo : 0, hi, t->fallback != nullptr, fallback, end, tail);
    if (t->fallback) {
      define(fallback);
      expr(t->fallback, tail);
    }
    define(end);
    if (tail) dead_ = true;
    return;
  }
  // An integer switch: a table when the keys are dense, else a search.
  if (!t->fallback) throw std::logic_error("emit: an integer switch without a fallback");
  std::vector<size_t> order(n);
  for (size_t i = 0; i < n; i++) order[i] = i;
  std::sort(order.begin(), order.end(),
            [&](size_t a, size_t b) { return t->keys[a].tag < t->keys[b].tag; });
  int32_t lo = t->keys[order.front()].tag, hi = t->keys[order.back()].tag;
  int fallback = new_label();
  int64_t span = (int64_t)hi - lo + 1;
  if (n >= 4 && span <= 255 && span <= 3 * (int64_t)n) {
    expr(t->args[0], false);
    jump_table(t, lo, hi, true, fallback, end, tail);
  } else {
    int_cases(t, order, 0, n, fallback, end, tail);
  }
  define(fallback);
  expr(t->fallback, tail);
  define(end);
  if (tail) dead_ = true;
}

// Keys order[lo..hi) of an integer switch: equality tests for a few,
// otherwise halves split by an order test.
void Emitter::int_cases(const Lam *t, std::vector<size_t> &order, size_t lo, size_t hi,
                        int fallback, int end, bool tail)
{
  if (hi - lo <= 4) {
    for (size_t k = lo; k < hi; k++) {
      size_t i = order[k];
      int next = new_label();
      load_int(t->keys[i].tag);
      emit(PUSH);
      expr(t->args[0], false);
      jump(JUMP_IF_NE, next);
      case_body(t->cases[i], end, tail);
      define(next);
    }
    jump(JUMP, fallback);
    return;
  }
  size_t mid = lo + (hi - lo) / 2;
  int upper = new_label();
  load_int(t->keys[order[mid]].tag);
  emit(PUSH);
  expr(t->args[0], false);
  jump(JUMP_IF_GE, upper);
  int_cases(t, order, lo, mid, fallback, end, tail);
  define(upper);
  int_cases(t, order, mid, hi, fallback, end, tail);
}

// A switch on tags as a chain of tag tests (the scrutinee stays in the
// accumulator across them). Without a fallback the last key needs no test.
void Emitter::tag_chain(const Lam *t, bool tail)
{
  int end = new_label();
  expr(t->args[0], false);
  size_t n = t->keys.size();
  for (size_t i = 0; i < n; i++) {
    bool last = i + 1 == n;
    if (last && !t->fallback) {
      expr(t->cases[i], tail);
      break;
    }
    int next = new_label();
    Insn &test = emit(JUMP_IF_NOT_TAG, t->keys[i].tag);
    test.label = next;
    tag_operand(test, t->keys[i]);
    // A fallback that raises a local again (a handler's exception that no
    // case matches) goes after the function's code, so that the last case
    // goes on to what follows without a jump.
    const Lam *f = t->fallback;
    if (last && !tail && f->kind == Lam::Kind::Prim && f->prim.kind == LPrim::Kind::Raise &&
        f->args[0]->kind == Lam::Kind::Var) {
      cold_.push_back({next, local_index(f->args[0]->var, f->loc), f->loc});
      expr(t->cases[i], false);
      break;
    }
    case_body(t->cases[i], end, tail);
    define(next);
    if (last) expr(t->fallback, tail);
  }
  define(end);
  if (tail) dead_ = true;
}

// Whether `let rec f = fn in body` (of one function) can be a loop where it
// stands: every use of f, in body and in fn, a call with all its arguments
// whose value is the term's.
bool loop_shaped(const Lam *t)
{
  const LVar *f = t->params[0];
  const Lam *fn = t->args[0], *body = t->args[1];
  size_t arity = fn->params.size();
  return mentions(body, f) && only_tail_calls(body, f, arity) &&
         only_tail_calls(fn->args[0], f, arity);
}

// `let rec f = fn in body` whose body uses f in one of its operands only
// (a let's value or body, a part of a sequence, a branch, an argument), one
// that runs at most once: the place of that operand in body, or null.
Lam *const *sole_use(const Lam *t)
{
  const LVar *f = t->params[0];
  const Lam *body = t->args[1];
  std::vector<Lam *const *> operands;
  switch (body->kind) {
  case Lam::Kind::Try:
    // Not into the handler.
    if (mentions(body->args[1], f)) return nullptr;
    operands.push_back(&body->args[0]);
    break;
  case Lam::Kind::Switch:
    operands.push_back(&body->args[0]);
    for (Lam *const &c : body->cases) operands.push_back(&c);
    if (body->fallback) operands.push_back(&body->fallback);
    break;
  case Lam::Kind::Let:
  case Lam::Kind::Seq:
  case Lam::Kind::If:
  case Lam::Kind::Catch:
  case Lam::Kind::Prim:
  case Lam::Kind::Apply:
    for (Lam *const &a : body->args) operands.push_back(&a);
    break;
  default: return nullptr;
  }
  Lam *const *only = nullptr;
  for (Lam *const *operand : operands) {
    if (!mentions(*operand, f)) continue;
    if (only) return nullptr;
    only = operand;
  }
  return only;
}

// A `let rec` that is no loop where it stands but becomes one moved inwards,
// from operand to operand (sole_use), to a call whose value is the
// operand's (`let j = f i in ...`, `g (f i)`): the term with it moved, or
// null. It is moved only where it becomes a loop, as a closure made further
// in would keep the locals bound on the way alive with it. The loop sees
// the same variables (those bound on the way cannot name it), and making a
// function has no effect, so the program does what it did. The search goes
// `steps` operands in at most, as each step reads the rest of the term.
Lam *Emitter::moved_loop(const Lam *t, int steps)
{
  Lam *const *use = steps > 0 ? sole_use(t) : nullptr;
  if (!use) return nullptr;
  const Lam *body = t->args[1];
  Lam &inner = moved_.emplace_back(*t);
  inner.args = {t->args[0], *use};
  Lam *in_place = &inner;
  if (loop_shaped(&inner)) {
    loops_made_.insert(&inner);
  } else {
    in_place = moved_loop(&inner, steps - 1);
    if (!in_place) return nullptr;
  }
  // body, the operand replaced.
  Lam &outer = moved_.emplace_back(*body);
  auto replace = [&](const std::vector<Lam *> &from, std::vector<Lam *> &to) {
    for (size_t i = 0; i < from.size(); i++)
      if (&from[i] == use) to[i] = in_place;
  };
  replace(body->args, outer.args);
  replace(body->cases, outer.cases);
  if (&body->fallback == use) outer.fallback = in_place;
  return &outer;
}

void Emitter::let_rec(const Lam *t, bool tail)
{
  size_t n = t->params.size();
  const Lam *body = t->args.back();
  if (n == 1 && t->args[0]->kind == Lam::Kind::Function) {
    if (loops_made_.count(t) || loop_shaped(t)) {
      let_loop(t, tail);
      return;
    }
    if (const Lam *moved = moved_loop(t)) {
      expr(moved, tail);
      return;
    }
  }
  if (n == 1 && t->args[0]->kind == Lam::Kind::Function) {
    // The closure sees itself as its environment's variable 0.
    reserve(1);
    unchecked_++;
    locals_.push_back(t->params[0]);
    closure(t->args[0], BIND_REC_CLOSURE);
  } else {
    // Placeholders first, so that every value can capture every other;
    // each is then filled in place with the block its value makes.
    reserve((int)n + 1);
    unchecked_ += (int)n + 1;
    for (size_t i = 0; i < n; i++) {
      const Lam *v = t->args[i];
      size_t size = v->kind == Lam::Kind::Function ? 2 : v->args.size();
      emit(MAKE_DUMMY, (int32_t)size);
      bind(t->params[i]);
    }
    for (size_t i = 0; i < n; i++) {
      expr(t->args[i], false);
      emit(PUSH);
      get_local(local_index(t->params[i], t->loc));
      emit(FILL_DUMMY);
    }
  }
  expr(body, tail);
  locals_.resize(locals_.size() - n);
  if (!tail) unbind(n);
}

// Whether, in every call of f in t, the argument for parameter i is that
// parameter itself (`n` in `loop (i + 1) n (acc + i)`).
void passed_along(const Lam *t, const LVar *f, const std::vector<LVar *> &params,
                  std::vector<bool> &along)
{
  if (t->kind == Lam::Kind::Apply && t->args[0]->kind == Lam::Kind::Var && t->args[0]->var == f)
    for (size_t i = 0; i < params.size(); i++)
      along[i] = along[i] && t->args[i + 1]->kind == Lam::Kind::Var &&
                 t->args[i + 1]->var == params[i];
  for (const Lam *a : t->args) passed_along(a, f, params, along);
  for (const Lam *c : t->cases) passed_along(c, f, params, along);
  if (t->fallback) passed_along(t->fallback, f, params, along);
}

// The order in which a loop binds its parameters: those that every call
// from its body passes along first (deepest), so that those calls leave
// them bound, then the others; each group in the order of the parameters.
std::vector<size_t> binding_order(const Lam *fn, const LVar *f)
{
  std::vector<bool> along(fn->params.size(), true);
  passed_along(fn->args[0], f, fn->params, along);
  std::vector<size_t> order;
  for (size_t i = 0; i < along.size(); i++)
    if (along[i]) order.push_back(i);
  for (size_t i = 0; i < along.size(); i++)
    if (!along[i]) order.push_back(i);
  return order;
}

// `let rec f = fun x y -> e in body` where every use of f, in body and in
// e, is a call with all its arguments whose value is the term's: no
// closure. Body comes first, its calls of f jumping to e; e follows, its
// calls of f jumping back to its start (after a poll). The value of body or
// e, when it is not such a call, is the term's.
void Emitter::let_loop(const Lam *t, bool tail)
{
  const Lam *fn = t->args[0];
  const LVar *f = t->params[0];
  size_t depth = locals_.size();
  LoopTarget &loop = loops_[f] = {new_label(), depth, &fn->params, binding_order(fn, f)};
  int unchecked = unchecked_;
  int end = new_label();
  expr(t->args[1], tail);
  if (!tail) jump(JUMP, end);
  define(loop.start);
  loop.inside = true;
  for (size_t i : loop.order) locals_.push_back(fn->params[i]);
  unchecked_ = unchecked + (int)fn->params.size();
  expr(fn->args[0], tail);
  locals_.resize(depth);
  if (!tail) unbind(fn->params.size());
  loops_.erase(f);
  define(end);
  if (tail) dead_ = true;
  unchecked_ = std::min(unchecked_, unchecked);
}

// A call of a loop's function: the locals bound since the loop's `let rec`
// dropped, the parameters bound to the arguments in the loop's order
// (binding_order), then the jump. From inside the body, the first
// parameters of that order that the call passes as themselves stay bound
// (`go x t` in `let rec go x l`, and those every call passes along). The
// others are evaluated as a call's arguments, right to left: the first in
// the accumulator, each of the others on the argument stack, which
// TAKE_ARG pops as the new local 0 in one instruction (an argument is a
// value, never the mark that would make it a partial application; the
// load-time fusion joins two TAKE_ARGs in one). When the loop's order
// differs from theirs, the arguments that are neither variables nor
// constants are first bound to locals, right to left, if there are two or
// more (one such may be evaluated in any place), and all are then pushed
// in the loop's order.
void Emitter::loop_call(const Lam *t, LoopTarget &loop)
{
  const std::vector<LVar *> &params = *loop.params;
  const std::vector<size_t> &order = loop.order;
  size_t n = params.size(), kept = 0;
  auto arg = [&](size_t k) { return t->args[order[k] + 1]; };
  while (loop.inside && kept < n && arg(kept)->kind == Lam::Kind::Var &&
         arg(kept)->var == params[order[kept]])
    kept++;
  int unchecked = unchecked_;
  size_t locals = locals_.size();
  std::vector<const Lam *> values(t->args.begin() + 1, t->args.end());
  auto simple = [](const Lam *a) { return a->kind == Lam::Kind::Var || a->kind == Lam::Kind::Const; };
  size_t effects = 0;
  for (size_t k = kept; k < n; k++) effects += !simple(arg(k));
  if (!std::is_sorted(order.begin() + (long)kept, order.end()) && effects > 1)
    for (size_t i = n; i-- > 0;) {
      if (simple(values[i])) continue;
      reserve(1);
      expr(values[i], false);
      LVar &value = temporaries_.emplace_back();
      value.name = "argument";
      bind(&value);
      unchecked_++;
      Lam &read = moved_.emplace_back();
      read.kind = Lam::Kind::Var;
      read.var = &value;
      values[i] = &read;
    }
  for (size_t k = n; k-- > kept + 1;) {
    reserve(1);
    expr(values[order[k]], false);
    emit(PUSH);
    unchecked_++;
  }
  if (kept < n) expr(values[order[kept]], false);
  unbind(locals_.size() - (loop.depth + kept));
  locals_.resize(locals);
  if (kept < n) emit(BIND_LOCAL);
  for (size_t k = kept + 1; k < n; k++) emit(TAKE_ARG);
  unchecked_ = std::min(unchecked_, unchecked);
  if (loop.inside) emit(POLL);
  jump(JUMP, loop.start);
}

// The loop variable is local 0. A bound that is an integer of CONST_U8 is
// loaded where it is tested, which the load-time fusion makes one
// instruction with the test; any other is evaluated once, after the start,
// into local 1. Each iteration binds the variable afresh, so a closure made
// in the body keeps that iteration's value. The test for the last value
// comes before the step, so a loop up to max_int ends.
void Emitter::for_loop(const Lam *t, bool tail)
{
  const Lam *bound = t->args[1];
  bool read_in_place = bound->kind == Lam::Kind::Const &&
                       bound->constant->kind == SConst::Kind::Int &&
                       byte_immediate(bound->constant->int_value);
  size_t temporaries = read_in_place ? 1 : 2;
  int unchecked = unchecked_;
  reserve(3);
  unchecked_ += 3;
  expr(t->args[0], false);
  if (!read_in_place) {
    LVar &once = temporaries_.emplace_back();
    once.name = "bound";
    emit(PUSH);
    expr(bound, false);
    bind(&once);
    emit(POP);
  }
  bind(t->var);
  auto test = [&](int op, int label) {
    if (read_in_place)
      expr(bound, false);
    else
      emit(GET_LOCAL_1);
    emit(PUSH);
    emit(GET_LOCAL_0);
    jump(op, label);
  };
  // The step comes before the body, so that the test after the body is
  // the loop's only jump.
  int step = new_label(), body = new_label(), end = new_label();
  test(t->downto ? JUMP_IF_LT : JUMP_IF_GT, end);
  jump(JUMP, body);
  define(step);
  emit(GET_LOCAL_0);
  emit(t->downto ? DEC_INT : INC_INT);
  emit(UNBIND_LOCAL);
  emit(BIND_LOCAL);
  emit(POLL);
  define(body);
  expr(t->args[2], false);
  test(JUMP_IF_NE, step);
  define(end);
  locals_.resize(locals_.size() - temporaries);
  unbind(temporaries);
  unchecked_ = std::min(unchecked_, unchecked);
  emit(CONST_ATOM_0);
  ret(tail);
}

void Emitter::closure(const Lam *fn, int label_op)
{
  int label = new_label();
  jump(label_op, label);
  queue_->push_back({fn, label, locals_});
}

void Emitter::function_body(const PendingFunction &f)
{
  std::vector<LVar *> saved = std::move(locals_);
  int saved_unchecked = unchecked_;
  size_t saved_entry = entry_locals_;
  locals_ = f.env;
  entry_locals_ = locals_.size();
  define(f.label);
  // The functions this one makes (a stack check's among them) follow it.
  std::vector<PendingFunction> inner;
  std::vector<PendingFunction> *outer = queue_;
  queue_ = &inner;
  const std::vector<LVar *> &params = f.fn->params;
  locals_.push_back(params[0]);
  unchecked_ = 0; // the entry checked the stacks
  for (size_t i = 1; i < params.size(); i++) {
    reserve(1);
    emit(TAKE_ARG);
    unchecked_++;
    locals_.push_back(params[i]);
  }
  std::vector<ColdRaise> outer_cold = std::move(cold_);
  cold_.clear();
  expr(f.fn->args[0], true);
  flush_cold();
  cold_ = std::move(outer_cold);
  flush_functions(inner);
  queue_ = outer;
  locals_ = std::move(saved);
  unchecked_ = saved_unchecked;
  entry_locals_ = saved_entry;
}

// After code that does not fall through.
void Emitter::flush_cold()
{
  for (const ColdRaise &c : cold_) {
    define(c.label);
    get_local(c.local);
    position(emit(RAISE), c.loc);
  }
  cold_.clear();
}

void Emitter::flush_functions(std::vector<PendingFunction> &queue)
{
  for (PendingFunction &f : queue) function_body(f);
  queue.clear();
}

// ---- layout ----

std::vector<uint32_t> Emitter::layout()
{
  std::vector<uint32_t> addr(code_.size() + 1);
  uint32_t pc = 0;
  for (size_t i = 0; i < code_.size(); i++) {
    addr[i] = pc;
    const Insn &insn = code_[i];
    unsigned entries = insn.table >= 0 ? (unsigned)tables_[(size_t)insn.table].size() : 0;
    pc += 1 + operand_bytes(opcode_operands(insn.op), entries);
  }
  addr[code_.size()] = pc;
  return addr;
}

// Sends every reference that its 16 bits cannot hold through an island (a
// JUMP to the target) nearer to it. Returns whether it changed the code;
// the caller lays it out again, until nothing is out of reach.
bool Emitter::relax(const std::vector<uint32_t> &addr)
{
  struct Far {
    size_t insn;
    int *label;
    int64_t field;
  };
  std::vector<Far> far;
  auto check = [&](size_t i, int *label, int64_t field, int64_t base) {
    int64_t target = addr[(size_t)label_at_[(size_t)*label]];
    int64_t d = target - base;
    if (d < -32768 || d > 32767) far.push_back({i, label, field});
  };
  for (size_t i = 0; i < code_.size(); i++) {
    Insn &insn = code_[i];
    int64_t operands = addr[i] + 1;
    switch (opcode_operands(insn.op)) {
    case Opnd_OFS: check(i, &insn.label, operands, operands); break;
    case Opnd_U8_OFS: check(i, &insn.label, operands + 1, operands + 1); break;
    case Opnd_OFS_OFS:
      check(i, &insn.label, operands, operands);
      check(i, &insn.label2, operands + 2, operands + 2);
      break;
    case Opnd_TABLE:
      for (int &entry : tables_[(size_t)insn.table]) check(i, &entry, operands + 1, operands + 1);
      break;
    default: break;
    }
  }
  if (far.empty()) return false;

  // Insertion points: before instruction k, where no code falls through
  // (the previous instruction is a barrier), or any k with a skipping JUMP.
  std::vector<size_t> barriers;
  for (size_t k = 1; k <= code_.size(); k++)
    if (is_barrier(code_[k - 1].op)) barriers.push_back(k);
  struct Island {
    size_t before;
    int target;
    int label;
  };
  std::vector<Island> islands;
  auto reachable = [&](int64_t field, size_t k) {
    int64_t d = (int64_t)addr[k] - field;
    return d >= -island_reach && d <= island_reach;
  };
  // Each hop must make progress, or a chain would grow without end.
  auto far_enough = [&](int64_t field, size_t k) {
    int64_t d = (int64_t)addr[k] - field;
    return d <= -island_reach / 2 || d >= island_reach / 2;
  };
  for (Far &f : far) {
    int target = *f.label;
    int64_t target_addr = addr[(size_t)label_at_[(size_t)target]];
    bool forward = target_addr > f.field;
    // An island already planned for this target within reach.
    const Island *reuse = nullptr;
    for (const Island &is : islands)
      if (is.target == target && reachable(f.field, is.before) &&
          (forward ? (int64_t)addr[is.before] > f.field : (int64_t)addr[is.before] < f.field))
        reuse = &is;
    if (reuse) {
      *f.label = reuse->label;
      continue;
    }
    size_t chosen = SIZE_MAX;
    if (forward) {
      auto it = std::upper_bound(barriers.begin(), barriers.end(), f.insn);
      for (; it != barriers.end() && reachable(f.field, *it); ++it) chosen = *it;
      if (chosen != SIZE_MAX && !far_enough(f.field, chosen)) chosen = SIZE_MAX;
      if (chosen == SIZE_MAX) {
        size_t k = f.insn + 1;
        while (k < code_.size() && reachable(f.field, k + 1)) k++;
        chosen = k;
      }
    } else {
      for (size_t k : barriers) {
        if (k > f.insn) break;
        if (reachable(f.field, k) && (int64_t)addr[k] > target_addr) {
          if (far_enough(f.field, k)) chosen = k;
          break;
        }
      }
      if (chosen == SIZE_MAX) {
        size_t k = f.insn;
        while (k > 0 && reachable(f.field, k - 1)) k--;
        chosen = k;
      }
    }
    Island is{chosen, target, new_label()};
    islands.push_back(is);
    *f.label = is.label;
  }
  // Rebuild the code with the islands in place; labels keep their
  // instructions. Islands where code would fall into them go behind a JUMP
  // that skips them.
  std::stable_sort(islands.begin(), islands.end(),
                   [](const Island &a, const Island &b) { return a.before < b.before; });
  std::vector<Insn> code;
  std::vector<int> new_index(code_.size() + 1);
  size_t next = 0;
  for (size_t k = 0; k <= code_.size(); k++) {
    if (next < islands.size() && islands[next].before == k) {
      int skip = -1;
      if (k == 0 || !is_barrier(code_[k - 1].op)) {
        skip = new_label();
        Insn over;
        over.op = JUMP;
        over.label = skip;
        code.push_back(over);
      }
      for (; next < islands.size() && islands[next].before == k; next++) {
        label_at_[(size_t)islands[next].label] = -2 - (int)code.size(); // placed below
        Insn hop;
        hop.op = JUMP;
        hop.label = islands[next].target;
        code.push_back(hop);
      }
      if (skip >= 0) label_at_[(size_t)skip] = -2 - (int)code.size();
    }
    new_index[k] = (int)code.size();
    if (k < code_.size()) code.push_back(code_[k]);
  }
  // Labels of the old code move with their instructions; those of the
  // islands (encoded as -2 - index above) are already new indices.
  for (int &at : label_at_) {
    if (at >= 0)
      at = new_index[(size_t)at];
    else if (at <= -2)
      at = -2 - at;
  }
  code_ = std::move(code);
  return true;
}

void put16(std::vector<uint8_t> &b, int32_t v)
{
  b.push_back((uint8_t)(v & 0xFF));
  b.push_back((uint8_t)((v >> 8) & 0xFF));
}

void Emitter::encode(const std::vector<uint32_t> &addr)
{
  std::vector<uint8_t> &b = out_.code;
  b.reserve(addr.back());
  auto offset = [&](int label, int64_t base) {
    return (int32_t)((int64_t)addr[(size_t)label_at_[(size_t)label]] - base);
  };
  for (size_t i = 0; i < code_.size(); i++) {
    const Insn &insn = code_[i];
    uint32_t operands = addr[i] + 1;
    b.push_back(insn.op);
    switch (opcode_operands(insn.op)) {
    case Opnd_NONE: break;
    case Opnd_U8: b.push_back((uint8_t)insn.arg); break;
    case Opnd_S16:
    case Opnd_U16:
    case Opnd_PRIM: put16(b, insn.arg); break;
    case Opnd_OFS: put16(b, offset(insn.label, operands)); break;
    case Opnd_OFS_OFS:
      put16(b, offset(insn.label, operands));
      put16(b, offset(insn.label2, operands + 2));
      break;
    case Opnd_U8_OFS:
      b.push_back((uint8_t)insn.arg);
      put16(b, offset(insn.label, operands + 1));
      break;
    case Opnd_U8_PRIM:
      b.push_back((uint8_t)insn.arg);
      put16(b, insn.prim);
      break;
    case Opnd_U32:
      for (int s = 0; s < 32; s += 8) b.push_back((uint8_t)((uint32_t)insn.arg >> s));
      break;
    case Opnd_TABLE: {
      const std::vector<int> &entries = tables_[(size_t)insn.table];
      b.push_back((uint8_t)entries.size());
      for (int entry : entries) put16(b, offset(entry, operands + 1));
      break;
    }
    }
    if (insn.reloc >= 0) {
      Relocation r = relocs_[(size_t)insn.reloc];
      r.offset += operands;
      out_.relocations.push_back(std::move(r));
    }
    if (insn.position >= 0) {
      const Location &loc = positions_[(size_t)insn.position];
      int line, column;
      loc.file->position(loc.start, line, column);
      out_.positions.push_back({addr[i], (uint32_t)line, (uint32_t)column});
    }
  }
}

ObjectUnit Emitter::run()
{
  out_.module = unit_.module;
  out_.source_file = unit_.source_file;
  out_.exceptions = unit_.exceptions;
  for (const std::string &name : unit_.slot_names) out_.slots.push_back({name, std::nullopt});
  for (const Lam *phrase : unit_.phrases) {
    std::vector<PendingFunction> queue;
    queue_ = &queue;
    expr(phrase, false);
    if (!queue.empty() || !cold_.empty()) {
      int after = new_label();
      jump(JUMP, after);
      flush_cold();
      flush_functions(queue);
      define(after);
    }
    queue_ = nullptr;
  }
  std::vector<uint32_t> addr = layout();
  while (relax(addr)) addr = layout();
  encode(addr);
  for (const Relocation &r : out_.relocations) {
    if ((r.kind != RelocKind::global && r.kind != RelocKind::exception_tag) ||
        r.module == unit_.module)
      continue;
    bool known = false;
    for (const Dependency &d : out_.dependencies) known |= d.module == r.module;
    if (!known) out_.dependencies.push_back({r.module, 0});
  }
  return std::move(out_);
}

} // namespace

ObjectUnit emit_unit(const LUnit &unit, const EmitOptions &options)
{
  Emitter emitter(unit, options);
  return emitter.run();
}

void write_object(const Unit &unit, const Signature *interface, const InterfaceDigests &digests,
                  const EmitOptions &options, const std::string &path)
{
  TranslateOptions translate;
  if (interface) {
    for (const Signature::Item &item : interface->items) {
      if (item.kind == Signature::Item::Kind::Exception)
        translate.interface_exceptions.push_back(item.exception->name);
      else if (item.kind == Signature::Item::Kind::Value &&
               item.value->kind == ValueDesc::Kind::Global)
        translate.interface_values.insert(item.value->name);
    }
  }
  Arena arena;
  LamBuilder builder(arena);
  ObjectFile object;
  object.units.push_back(emit_unit(translate_unit(builder, unit, translate), options));
  ObjectUnit &emitted = object.units.back();
  emitted.interface_digest = digests.own;
  if (digests.used)
    for (Dependency &d : emitted.dependencies) d.interface_digest = digests.used(d.module);
  std::string message;
  if (!write_object_file(path, object, message)) {
    // The message names the file already.
    std::string prefix = path + ": ";
    file_error(path, message.compare(0, prefix.size(), prefix) == 0 ? message.substr(prefix.size())
                                                                    : message);
  }
}

} // namespace vesk
