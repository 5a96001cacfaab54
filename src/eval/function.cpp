// Function records: spec parsing, creation, argument gathering and calls.
#include "eval/function.h"

#include <alloca.h>

#include <cstring>

#include "core/errors.h"
#include "core/gc.h"
#include "core/series.h"
#include "core/stack.h"
#include "eval/eval.h"
#include "eval/natives.h"
#include "eval/object.h"
#include "syntax/loader.h"

FunctionRecord* g_runningNative = nullptr;
Value* (*g_routineCaller)(Value*, FunctionRecord*, Value*, int) = nullptr;

Value* MakeFunctionValue(Value* v, FunctionRecord* f) {
  ClearCell(v)->type = f->isRoutine ? T_ROUTINE : (f->isNative ? T_NATIVE : T_FUNCTION);
  v->func = f;
  if (f->isInfix) v->flags |= VF_INFIX;
  return v;
}

namespace {

template <typename T>
T* AllocArray(size_t n, bool atomic = true) {
  if (n == 0) n = 1;
  return static_cast<T*>(atomic ? GcAllocAtomic(sizeof(T) * n) : GcAlloc(sizeof(T) * n));
}

bool IsLocalRefinement(Sym s) { return SymCanon(s) == Intern("local"); }

// The binding of the first bound word in a block, depth-first, other than `skip` (the new
// function's own frame); null when there is none. Each series is looked at once, so a block that
// contains itself ends the search.
Context* FirstBinding(Series* s, const Context* skip, SeriesSet& seen) {
  if (!seen.Insert(s)) return nullptr;
  CheckStack();
  for (int32_t i = 0; i < s->length; ++i) {
    const Value& v = s->cells[i];
    if ((v.type == T_WORD || v.type == T_SET_WORD || v.type == T_GET_WORD) && v.word.binding &&
        v.word.binding != skip)
      return v.word.binding;
    if (HasValueSeries(v.type))
      if (Context* c = FirstBinding(v.series, skip, seen)) return c;
  }
  return nullptr;
}

Context* FirstBinding(const Value& block, const Context* skip) {
  if (!HasValueSeries(block.type) || !block.series) return nullptr;
  SeriesSet seen;
  return FirstBinding(block.series, skip, seen);
}

// An argument taken as written ('arg and :arg); unset at the end of the series.
void GatherLiteral(Value* slot, uint8_t kind, Series* s, int32_t* pos) {
  if (*pos >= s->length) {
    MakeUnset(slot);
    return;
  }
  Value* cell = &s->cells[(*pos)++];
  if (kind == ARG_LIT) {
    if (cell->type == T_WORD || cell->type == T_SET_WORD || cell->type == T_LIT_WORD) {
      *slot = *cell;
      slot->type = T_WORD;
      return;
    }
    if (cell->type == T_GET_WORD) {
      Value* v = LookupWord(cell);
      if (!v) RaiseError("not-defined", SymName(cell->sym));
      *slot = *v;
      return;
    }
  }
  *slot = *cell;
}

// The refinement of that name (ignoring case), or -1.
int FindRefinement(const FunctionRecord* f, Sym name) {
  Sym canon = SymCanon(name);
  for (int r = 0; r < f->refinementCount; ++r)
    if (SymCanon(f->refinementNames[r]) == canon) return r;
  return -1;
}

FunctionRecord* NewRecord() {
  auto* f = GcNew<FunctionRecord>();
  f->nativeIndex = -1;
  MakeNone(&f->spec);
  MakeNone(&f->body);
  return f;
}

}  // namespace

