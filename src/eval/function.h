// Callable values: user functions, natives (with actions and infix operators) and routines share
// one record, one spec grammar and one calling path.
#pragma once
#include <cstdint>

#include "core/context.h"
#include "core/value.h"
#include "eval/eval.h"

enum ArgKind : uint8_t {
  ARG_EVAL = 0,  // arg
  ARG_LIT = 1,   // 'arg
  ARG_GET = 2,   // :arg (taken as written, unevaluated)
};

struct Series;

struct FunctionRecord {
  Sym name;          // 0 until named (natives at registration, functions by their first set-word)
  Context* definer;  // user functions: where they were defined
  Context* frame;    // user functions: the one frame of arguments, refinements and locals
  Value spec;
  Value body;
  bool isNative;
  bool isInfix;
  bool isRoutine;
  // Closures get a fresh frame and body copy at each call, kept alive by what the call makes.
  bool isClosure;
  // Helpers of the boot scripts: their words are bound when they are made (arguments and locals
  // to the frame, the rest to the global context) and their body runs with the caller's context
  // current, so a block the caller hands them sees the caller's words, never the helper's.
  bool isHelper;
  int32_t nativeIndex;  // native table row, or -1 while not yet known
  Value* (*nativeFn)(Value* result, Value* args, int count);  // that row's entry
  uint8_t fastOp;       // FAST_*: an operator the evaluator computes itself for two integers
  uint8_t control;      // CONTROL_*: a native the evaluator gathers for or runs itself
  void* routine;        // routines: the call description
  int32_t argCount;
  int32_t refinementCount;
  int32_t refinementArgTotal;
  int32_t localCount;
  int32_t slotCount;  // fixed arguments, then per refinement its flag and its arguments
  Sym* argNames;
  uint8_t* argKinds;
  Sym* refinementNames;
  int32_t* refinementArgCounts;
  int32_t* refinementSlots;  // slot of each refinement's flag
  Sym* refinementArgNames;
  uint8_t* refinementArgKinds;
  Sym* localNames;
};

constexpr int kMaxArgs = 255;
constexpr int kMaxRefinements = 64;
constexpr int kMaxRefinementArgs = 256;
constexpr int kMaxLocals = 255;
constexpr int kMaxSlots = 500;

// Integer operations the evaluator does without a native call (results identical to the natives').
enum FastOp : uint8_t {
  FAST_NONE, FAST_ADD, FAST_SUB, FAST_MUL, FAST_REM, FAST_EQ, FAST_NE, FAST_LT, FAST_GT, FAST_LE, FAST_GE
};

// Natives the evaluator treats itself: do and make gather their own arguments; if, unless and
// either with literal blocks run the chosen block without a call.
enum Control : uint8_t { CONTROL_NONE, CONTROL_DO, CONTROL_MAKE, CONTROL_IF, CONTROL_UNLESS, CONTROL_EITHER };

Value* MakeFunctionValue(Value* v, FunctionRecord* f);
// Ties a native record to a native table row (its entry and its integer fast path).
void SetNativeRow(FunctionRecord* f, int row);  // function!, native! or routine! by record

// Fills the argument, refinement and local tables from a spec block.
void ParseSpec(FunctionRecord* f, const Value& spec);
// A user function (a closure when asked). The body is copied (its blocks, parens and paths), so
// functions made from one literal body never share bindings.
FunctionRecord* MakeFunction(const Value& spec, const Value& body, bool closure = false);
// While set, functions made at the top level of the global context become helpers (isHelper).
extern bool g_makingHelpers;
FunctionRecord* MakeNativeFromSpec(const Value& spec);
// A native record for a native table row, from the row's own spec text.
FunctionRecord* NewNativeRecord(int row);
FunctionRecord* CopyRecord(const FunctionRecord* f);

// Runs a record with its arguments already gathered (count slots).
Value* CallFunction(Value* result, FunctionRecord* f, Value* args, int count);
// Gathers the arguments that follow in the block, then calls. The refinements named in a path
// (refs, n) are used before any written inline.
Value* CallFromBlock(Value* result, FunctionRecord* f, const Value& block, int32_t* pos, const Sym* refs = nullptr,
                     int nrefs = 0);
Value* CallFromSeries(Value* result, FunctionRecord* f, Series* s, int32_t* pos, const Sym* refs = nullptr,
                      int nrefs = 0);
// if, unless and either whose condition is evaluated: with literal blocks after it, the block to
// do (the position moves past them), or null with *none when the answer is none; null otherwise,
// when the call is gathered as any other (CallWithFirst).
Series* ChosenBranch(FunctionRecord* f, const Value& condition, Series* s, int32_t* pos, bool* none);
// Gathers the rest of f's arguments after a first one already evaluated, then calls f.
Value* CallWithFirst(Value* result, FunctionRecord* f, const Value& first, Series* s, int32_t* pos);
// if, unless and either met in a series: the condition, then with literal blocks the chosen one
// runs here, as the native would, without a call (inlined where it is met, so recursion through a
// branch costs no machine-stack frame for it); anything else is gathered as any call.
[[gnu::always_inline]] inline Value* RunConditional(Value* result, FunctionRecord* f, Series* s, int32_t* pos) {
  CheckStack();
  EvalNextIn(result, s, pos);
  bool none;
  if (Series* chosen = ChosenBranch(f, *result, s, pos, &none)) {
    Context* saved = g_current;
    RunSeriesInline(result, chosen, 0);
    g_current = saved;
    return result;
  }
  if (none) return MakeNone(result);
  Value condition = *result;
  return CallWithFirst(result, f, condition, s, pos);
}
// Calls an infix operator's native with its two operands.
Value* CallInfix(Value* result, FunctionRecord* f, const Value& left, const Value& right);
// Calls a function with the given fixed arguments (refinements unused).
Value* CallWithArgs(Value* result, FunctionRecord* f, const Value* args, int n);

// The native being run, for "native-not-implemented" and the natives that ask who they are.
extern FunctionRecord* g_runningNative;

// Hook for the routine caller (external libraries).
extern Value* (*g_routineCaller)(Value* result, FunctionRecord* f, Value* args, int count);
