// Block evaluation helpers: reduce, compose, collect with keep, apply and use; and the deep copy
// of a block that collect and for bind privately (the copy may bind the words of one name on its
// way, as for needs).
#include <unordered_map>

#include "core/context.h"
#include "core/gc.h"
#include "core/series.h"
#include "core/stack.h"
#include "eval/eval.h"
#include "eval/function.h"
#include "eval/natives.h"

Value* CopyBlockDeep(Value* out, const Value& block, Sym bindName = 0, Context* bindCtx = nullptr);

namespace {

using SeriesMap = std::unordered_map<Series*, Series*, std::hash<Series*>, std::equal_to<Series*>,
                                     gc_allocator<std::pair<Series* const, Series*>>>;

// What a deep copy binds on its way: the words of one name, to one context.
struct CopyBinding {
  Sym canon = 0;
  Context* ctx = nullptr;
};

// Copies a value series and every value series inside it; a series met twice (a block holding
// itself) is copied once, so the copy keeps the original's shape.
Series* CopyValues(Series* src, SeriesMap& copies, const CopyBinding& bind) {
  CheckStack();
  if (auto it = copies.find(src); it != copies.end()) return it->second;
  Series* s = NewSeries(SK_VALUES, src->length);
  s->flags = src->flags;
  copies[src] = s;
  for (int32_t i = 0; i < src->length; ++i) {
    Value v = src->cells[i];
    if (HasValueSeries(v.type) && v.series)
      v.series = CopyValues(v.series, copies, bind);
    else if (bind.ctx && (v.type == T_WORD || v.type == T_SET_WORD || v.type == T_GET_WORD) &&
             SymCanon(v.sym) == bind.canon)
      BindWordCell(&v, bind.ctx);
    AppendValue(s, v);
  }
  return s;
}

// The blocks being composed, each with the block it is composed into. A map, not a list
// searched at every level, so that composing deeply nested blocks stays linear in the depth.
using ComposeChain = SeriesMap;

Value* ComposeBlock(Value* result, const Value& block, bool deep, bool only, ComposeChain& chain) {
  CheckStack();
  Series* src = block.series;
  Value out;
  MakeBlock(&out, src->length);
  chain.emplace(src, out.series);
  for (int32_t i = 0; i < src->length && g_exitState == EXIT_NONE; ++i) {
    Value v = src->cells[i];
    if (v.type == T_PAREN) {
      Value r;
      DoBlock(&r, v);
      if (r.type == T_BLOCK && !only) {
        for (int32_t k = ClampedIndex(r); k < r.series->length; ++k) AppendValue(out.series, r.series->cells[k]);
      } else {
        AppendValue(out.series, r);
      }
    } else if (deep && v.type == T_BLOCK) {
      // A block that holds itself is composed once: the inner reference points at the outer
      // result, so the result holds itself the same way.
      auto done = chain.find(v.series);
      Value composed;
      if (done != chain.end())
        MakeSeriesValue(&composed, T_BLOCK, done->second);
      else
        ComposeBlock(&composed, v, true, only, chain);
      AppendValue(out.series, composed);
    } else {
      AppendValue(out.series, v);
    }
  }
  chain.erase(src);
  *result = out;
  return result;
}

// ---- collect and keep ----

// Where a collect's keep puts values: the output series at the current insertion position.
struct CollectBuffer {
  Value output;
};

bool IsCollectTarget(const Value& v) { return IsAnyBlock(v.type) || IsAnyString(v.type) || v.type == T_BINARY; }

// Inserts as insert does, and moves the buffer's position past what went in.
void KeepValue(CollectBuffer* buffer, const Value& value, bool only) {
  Value& out = buffer->output;
  Series* s = out.series;
  int32_t before = s->length;
  int32_t at = ClampedIndex(out);
  if (IsAnyBlock(out.type)) {
    if (value.type == T_BLOCK && !only) {
      // Copied first: the value may be the output itself, whose cells move as it grows.
      GcVector<Value> cells(CellsAt(value), CellsAt(value) + RemainingLength(value));
      InsertCells(s, at, cells.data(), int64_t(cells.size()));
    } else {
      InsertAt(s, at, value);
    }
  } else {
    Value args[7];
    for (Value& a : args) MakeNone(&a);
    args[0] = out;
    args[0].index = at;
    args[1] = value;
    if (only) MakeLogic(&args[4], true);
    Value ignored;
    N_insert(&ignored, args, 7);
  }
  out.index = at + (s->length - before);
}

// The record of the global keep native, copied for each collect.
FunctionRecord* KeepNative() {
  static FunctionRecord* base = nullptr;
  if (!base) base = NewNativeRecord(FindNativeRow("keep"));
  return base;
}

}  // namespace

