// Function records: spec parsing, creation, argument gathering and calls.
#include "eval/function.h"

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

FunctionRecord* NewRecord() {
  auto* f = GcNew<FunctionRecord>();
  f->nativeIndex = -1;
  MakeNone(&f->spec);
  MakeNone(&f->body);
  return f;
}

// A small argument array on the C++ stack; rare larger calls use collected memory. Slots from
// `from` on start as none; the caller fills the ones before.
struct ArgBuffer {
  Value small[16];
  Value* cells;
  explicit ArgBuffer(int n, int from = 0) {
    cells = n <= 16 ? small : static_cast<Value*>(GcAlloc(sizeof(Value) * size_t(n)));
    for (int i = from; i < n; ++i) MakeNone(&cells[i]);
  }
};

// Fills one argument slot from the block by its kind.
void GatherArg(Value* slot, uint8_t kind, const Value& block, int32_t* pos) {
  if (kind == ARG_EVAL) {
    EvalNext(slot, block, pos);
    return;
  }
  Series* s = block.series;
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

int FindRefinement(const FunctionRecord* f, Sym name) {
  Sym canon = SymCanon(name);
  for (int r = 0; r < f->refinementCount; ++r)
    if (SymCanon(f->refinementNames[r]) == canon) return r;
  return -1;
}

void GatherRefinementArgs(FunctionRecord* f, int r, Value* args, const Value& block, int32_t* pos, bool evalAll) {
  int slot = f->refinementSlots[r];
  int first = slot - r - f->argCount;  // index of this refinement's first argument in the tables
  for (int k = 0; k < f->refinementArgCounts[r]; ++k) {
    uint8_t kind = evalAll ? uint8_t(ARG_EVAL) : f->refinementArgKinds[first + k];
    GatherArg(&args[slot + 1 + k], kind, block, pos);
  }
}

// Natives that take a different number of arguments than their spec says.
int g_doRow = -2, g_makeRow = -2;

int GatherSpecial(FunctionRecord* f, Value* args, const Value& block, int32_t* pos, bool* callInstead,
                  Value* callee) {
  if (f->nativeIndex == g_doRow) {
    EvalNext(&args[0], block, pos);
    if (args[0].type == T_FUNCTION || args[0].type == T_NATIVE) {
      *callInstead = true;
      *callee = args[0];
    }
    return 1;
  }
  // make: the type, then as many values as that type's constructor takes
  EvalNext(&args[0], block, pos);
  int n = 1;
  auto take = [&] { EvalNext(&args[n++], block, pos); };
  Series* s = block.series;
  int type = args[0].type == T_DATATYPE ? int(args[0].integer) : -1;
  if (type == T_FUNCTION) {
    take();
    take();
    if (*pos < s->length) {
      const Value& next = s->cells[*pos];
      if ((next.type == T_WORD && SymCanon(next.sym) == Intern("make")) || next.type == T_PAREN) take();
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

// Restores a user function's frame when its body ends, normally or by unwinding, so that an
// outer activation of a recursive function sees its own values again.
struct FrameRestore {
  Context* frame;
  int32_t count;
  Value small[8];
  Value* saved;
  Context* savedCurrent;

  explicit FrameRestore(Context* f) : frame(f), count(f->count), savedCurrent(g_current) {
    saved = count <= 8 ? small : static_cast<Value*>(GcAlloc(sizeof(Value) * size_t(count)));
    std::memcpy(static_cast<void*>(saved), f->values, sizeof(Value) * size_t(count));
  }
  ~FrameRestore() {
    if (frame->count > count) ContextTruncate(frame, count);
    std::memcpy(static_cast<void*>(frame->values), saved, sizeof(Value) * size_t(count));
    g_current = savedCurrent;
  }
};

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
  for (const auto& fast : fastRows)
    if (row >= 0 && std::strcmp(kNativeTable[row].name, fast.name) == 0) f->fastOp = fast.op;
}

FunctionRecord* NewNativeRecord(int row) {
  Value spec;
  LoadText(&spec, kNativeTable[row].spec);
  spec.series->flags &= ~SF_TAIL_NEWLINE;
  FunctionRecord* f = MakeNativeFromSpec(spec);
  SetNativeRow(f, row);
  f->name = Intern(kNativeTable[row].name);
  if (g_doRow == -2) {
    g_doRow = FindNativeRow("do");
    g_makeRow = FindNativeRow("make");
  }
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
  Context* tmpl = f->frame;
  Context* frame = NewContext(f->definer, tmpl->count + 1);
  Value none;
  MakeNone(&none);
  for (int32_t i = 0; i < tmpl->count; ++i) ContextAppend(frame, tmpl->names[i], i < count && i < f->slotCount ? args[i] : none);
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

Value* CallFunction(Value* result, FunctionRecord* f, Value* args, int count) {
  if (f->isRoutine) {
    if (!g_routineCaller) NotImplemented(f);
    return g_routineCaller(result, f, args, count);
  }
  if (f->isNative) {
    if (f->nativeIndex < 0) NotImplemented(f);
    FunctionRecord* outer = g_runningNative;
    g_runningNative = f;
    struct Restore {
      FunctionRecord* f;
      ~Restore() { g_runningNative = f; }
    } restore{outer};
    MakeNone(result);
    return f->nativeFn(result, args, count);
  }
  CheckStack();
  if (f->isClosure) return CallClosure(result, f, args, count);
  Context* frame = f->frame;
  FrameRestore restore(frame);
  Value* values = frame->values;
  for (int i = 0; i < f->slotCount; ++i) {
    if (i < count) {
      values[i] = args[i];
      if (args[i].flags & VF_INFIX) SetSymFlag(frame->names[i], SYMF_INFIX);
    } else {
      MakeNone(&values[i]);
    }
  }
  for (int i = f->slotCount; i < restore.count; ++i) MakeNone(&values[i]);
  EvalBlock(result, f->body, 0, f->isHelper ? g_current : frame);
  if (g_exitState == EXIT_RETURN) {
    g_exitState = EXIT_NONE;
    *result = g_returnValue;
  }
  return result;
}

Value* CallFromBlock(Value* result, FunctionRecord* f, const Value& block, int32_t* pos, const Sym* refs, int nrefs) {
  CheckStack();  // arguments may nest calls without end: negate negate ... 1
  if (f->isNative && (f->nativeIndex == g_doRow || f->nativeIndex == g_makeRow) && f->nativeIndex >= 0) {
    ArgBuffer buf(f->slotCount > 5 ? f->slotCount : 5);
    bool callInstead = false;
    Value callee;
    int n = GatherSpecial(f, buf.cells, block, pos, &callInstead, &callee);
    if (callInstead) return CallFromBlock(result, callee.func, block, pos);
    return CallFunction(result, f, buf.cells, n);
  }
  int slots = f->slotCount;
  ArgBuffer buf(slots, f->argCount);
  Value* args = buf.cells;
  for (int i = 0; i < f->argCount; ++i) GatherArg(&args[i], f->argKinds[i], block, pos);
  if (f->refinementCount == 0 && nrefs == 0) return CallFunction(result, f, args, slots);
  bool used[kMaxRefinements] = {};
  for (int k = 0; k < nrefs; ++k) {
    int r = FindRefinement(f, refs[k]);
    if (r < 0 || used[r]) continue;
    used[r] = true;
    GatherRefinementArgs(f, r, args, block, pos, true);
  }
  Series* s = block.series;
  while (*pos < s->length && s->cells[*pos].type == T_REFINEMENT) {
    int r = FindRefinement(f, s->cells[*pos].sym);
    if (r < 0 || used[r]) break;
    ++*pos;
    used[r] = true;
    GatherRefinementArgs(f, r, args, block, pos, false);
  }
  for (int r = 0; r < f->refinementCount; ++r) {
    if (used[r]) MakeLogic(&args[f->refinementSlots[r]], true);
  }
  return CallFunction(result, f, args, slots);
}

Value* CallInfix(Value* result, FunctionRecord* f, const Value& left, const Value& right) {
  ArgBuffer buf(f->slotCount > 2 ? f->slotCount : 2, 2);
  buf.cells[0] = left;
  buf.cells[1] = right;
  return CallFunction(result, f, buf.cells, f->slotCount > 2 ? f->slotCount : 2);
}

Value* CallWithArgs(Value* result, FunctionRecord* f, const Value* args, int n) {
  int slots = f->slotCount > n ? f->slotCount : n;
  ArgBuffer buf(slots);
  for (int i = 0; i < n; ++i) buf.cells[i] = args[i];
  return CallFunction(result, f, buf.cells, slots);
}