void ParseSpec(FunctionRecord* f, const Value& spec) {
  Series* s = spec.series;
  GcVector<Sym> args, refs, refArgs, locals;
  std::vector<uint8_t> argKinds, refArgKinds;
  std::vector<int32_t> refArgCounts;
  bool local = false;
  bool skipping = false;  // inside a refinement beyond the limit
  for (int32_t i = 0; s && i < s->length; ++i) {
    const Value& v = s->cells[i];
    if (v.type == T_REFINEMENT) {
      if (IsLocalRefinement(v.sym)) {
        local = true;
        continue;
      }
      local = false;
      skipping = refs.size() >= kMaxRefinements;
      if (!skipping) {
        refs.push_back(v.sym);
        refArgCounts.push_back(0);
      }
      continue;
    }
    if (v.type != T_WORD && v.type != T_LIT_WORD && v.type != T_GET_WORD) continue;
    uint8_t kind = v.type == T_WORD ? ARG_EVAL : (v.type == T_LIT_WORD ? ARG_LIT : ARG_GET);
    if (local) {
      if (locals.size() < kMaxLocals) locals.push_back(v.sym);
    } else if (refs.empty()) {
      if (args.size() < kMaxArgs) {
        args.push_back(v.sym);
        argKinds.push_back(kind);
      }
    } else if (!skipping && refArgs.size() < kMaxRefinementArgs) {
      refArgs.push_back(v.sym);
      refArgKinds.push_back(kind);
      refArgCounts.back()++;
    }
  }
  f->argCount = int32_t(args.size());
  f->refinementCount = int32_t(refs.size());
  f->refinementArgTotal = int32_t(refArgs.size());
  f->localCount = int32_t(locals.size());
  f->argNames = AllocArray<Sym>(args.size());
  f->argKinds = AllocArray<uint8_t>(args.size());
  f->refinementNames = AllocArray<Sym>(refs.size());
  f->refinementArgCounts = AllocArray<int32_t>(refs.size());
  f->refinementSlots = AllocArray<int32_t>(refs.size());
  f->refinementArgNames = AllocArray<Sym>(refArgs.size());
  f->refinementArgKinds = AllocArray<uint8_t>(refArgs.size());
  f->localNames = AllocArray<Sym>(locals.size());
  for (size_t i = 0; i < args.size(); ++i) f->argNames[i] = args[i], f->argKinds[i] = argKinds[i];
  for (size_t i = 0; i < refArgs.size(); ++i) f->refinementArgNames[i] = refArgs[i], f->refinementArgKinds[i] = refArgKinds[i];
  for (size_t i = 0; i < locals.size(); ++i) f->localNames[i] = locals[i];
  int32_t slot = f->argCount;
  for (size_t r = 0; r < refs.size(); ++r) {
    f->refinementNames[r] = refs[r];
    f->refinementArgCounts[r] = refArgCounts[r];
    f->refinementSlots[r] = slot;
    slot += 1 + refArgCounts[r];
  }
  f->slotCount = slot > kMaxSlots ? kMaxSlots : slot;
}

bool g_makingHelpers = false;

FunctionRecord* MakeFunction(const Value& spec, const Value& body, bool closure) {
  FunctionRecord* f = NewRecord();
  f->spec = spec;
  f->body = body;
  f->isClosure = closure;
  if (HasValueSeries(spec.type)) ParseSpec(f, spec);
  else ParseSpec(f, Value{});
  Context* frame = NewContext(nullptr, f->slotCount + f->localCount + 1);
  Value none;
  MakeNone(&none);
  int ra = 0;
  for (int i = 0; i < f->argCount; ++i) ContextAppend(frame, f->argNames[i], none);
  for (int r = 0; r < f->refinementCount; ++r) {
    ContextAppend(frame, f->refinementNames[r], none);
    for (int k = 0; k < f->refinementArgCounts[r]; ++k) ContextAppend(frame, f->refinementArgNames[ra++], none);
  }
  for (int i = 0; i < f->localCount; ++i) ContextAppend(frame, f->localNames[i], none);
  f->frame = frame;
  // A body of its own: a literal body made into a function again (a func in a loop, a method of
  // an object made per call) must not move the words of the functions made before.
  bool hasBody = HasValueSeries(body.type) && body.series;
  if (hasBody) f->body.series = CopyCode(body.series);
  f->isHelper = g_makingHelpers && g_current == g_global && !closure;
  if (hasBody) {
    if (f->isHelper) BindLexically(f->body, frame, g_global);
    else BindKnown(f->body, frame);
  }
  // The definer is where the body's other words live; the words of this frame do not count.
  Context* definer = FirstBinding(f->body, frame);
  if (!definer) definer = FirstBinding(spec, frame);
  if (!definer) definer = g_current;
  f->definer = definer;
  frame->parent = definer;
  return f;
}

FunctionRecord* MakeNativeFromSpec(const Value& spec) {
  FunctionRecord* f = NewRecord();
  f->isNative = true;
  f->spec = spec;
  if (HasValueSeries(spec.type)) ParseSpec(f, spec);
  else ParseSpec(f, Value{});
  return f;
}

