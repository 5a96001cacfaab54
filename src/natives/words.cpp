// Words and binding: get, set, value?, unset, in, bind, unbind, bound?.
#include "core/context.h"
#include "core/series.h"
#include "core/stack.h"
#include "eval/eval.h"
#include "eval/function.h"
#include "eval/natives.h"

Value* N_get(Value* result, Value* args, int) {
  if (!IsAnyWord(args[0].type)) return MakeNone(result);
  Value w = args[0];
  Value* v = LookupWord(&w);
  // Unknown or unbound words give none, the same as a word whose value is none.
  if (!v) return MakeNone(result);
  *result = *v;
  return result;
}

Value* N_set(Value* result, Value* args, int) {
  Value target = args[0], value = args[1];
  if (IsAnyWord(target.type)) {
    SetWordValue(&target, value);
  } else if (target.type == T_BLOCK && value.type == T_BLOCK) {
    int32_t n = RemainingLength(target), m = RemainingLength(value);
    for (int32_t i = 0; i < n && i < m; ++i) {
      Value w = CellsAt(target)[i];
      if (IsAnyWord(w.type)) SetWordValue(&w, CellsAt(value)[i]);
    }
  }
  *result = value;
  return result;
}

Value* N_value_q(Value* result, Value* args, int) {
  if (!IsAnyWord(args[0].type)) return MakeLogic(result, false);
  Value w = args[0];
  Value* v = LookupWord(&w);
  // A word holding none counts as having a value; only an unresolved or unset word gives false.
  return MakeLogic(result, v && v->type != T_UNSET);
}

Value* N_unset(Value* result, Value* args, int) {
  if (IsAnyWord(args[0].type)) {
    Value w = args[0];
    // The variable itself is unset in place; non-words are ignored, and the result is unset either
    // way.
    if (Value* v = LookupWord(&w)) MakeUnset(v);
  }
  return MakeUnset(result);
}

Value* N_in(Value* result, Value* args, int) {
  if (args[0].type != T_OBJECT || args[1].type != T_WORD) return MakeNone(result);
  MakeWord(result, T_WORD, args[1].sym);
  BindWordCell(result, args[0].object);
  return result;
}

namespace {
// Binds the blocks and function bodies found in the fields and goes into nested objects;
// CheckStack runs at every level, and only a field holding this same object is skipped.
void BindObjectFields(Context* obj, Context* target) {
  CheckStack();
  for (int32_t i = 0; i < obj->count; ++i) {
    Value& f = obj->values[i];
    if (IsAnyBlock(f.type)) BindAll(f, target);
    else if (f.type == T_FUNCTION && HasValueSeries(f.func->body.type)) BindAll(f.func->body, target);
    else if (f.type == T_OBJECT && f.object != obj) BindObjectFields(f.object, target);
  }
}
}  // namespace

Value* N_bind(Value* result, Value* args, int) {
  Value target = args[0], known = args[1];
  Context* ctx = nullptr;
  // The context comes from the word's binding or the object itself; any other second argument
  // leaves target untouched but still returned.
  if (IsAnyWord(known.type)) ctx = known.word.binding;
  else if (known.type == T_OBJECT) ctx = known.object;
  if (ctx) {
    if (IsAnyBlock(target.type)) BindAll(target, ctx);
    else if (target.type == T_OBJECT) BindObjectFields(target.object, ctx);
  }
  *result = target;
  return result;
}

Value* N_unbind(Value* result, Value* args, int) {
  *result = args[0];
  return result;
}

Value* N_bound_q(Value* result, Value*, int) { return MakeLogic(result, true); }
