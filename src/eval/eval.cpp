// EvalBlock, EvalNext and EvalOne; set-word assignment; the not-defined and trace diagnostics.
#include "eval/eval.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/errors.h"
#include "core/series.h"
#include "core/stack.h"
#include "eval/function.h"
#include "eval/natives.h"
#include "eval/path.h"
#include "syntax/mold.h"

int g_exitState = EXIT_NONE;
Value g_returnValue;
Series* g_traceSeries = nullptr;
int32_t g_tracePos = 0;

std::string Neighbourhood(const Value& block, int32_t p) {
  std::string out;
  if (!HasValueSeries(block.type) || !block.series) return out;
  Series* s = block.series;
  for (int32_t i = p - 6 < 0 ? 0 : p - 6; i <= p + 5 && i < s->length; ++i) {
    std::string text = MoldText(s->cells[i]);
    out += ' ';
    out += text.empty() ? "?" : text;
  }
  return out;
}

namespace {

[[noreturn]] void NotDefined(const Value& word, const Value& block, int32_t pos) {
  std::string near = Neighbourhood(block, pos);
  std::fflush(stdout);
  std::fprintf(stderr, "** not-defined '%s' idx=%d len=%d root?=%d near:%s\n", SymName(word.sym), pos,
               block.series->length, ContextFind(g_global, word.sym) ? 1 : 0, near.c_str());
  RaiseError("not-defined", SymName(word.sym));
}

void TraceError(const ErrorInfo& e) {
  if (!g_traceSeries || g_traceSeries->length == 0) return;
  static bool busy = false;  // molding the neighbourhood must not trace again
  if (busy) return;
  busy = true;
  std::string near;
  try {
    Value block;
    MakeSeriesValue(&block, T_BLOCK, g_traceSeries);
    near = Neighbourhood(block, g_tracePos);
  } catch (...) {
  }
  busy = false;
  std::fflush(stdout);
  std::fprintf(stderr, "** error '%s %s %s' near:%s\n", e.id.c_str(), e.arg1.c_str(), e.arg2.c_str(), near.c_str());
}

struct TraceHookInstaller {
  TraceHookInstaller() { g_errorTraceHook = TraceError; }
} installTraceHook;

// Q2_SETTRACE: assignments to a few names are reported.
void SetTrace(const Value& setWord) {
  static const Sym watched[3] = {Intern("facet-words"), Intern("vid-words"), Intern("track")};
  if (setWord.sym != watched[0] && setWord.sym != watched[1] && setWord.sym != watched[2]) return;
  if (!std::getenv("Q2_SETTRACE")) return;
  std::fflush(stdout);
  std::fprintf(stderr, "SET %s wc=%p Current=%p Root=%p\n", SymName(setWord.sym),
               static_cast<void*>(setWord.word.binding), static_cast<void*>(g_current),
               static_cast<void*>(g_global));
}

// A native or function assigned through a set-word takes that name when it has none yet.
void NameCallable(Value* value, Sym name) {
  if (value->type == T_NATIVE && value->func->nativeIndex < 0) {
    int row = FindNativeRow(SymName(name));
    if (row >= 0) SetNativeRow(value->func, row);
    if (row >= 0 || value->func->name == 0) value->func->name = name;
  } else if (value->type == T_FUNCTION && value->func->name == 0) {
    value->func->name = name;
  }
}

// Integer operators done in place: the same results the arithmetic and comparison natives give.
void FastInteger(Value* result, uint8_t op, int64_t a, int64_t b) {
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

// The not-defined diagnostic and error for the word at a position of a series.
[[noreturn]] void WordNotDefined(Series* s, int32_t at) {
  Value block;
  NotDefined(s->cells[at], *MakeSeriesValue(&block, T_BLOCK, s), at + 1);
}

// get-word!, lit-word! and get-path! cells: their values.
Value* EvalSimple(Value* result, Value* cell) {
  switch (cell->type) {
    case T_GET_WORD: {
      Value* v = LookupWord(cell);
      if (!v) RaiseError("not-defined", SymName(cell->sym));
      *result = *v;
      return result;
    }
    case T_LIT_WORD:
      *result = *cell;
      result->type = T_WORD;
      return result;
    default: {  // T_GET_PATH
      Value path = *cell;
      return GetPath(result, path);
    }
  }
}

// The set-word at a position of a series takes the value (through the series' cell, which keeps
// the lookup cache, unless the evaluation changed what stands there); a callable is named.
void AssignThroughSetWord(Series* s, int32_t at, const Value& word, Value* value) {
  SetTrace(word);
  NameCallable(value, word.sym);
  Value copy = word;
  Value* target = &copy;
  if (at < s->length) {
    Value* c = &s->cells[at];
    if (c->type == T_SET_WORD && c->sym == word.sym && c->word.binding == word.word.binding) target = c;
  }
  AssignSetWord(target, *value);
}

}  // namespace

void AssignSetWord(Value* setWord, const Value& value) {
  NoteInfix(setWord->sym, value);
  if (Context* ctx = setWord->word.binding) {
    if (Value* slot = ContextFind(ctx, setWord->sym)) *slot = value;
    else ContextAppend(ctx, setWord->sym, value);
    return;
  }
  if (Value* slot = LookupWord(setWord)) *slot = value;
  else ContextAppend(g_global, setWord->sym, value);
}

void SetWordValue(Value* word, const Value& value) {
  if (Context* ctx = word->word.binding) {
    NoteInfix(word->sym, value);
    if (Value* slot = FindInChain(ctx, word->sym)) *slot = value;
    else ContextAppend(ctx, word->sym, value);
    return;
  }
  Value w = *word;
  w.type = T_SET_WORD;
  AssignSetWord(&w, value);
}

Value* RunSeries(Value* result, Series* s, int32_t start) { return RunSeriesInline(result, s, start); }

Value* EvalBlock(Value* result, const Value& block, int32_t start, Context* ctx) {
  Context* saved = g_current;
  g_current = ctx;
  RunSeries(result, block.series, start);
  g_current = saved;
  return result;
}

namespace {

// Types whose cells evaluate to something other than themselves.
constexpr uint64_t kActiveTypes = 1ull << T_WORD | 1ull << T_SET_WORD | 1ull << T_GET_WORD | 1ull << T_LIT_WORD |
                                  1ull << T_PAREN | 1ull << T_PATH | 1ull << T_SET_PATH | 1ull << T_GET_PATH;

// The less frequent kinds of value, kept out of the hot path so its own frame stays small.
[[gnu::noinline]] Value* EvalOther(Value* result, Series* s, int32_t* pos, int32_t at) {
  Value* cell = &s->cells[at];
  switch (cell->type) {
    case T_SET_WORD: {
      Value word = *cell;
      EvalNextIn(result, s, pos);
      AssignThroughSetWord(s, at, word, result);
      return result;
    }
    case T_PAREN: {
      Context* saved = g_current;
      RunSeries(result, cell->series, 0);
      g_current = saved;
      return result;
    }
    case T_PATH: {
      Value path = *cell, block;
      return EvalPath(result, path, *MakeSeriesValue(&block, T_BLOCK, s), pos);
    }
    case T_SET_PATH: {
      Value path = *cell;
      EvalNextIn(result, s, pos);
      SetPath(path, *result);
      return result;
    }
    default: return EvalSimple(result, cell);
  }
}

// One value of a series: a value that stands for itself and a word that holds no function are
// done here, everything else by the general cases.
[[gnu::always_inline]] inline Value* One(Value* result, Series* s, int32_t* pos) {
  if (*pos >= s->length) return MakeUnset(result);
  int32_t at = (*pos)++;
  Value* cell = &s->cells[at];
  g_traceSeries = s;
  g_tracePos = at;
  if (!(kActiveTypes >> cell->type & 1)) {
    *result = *cell;
    return result;
  }
  if (cell->type != T_WORD) return EvalOther(result, s, pos, at);
  Value* v = LookupWord(cell);
  if (!v) WordNotDefined(s, at);
  if (!IsAnyFunction(v->type)) {
    *result = *v;
    return result;
  }
  FunctionRecord* f = v->func;
  if (f->control >= CONTROL_IF) return RunConditional(result, f, s, pos);
  return CallFromSeries(result, f, s, pos);
}

}  // namespace

Value* EvalOneIn(Value* result, Series* s, int32_t* pos) { return One(result, s, pos); }

namespace {

[[gnu::always_inline]] inline Value* Operator(Value* left, FunctionRecord* f, const Value& right) {
  // Division by zero (and its error) is left to the native.
  if (f->fastOp && left->type == T_INTEGER && right.type == T_INTEGER &&
      !(f->fastOp == FAST_REM && right.integer == 0))
    return FastInteger(left, f->fastOp, left->integer, right.integer), left;
  Value l = *left;
  return CallInfix(left, f, l, right);
}

[[gnu::always_inline]] inline Value* Operators(Value* result, Series* s, int32_t* pos) {
  while (*pos < s->length) {
    Value* next = &s->cells[*pos];
    if (next->type != T_WORD || !(SymInfo(next->sym).flags & SYMF_INFIX)) break;
    // Operators are looked up from the current context, whatever the word's binding.
    Value* op = next->word.binding ? FindInChain(g_current, next->sym) : LookupWord(next);
    if (!op || op->type != T_NATIVE || !op->func->isInfix) break;
    FunctionRecord* f = op->func;
    ++*pos;
    Value right;
    One(&right, s, pos);
    Operator(result, f, right);
  }
  return result;
}

}  // namespace

Value* EvalNextIn(Value* result, Series* s, int32_t* pos) {
  One(result, s, pos);
  return Operators(result, s, pos);
}

Value* EvalNext(Value* result, const Value& block, int32_t* pos) { return EvalNextIn(result, block.series, pos); }

Value* EvalOne(Value* result, const Value& block, int32_t* pos) { return EvalOneIn(result, block.series, pos); }

Value* ReduceBlock(Value* result, const Value& block) {
  Value b = block;
  Value out;
  MakeBlock(&out, RemainingLength(b));
  int32_t pos = ClampedIndex(b);
  while (pos < b.series->length && g_exitState == EXIT_NONE) {
    Value v;
    EvalNext(&v, b, &pos);
    AppendValue(out.series, v);
  }
  *result = out;
  return result;
}