void SetNativeRow(FunctionRecord* f, int row) {
  static const struct {
    const char* name;
    FastOp op;
  } fastRows[] = {{"add", FAST_ADD},           {"subtract", FAST_SUB},        {"multiply", FAST_MUL},        {"remainder", FAST_REM},
                  {"equal?", FAST_EQ},         {"not-equal?", FAST_NE},       {"lesser?", FAST_LT},
                  {"greater?", FAST_GT},       {"lesser-or-equal?", FAST_LE}, {"greater-or-equal?", FAST_GE}};
  f->nativeIndex = row;
  f->nativeFn = row >= 0 ? kNativeTable[row].fn : nullptr;
  f->fastOp = FAST_NONE;
  f->control = CONTROL_NONE;
  if (row < 0) return;
  const char* name = kNativeTable[row].name;
  for (const auto& fast : fastRows)
    if (std::strcmp(name, fast.name) == 0) f->fastOp = fast.op;
  static const struct {
    const char* name;
    Control control;
  } controlRows[] = {{"do", CONTROL_DO}, {"make", CONTROL_MAKE}, {"if", CONTROL_IF},
                     {"unless", CONTROL_UNLESS}, {"either", CONTROL_EITHER}};
  for (const auto& c : controlRows)
    if (std::strcmp(name, c.name) == 0) f->control = c.control;
}

FunctionRecord* NewNativeRecord(int row) {
  Value spec;
  LoadText(&spec, kNativeTable[row].spec);
  spec.series->flags &= ~SF_TAIL_NEWLINE;
  FunctionRecord* f = MakeNativeFromSpec(spec);
  SetNativeRow(f, row);
  f->name = Intern(kNativeTable[row].name);
  return f;
}

FunctionRecord* CopyRecord(const FunctionRecord* f) {
  FunctionRecord* c = GcNew<FunctionRecord>();
  *c = *f;
  return c;
}

namespace {

[[noreturn]] void NotImplemented(const FunctionRecord* f) {
  RaiseError("native-not-implemented", f && f->name ? SymName(f->name) : "?");
}

// A closure's call: a fresh frame under the definer and a fresh copy of the body bound to it, so
// whatever the call makes keeps this call's values.
Value* CallClosure(Value* result, FunctionRecord* f, Value* args, int count) {
  CheckStack();
  Context* tmpl = f->frame;
  Context* frame = NewContext(f->definer, tmpl->count + 1);
  Value none;
  MakeNone(&none);
  for (int32_t i = 0; i < tmpl->count; ++i)
    ContextAppend(frame, tmpl->names[i], i < count && i < f->slotCount ? args[i] : none);
  Value body = f->body;
  if (HasValueSeries(body.type) && body.series) body.series = CopyCode(body.series, tmpl, frame);
  ContextGuard guard;
  EvalBlock(result, body, 0, frame);
  if (g_exitState == EXIT_RETURN) {
    g_exitState = EXIT_NONE;
    *result = g_returnValue;
  }
  return result;
}

}  // namespace

void RaiseNotImplemented() {
  NotImplemented(g_runningNative);
}