Value* CopyBlockDeep(Value* out, const Value& block, Sym bindName, Context* bindCtx) {
  SeriesMap copies;
  CopyBinding bind;
  if (bindCtx) bind = {SymCanon(bindName), bindCtx};
  *out = block;
  out->series = CopyValues(block.series, copies, bind);
  return out;
}

// reduce value /only words: /only is accepted and has no effect.
Value* N_reduce(Value* result, Value* args, int) {
  Value value = args[0];
  if (!IsAnyBlock(value.type)) {
    *result = value;
    return result;
  }
  return ReduceBlock(result, value);
}

// compose value /deep /only: walks from the head of the series; a value that is no block or
// paren is returned as it is.
Value* N_compose(Value* result, Value* args, int count) {
  Value value = args[0];
  if (!IsAnyBlock(value.type)) {
    *result = value;
    return result;
  }
  ComposeChain chain;
  return ComposeBlock(result, value, RefUsed(args, count, 1), RefUsed(args, count, 2), chain);
}

// collect body /into output: the body runs as a function whose argument keep is a copy of the
// keep native that knows this call's buffer (kept in the record's routine slot, unused by
// natives otherwise). An /into value that is not a series is ignored.
Value* N_collect(Value* result, Value* args, int count) {
  Value body = args[0];
  bool into = RefUsed(args, count, 1) && IsCollectTarget(args[2]);
  auto* buffer = GcNew<CollectBuffer>();
  if (into)
    buffer->output = args[2];
  else
    MakeBlock(&buffer->output, 16);
  if (IsAnyBlock(body.type)) {
    FunctionRecord* keep = CopyRecord(KeepNative());
    keep->routine = buffer;
    Value keepValue, spec, word, ignored;
    MakeFunctionValue(&keepValue, keep);
    MakeBlock(&spec, 1);
    AppendValue(spec.series, *MakeWord(&word, T_WORD, "keep"));
    body.type = T_BLOCK;
    CallWithArgs(&ignored, MakeFunction(spec, body), &keepValue, 1);  // the body is copied
  }
  *result = buffer->output;
  if (!into) result->index = 0;
  return result;
}

// keep value /only: inside a collect body it inserts into that collect's output; anywhere else it
// only returns its argument.
Value* N_keep(Value* result, Value* args, int count) {
  Value value = args[0];
  FunctionRecord* self = g_runningNative;
  if (self && !self->isRoutine && self->routine && self->nativeIndex == KeepNative()->nativeIndex)
    KeepValue(static_cast<CollectBuffer*>(self->routine), value, RefUsed(args, count, 1));
  *result = value;
  return result;
}

// apply func block /only: the block's values, unevaluated, are the argument cells in slot order.
// Every value that can reach a slot is passed; /only has no effect.
Value* N_apply(Value* result, Value* args, int) {
  Value fn = args[0], block = args[1];
  if ((fn.type != T_FUNCTION && fn.type != T_NATIVE) || block.type != T_BLOCK) return MakeNone(result);
  FunctionRecord* f = fn.func;
  int n = RemainingLength(block) < kMaxSlots ? int(RemainingLength(block)) : kMaxSlots;
  // Natives read their slots by layout, so there are always at least as many cells as slots.
  size_t size = size_t(n > f->slotCount ? n : f->slotCount);
  GcVector<Value> cells(size < 16 ? 16 : size);
  for (Value& c : cells) MakeNone(&c);
  for (int i = 0; i < n; ++i) cells[size_t(i)] = CellsAt(block)[i];
  return CallFunction(result, f, cells.data(), n);
}

// use words body: the words (a block's word! values from its head, or one word) live in a new
// context under the current one while the body runs. The body is not rebound.
Value* N_use(Value* result, Value* args, int) {
  Value words = args[0], body = args[1];
  Context* ctx = NewContext(g_current, 8);
  Value unset;
  MakeUnset(&unset);
  if (words.type == T_BLOCK) {
    for (int32_t i = 0; i < words.series->length; ++i)
      if (words.series->cells[i].type == T_WORD) ContextAppend(ctx, words.series->cells[i].sym, unset);
  } else if (words.type == T_WORD) {
    ContextAppend(ctx, words.sym, unset);
  }
  if (!IsAnyBlock(body.type)) {
    *result = body;
    return result;
  }
  return EvalBlock(result, body, 0, ctx);
}
