// The evaluator: blocks are evaluated expression by expression, words looked up, functions called
// with the values that follow them, infix operators applied strictly from the left.
#pragma once
#include <string>

#include "core/context.h"
#include "core/series.h"
#include "core/stack.h"
#include "core/value.h"


struct FunctionRecord;

// Pending non-local exit, checked between expressions.
enum ExitState { EXIT_NONE = 0, EXIT_BREAK = 1, EXIT_RETURN = 2 };
extern int g_exitState;
extern Value g_returnValue;  // what return stored (none after exit)

// The block and position being evaluated, for error traces.
extern Series* g_traceSeries;
extern int32_t g_tracePos;
// " %s" for the molded values around a position of a block, as the diagnostics print them.
std::string Neighbourhood(const Value& block, int32_t p);

// Evaluates the block from start to its end in the given context; the value of the last
// expression (unset for none). Stops early when a non-local exit is pending.
Value* EvalBlock(Value* result, const Value& block, int32_t start, Context* ctx);
// Evaluates all of a block's series from its head in the current context (what natives that run
// code do).
inline Value* DoBlock(Value* result, const Value& block) { return EvalBlock(result, block, 0, g_current); }
// One expression, with the infix operators that follow it.
Value* EvalNext(Value* result, const Value& block, int32_t* pos);
// One value (and a function's arguments) without looking for infix operators.
Value* EvalOne(Value* result, const Value& block, int32_t* pos);
// The same three on a series, in the current context (what the evaluator itself uses).
Value* RunSeries(Value* result, Series* s, int32_t start);
Value* EvalNextIn(Value* result, Series* s, int32_t* pos);
// RunSeries for the evaluator's own calls (function bodies, chosen branches): one machine-stack
// frame less for each level of a recursion.
[[gnu::always_inline]] inline Value* RunSeriesInline(Value* result, Series* s, int32_t start) {
  CheckStack();
  MakeUnset(result);
  int32_t pos = start < 0 ? 0 : start;
  while (pos < s->length && g_exitState == EXIT_NONE) EvalNextIn(result, s, &pos);
  return result;
}
Value* EvalOneIn(Value* result, Series* s, int32_t* pos);

// Assigns through a set-word cell: a bound word in its own context only, an unbound one along
// the current chain, else a new global.
void AssignSetWord(Value* setWord, const Value& value);
// The set native's rule: a bound word searches its context's chain before appending to it.
void SetWordValue(Value* word, const Value& value);

// Saves and restores the current context around code that may unwind.
struct ContextGuard {
  Context* saved;
  ContextGuard() : saved(g_current) {}
  ~ContextGuard() { g_current = saved; }
};

// Evaluates every expression of a block from its position and collects the results in a new
// block.
Value* ReduceBlock(Value* result, const Value& block);