namespace {

Value* CallNative(Value* result, FunctionRecord* f, Value* args, int count) {
  if (f->nativeIndex < 0) NotImplemented(f);
  struct Running {
    FunctionRecord* outer;
    explicit Running(FunctionRecord* f) : outer(g_runningNative) { g_runningNative = f; }
    ~Running() { g_runningNative = outer; }
  } running(f);
  MakeNone(result);
  return f->nativeFn(result, args, count);
}

// Fills one argument slot from the series by its kind.
inline void GatherArg(Value* slot, uint8_t kind, Series* s, int32_t* pos) {
  if (kind == ARG_EVAL) EvalNextIn(slot, s, pos);
  else GatherLiteral(slot, kind, s, pos);
}

void GatherRefinementArgs(FunctionRecord* f, int r, Value* args, Series* s, int32_t* pos, bool evalAll) {
  int slot = f->refinementSlots[r];
  int first = slot - r - f->argCount;  // this refinement's first argument in the tables
  for (int k = 0; k < f->refinementArgCounts[r]; ++k) {
    uint8_t kind = evalAll ? uint8_t(ARG_EVAL) : f->refinementArgKinds[first + k];
    GatherArg(&args[slot + 1 + k], kind, s, pos);
  }
}

// do and make take a different number of arguments than their spec says: do one (a function it
// gives is called with the values after it instead), make as many as the type's constructor
// takes.
int GatherSpecial(FunctionRecord* f, Value* args, Series* s, int32_t* pos, bool* callInstead, Value* callee) {
  EvalNextIn(&args[0], s, pos);
  if (f->control == CONTROL_DO) {
    if (args[0].type == T_FUNCTION || args[0].type == T_NATIVE) {
      *callInstead = true;
      *callee = args[0];
    }
    return 1;
  }
  int n = 1;
  auto take = [&] { EvalNextIn(&args[n++], s, pos); };
  int type = args[0].type == T_DATATYPE ? int(args[0].integer) : -1;
  if (type == T_FUNCTION) {
    take();
    take();
    if (*pos < s->length) {
      const Value& next = s->cells[*pos];
      static const Sym make = Intern("make");
      if ((next.type == T_WORD && SymCanon(next.sym) == make) || next.type == T_PAREN) take();
    }
  } else if (type == T_ROUTINE) {
    take();
    take();
    take();
  } else {
    take();
    if (type == T_STRUCT && *pos < s->length) take();
  }
  return n;
}

// True when the cell at a position would be taken by the argument gathering before it: an
// operator (it would apply to the argument) or a refinement (the call would take it).
inline bool ContinuesArgument(Series* s, int32_t at) {
  if (at >= s->length) return false;
  const Value& c = s->cells[at];
  return c.type == T_REFINEMENT || (c.type == T_WORD && (SymInfo(c.sym).flags & SYMF_INFIX));
}

// A literal block at the position that is an argument on its own; null otherwise.
inline Series* LiteralBlockAt(Series* s, int32_t at) {
  if (at >= s->length || s->cells[at].type != T_BLOCK || ContinuesArgument(s, at + 1)) return nullptr;
  return s->cells[at].series;
}

}  // namespace

Series* ChosenBranch(FunctionRecord* f, const Value& condition, Series* s, int32_t* pos, bool* none) {
  *none = false;
  Series* first = LiteralBlockAt(s, *pos);
  if (!first) return nullptr;
  if (f->control == CONTROL_EITHER) {
    Series* second = LiteralBlockAt(s, *pos + 1);
    if (!second) return nullptr;
    *pos += 2;
    return IsTruthy(condition) ? first : second;
  }
  ++*pos;
  if (IsTruthy(condition) == (f->control == CONTROL_IF)) return first;
  *none = true;
  return nullptr;
}

namespace {

// A user function's call: the frame takes the arguments and the body runs with it current.
[[gnu::always_inline]] inline Value* CallUser(Value* result, FunctionRecord* f, const Value* args, int count) {
  CheckStack();
  Context* frame = f->frame;
  int32_t n = frame->count;
  SaveFrame(frame);  // put back by RestoreFrame below, or by the trap an error unwinds to
  Value* values = frame->values;
  int32_t given = count < f->slotCount ? count : f->slotCount;
  if (given > n) given = n;
  for (int32_t i = 0; i < given; ++i) {
    values[i] = args[i];
    if (args[i].flags & VF_INFIX) SetSymFlag(frame->names[i], SYMF_INFIX);
  }
  for (int32_t i = given; i < n; ++i) MakeNone(&values[i]);
  if (!f->isHelper) g_current = frame;
  RunSeriesInline(result, f->body.series, 0);
  RestoreFrame();
  if (g_exitState == EXIT_RETURN) {
    g_exitState = EXIT_NONE;
    *result = g_returnValue;
  }
  return result;
}

}  // namespace

namespace {

// The call itself, inlined where arguments are gathered so a user function's call costs no
// extra frame on the machine stack.
[[gnu::always_inline]] inline Value* Dispatch(Value* result, FunctionRecord* f, Value* args, int count) {
  if (!f->isNative && !f->isRoutine && !f->isClosure && HasValueSeries(f->body.type) && f->body.series)
    return CallUser(result, f, args, count);
  if (f->isRoutine) {
    if (!g_routineCaller) NotImplemented(f);
    return g_routineCaller(result, f, args, count);
  }
  if (f->isNative) return CallNative(result, f, args, count);
  if (f->isClosure) return CallClosure(result, f, args, count);
  return MakeUnset(result);
}

}  // namespace

Value* CallFunction(Value* result, FunctionRecord* f, Value* args, int count) { return Dispatch(result, f, args, count); }

