// Natives that build callables: func, closure, does, native (also action, op, routine), infix.
#include "core/context.h"
#include "core/series.h"
#include "eval/eval.h"
#include "eval/function.h"
#include "eval/natives.h"

Value* N_func(Value* result, Value* args, int) {
  return MakeFunctionValue(result, MakeFunction(args[0], args[1]));
}

Value* N_closure(Value* result, Value* args, int) {
  return MakeFunctionValue(result, MakeFunction(args[0], args[1], true));
}

Value* N_does(Value* result, Value* args, int) {
  Value spec;
  MakeBlock(&spec, 1);
  return MakeFunctionValue(result, MakeFunction(spec, args[0]));
}

Value* N_native(Value* result, Value* args, int) {
  return MakeFunctionValue(result, MakeNativeFromSpec(args[0]));
}

// A name that is not a string defines nothing. A word is looked up through the current context
// chain, and an unbound word stays a word, so it matches neither branch below and nothing is
// bound.
Value* N_infix(Value* result, Value* args, int) {
  if (args[0].type != T_STRING) return MakeNone(result);
  Value fn = args[1];
  if (fn.type == T_WORD) {
    Value* v = FindInChain(g_current, fn.sym);
    if (v) fn = *v;
  }
  Sym name = Intern(TextView(args[0]));
  if (fn.type == T_NATIVE) {
    // The record is copied, so the original native stays prefix under its own name. Only the copy
    // is marked infix and renamed.
    FunctionRecord* op = CopyRecord(fn.func);
    op->isInfix = true;
    op->name = name;
    Value v;
    ContextSet(g_current, name, *MakeFunctionValue(&v, op));
  } else if (fn.type == T_FUNCTION) {
    // A user function is bound under the new name as it is, without being made infix.
    ContextSet(g_current, name, fn);
  }
  return MakeNone(result);
}
