// What the evaluation machine shares with the rest of the evaluator: the value kinds done apart
// from the machine's loop, assignment through set-words, literal arguments and direct calls.
#pragma once
#include "core/value.h"
#include "eval/function.h"

struct FunctionRecord;
struct Series;

// The not-defined diagnostic and error for the word at a position of a series.
[[noreturn]] void WordNotDefined(Series* s, int32_t at);
// get-word!, lit-word! and get-path! cells: their values.
Value* EvalSimple(Value* result, Value* cell);
// The set-word at a position of a series takes the value (through the series' cell, which keeps
// the lookup cache, unless the evaluation changed what stands there); a callable is named.
void AssignThroughSetWord(Series* s, int32_t at, const Value& word, Value* value);
// Integer operators done in place: the same results the arithmetic and comparison natives give.
inline void FastInteger(Value* result, uint8_t op, int64_t a, int64_t b) {
  uint64_t x = uint64_t(a), y = uint64_t(b);
  switch (op) {
    case FAST_ADD: MakeInteger(result, int64_t(x + y)); break;
    case FAST_SUB: MakeInteger(result, int64_t(x - y)); break;
    case FAST_MUL: MakeInteger(result, int64_t(x * y)); break;
    case FAST_REM: MakeInteger(result, b == -1 ? 0 : a % b); break;
    case FAST_EQ: MakeLogic(result, a == b); break;
    case FAST_NE: MakeLogic(result, a != b); break;
    case FAST_LT: MakeLogic(result, a < b); break;
    case FAST_GT: MakeLogic(result, a > b); break;
    case FAST_LE: MakeLogic(result, a <= b); break;
    default: MakeLogic(result, a >= b); break;
  }
}

// An argument taken as written ('arg and :arg); unset at the end of the series.
void GatherLiteral(Value* slot, uint8_t kind, Series* s, int32_t* pos);
// The refinement of that name (ignoring case), or -1.
int FindRefinement(const FunctionRecord* f, Sym name);
// if, unless and either whose condition is evaluated: with literal blocks after it, the block to
// do (the position moves past them), or null with *none when the answer is none; null otherwise,
// when the call is gathered as any other (CallWithFirst).
Series* ChosenBranch(FunctionRecord* f, const Value& condition, Series* s, int32_t* pos, bool* none);
// Gathers the rest of f's arguments after a first one already evaluated, then calls f.
Value* CallWithFirst(Value* result, FunctionRecord* f, const Value& first, Series* s, int32_t* pos);