namespace {

// Gathers the arguments of f from the series after the first `have` (already in args, which has
// room for f's slots, refinement slots none), takes the refinements written after them (and those
// named in a path), then calls f.
[[gnu::always_inline]] inline Value* FinishCall(Value* result, FunctionRecord* f, Value* args, int have, Series* s,
                                                int32_t* pos, const Sym* refs, int nrefs) {
  int slots = f->slotCount;
  for (int i = have; i < f->argCount; ++i) GatherArg(&args[i], f->argKinds[i], s, pos);
  if (f->refinementCount == 0) return Dispatch(result, f, args, slots);
  uint64_t used = 0;
  for (int k = 0; k < nrefs; ++k) {
    int r = FindRefinement(f, refs[k]);
    if (r < 0 || (used >> r & 1)) continue;
    used |= uint64_t(1) << r;
    GatherRefinementArgs(f, r, args, s, pos, true);
  }
  while (*pos < s->length && s->cells[*pos].type == T_REFINEMENT) {
    int r = FindRefinement(f, s->cells[*pos].sym);
    if (r < 0 || (used >> r & 1)) break;
    ++*pos;
    used |= uint64_t(1) << r;
    GatherRefinementArgs(f, r, args, s, pos, false);
  }
  for (int r = 0; r < f->refinementCount; ++r)
    if (used >> r & 1) MakeLogic(&args[f->refinementSlots[r]], true);
  return Dispatch(result, f, args, slots);
}

// Conditionals reached through a path or do: out of line, so the frame of every call stays small.
[[gnu::noinline]] Value* ConditionalCall(Value* result, FunctionRecord* f, Series* s, int32_t* pos) {
  return RunConditional(result, f, s, pos);
}

}  // namespace

Value* CallFromSeries(Value* result, FunctionRecord* f, Series* s, int32_t* pos, const Sym* refs, int nrefs) {
  CheckStack();  // arguments may nest calls without end: negate negate ... 1
  int slots = f->slotCount;
  if (f->control == CONTROL_DO || f->control == CONTROL_MAKE) slots = slots > 5 ? slots : 5;
  // The argument cells live on the machine stack for the length of the call.
  auto* args = static_cast<Value*>(alloca(sizeof(Value) * size_t(slots > 0 ? slots : 1)));
  if (f->control == CONTROL_DO || f->control == CONTROL_MAKE) {
    bool callInstead = false;
    Value callee;
    int n = GatherSpecial(f, args, s, pos, &callInstead, &callee);
    if (callInstead) return CallFromSeries(result, callee.func, s, pos);
    return CallFunction(result, f, args, n);
  }
  if (f->control >= CONTROL_IF && nrefs == 0) return ConditionalCall(result, f, s, pos);
  for (int i = f->argCount; i < slots; ++i) MakeNone(&args[i]);
  return FinishCall(result, f, args, 0, s, pos, refs, nrefs);
}

Value* CallWithFirst(Value* result, FunctionRecord* f, const Value& first, Series* s, int32_t* pos) {
  int slots = f->slotCount > 1 ? f->slotCount : 1;
  auto* args = static_cast<Value*>(alloca(sizeof(Value) * size_t(slots)));
  args[0] = first;
  for (int i = 1; i < slots; ++i) MakeNone(&args[i]);
  return FinishCall(result, f, args, 1, s, pos, nullptr, 0);
}

Value* CallFromBlock(Value* result, FunctionRecord* f, const Value& block, int32_t* pos, const Sym* refs, int nrefs) {
  return CallFromSeries(result, f, block.series, pos, refs, nrefs);
}

Value* CallInfix(Value* result, FunctionRecord* f, const Value& left, const Value& right) {
  int slots = f->slotCount > 2 ? f->slotCount : 2;
  auto* args = static_cast<Value*>(alloca(sizeof(Value) * size_t(slots)));
  args[0] = left;
  args[1] = right;
  for (int i = 2; i < slots; ++i) MakeNone(&args[i]);
  return CallFunction(result, f, args, slots);
}

Value* CallWithArgs(Value* result, FunctionRecord* f, const Value* args, int n) {
  int slots = f->slotCount > n ? f->slotCount : n;
  auto* cells = static_cast<Value*>(alloca(sizeof(Value) * size_t(slots > 0 ? slots : 1)));
  for (int i = 0; i < slots; ++i) {
    if (i < n) cells[i] = args[i];
    else MakeNone(&cells[i]);
  }
  return CallFunction(result, f, cells, slots);
}
