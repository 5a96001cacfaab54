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
    if (row >= 0) {
      SetNativeRow(value->func, row);
      value->func->name = name;
    }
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

Value* EvalBlock(Value* result, const Value& block, int32_t start, Context* ctx) {
  CheckStack();
  MakeUnset(result);
  Context* saved = g_current;
  g_current = ctx;
  Value b = block;
  int32_t pos = start < 0 ? 0 : start;
  while (pos < b.series->length && g_exitState == EXIT_NONE) EvalNext(result, b, &pos);
  g_current = saved;
  return result;
}

namespace {

// Types whose cells evaluate to something other than themselves.
constexpr uint64_t kActiveTypes = 1ull << T_WORD | 1ull << T_SET_WORD | 1ull << T_GET_WORD | 1ull << T_LIT_WORD |
                                  1ull << T_PAREN | 1ull << T_PATH | 1ull << T_SET_PATH | 1ull << T_GET_PATH;

// EvalOne's commonest cases without the call: a value that stands for itself, or a word whose
// value is not a function. False leaves everything to EvalOne.
inline bool EvalPlain(Value* result, Series* s, int32_t* pos) {
  if (*pos >= s->length) return false;
  Value* cell = &s->cells[*pos];
  if (!(kActiveTypes >> cell->type & 1)) {
    *result = *cell;
  } else if (cell->type == T_WORD) {
    Value* v = LookupWord(cell);
    if (!v || IsAnyFunction(v->type)) return false;
    *result = *v;
  } else {
    return false;
  }
  g_traceSeries = s;
  g_tracePos = (*pos)++;
  return true;
}

}  // namespace

Value* EvalNext(Value* result, const Value& block, int32_t* pos) {
  Series* s = block.series;
  if (!EvalPlain(result, s, pos)) EvalOne(result, block, pos);
  while (*pos < s->length) {
    Value* next = &s->cells[*pos];
    if (next->type != T_WORD || !(SymInfo(next->sym).flags & SYMF_INFIX)) break;
    // Operators are looked up from the current context, whatever the word's binding.
    Value* op = next->word.binding ? FindInChain(g_current, next->sym) : LookupWord(next);
    if (!op || op->type != T_NATIVE || !op->func->isInfix) break;
    FunctionRecord* f = op->func;
    ++*pos;
    Value right;
    if (!EvalPlain(&right, s, pos)) EvalOne(&right, block, pos);
    // Division by zero (and its error) is left to the native.
    if (f->fastOp && result->type == T_INTEGER && right.type == T_INTEGER &&
        !(f->fastOp == FAST_REM && right.integer == 0)) {
      FastInteger(result, f->fastOp, result->integer, right.integer);
      continue;
    }
    Value left = *result;
    CallInfix(result, f, left, right);
  }
  return result;
}

namespace {

// The less frequent kinds of value, kept out of EvalOne so its own frame stays small.
[[gnu::noinline]] Value* EvalSetWord(Value* result, const Value& block, int32_t* pos, int32_t at) {
  Series* s = block.series;
  Value word = s->cells[at];
  Value value;
  EvalNext(&value, block, pos);
  SetTrace(word);
  NameCallable(&value, word.sym);
  // Assign through the block's cell (it keeps the lookup cache) unless the evaluation changed
  // what stands there.
  Value* target = &word;
  if (at < s->length) {
    Value* c = &s->cells[at];
    if (c->type == T_SET_WORD && c->sym == word.sym && c->word.binding == word.word.binding) target = c;
  }
  AssignSetWord(target, value);
  *result = value;
  return result;
}

[[gnu::noinline]] Value* EvalOther(Value* result, const Value& block, int32_t* pos, Value* cell) {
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
    case T_PATH: {
      Value path = *cell;
      return EvalPath(result, path, block, pos);
    }
    case T_SET_PATH: {
      Value path = *cell;
      Value value;
      EvalNext(&value, block, pos);
      SetPath(path, value);
      *result = value;
      return result;
    }
    default: {  // T_GET_PATH
      Value path = *cell;
      return GetPath(result, path);
    }
  }
}

}  // namespace

Value* EvalOne(Value* result, const Value& block, int32_t* pos) {
  Series* s = block.series;
  if (*pos >= s->length) return MakeUnset(result);
  int32_t at = (*pos)++;
  Value* cell = &s->cells[at];
  g_traceSeries = s;
  g_tracePos = at;
  switch (cell->type) {
    case T_WORD: {
      Value* v = LookupWord(cell);
      if (!v) NotDefined(*cell, block, *pos);
      if (IsAnyFunction(v->type)) return CallFromBlock(result, v->func, block, pos);
      *result = *v;
      return result;
    }
    case T_SET_WORD: return EvalSetWord(result, block, pos, at);
    case T_PAREN: {
      Value paren = *cell;
      return EvalBlock(result, paren, 0, g_current);
    }
    case T_GET_WORD:
    case T_LIT_WORD:
    case T_PATH:
    case T_SET_PATH:
    case T_GET_PATH: return EvalOther(result, block, pos, cell);
    default:
      *result = *cell;
      return result;
  }
}

Value* ReduceBlock(Value* result, const Value& block) {
  Value b = block;
  Value out;
  MakeBlock(&out, RemainingLength(b) + 1);
  int32_t pos = ClampedIndex(b);
  while (pos < b.series->length && g_exitState == EXIT_NONE) {
    Value v;
    EvalNext(&v, b, &pos);
    AppendValue(out.series, v);
  }
  *result = out;
  return result;
}
