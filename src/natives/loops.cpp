// Loops: loop, repeat, while, until, forever, for, foreach, forall, forskip, remove-each.
// Every loop follows the same round: the Q2_LOOP_LIMIT check, the body, the pending-exit test
// (a break is consumed and ends the loop with none; a return or exit ends it and stays pending
// for the enclosing function call), then the advance.
#include <cmath>
#include <cstdlib>

#include "core/compare.h"
#include "core/context.h"
#include "core/errors.h"
#include "core/gc.h"
#include "core/series.h"
#include "eval/eval.h"
#include "eval/natives.h"

// A copy of a block with its nested blocks, parens and paths copied too (block_helpers.cpp), so
// that binding the copy leaves the caller's block alone; the words named bindName (word!,
// set-word!, get-word!) are bound to bindCtx on the way.
Value* CopyBlockDeep(Value* out, const Value& block, Sym bindName = 0, Context* bindCtx = nullptr);

namespace {

// Q2_LOOP_LIMIT, read with the atoi rule at the first loop that asks and kept for the process;
// 0 means no limit.
int64_t LoopLimit() {
  static bool read = false;
  static int64_t limit = 0;
  if (!read) {
    const char* text = std::getenv("Q2_LOOP_LIMIT");
    limit = text ? std::atoi(text) : 0;
    read = true;
  }
  return limit;
}

// Counts one loop's body evaluations against the limit.
struct Rounds {
  int64_t limit = LoopLimit();
  int64_t done = 0;
  // False when the limit forbids another body evaluation; a negative limit forbids the first.
  bool Another() {
    if (limit != 0 && done >= limit) return false;
    ++done;
    return true;
  }
};

// The pending-exit test after a body: true when the loop must end.
bool ExitPending(Value* result) {
  if (g_exitState == EXIT_NONE) return false;
  if (g_exitState == EXIT_BREAK) {
    g_exitState = EXIT_NONE;
    MakeNone(result);
  }
  return true;
}

// A block or paren body is done from its head; any other value is its own result.
Value* DoBody(Value* result, const Value& body) {
  if (IsAnyBlock(body.type)) return DoBlock(result, body);
  *result = body;
  return result;
}

// A count or step: integers as they are, decimals truncated, anything else 0.
int64_t IntegerOf(const Value& v) {
  if (v.type == T_INTEGER) return v.integer;
  if (v.type == T_DECIMAL) {
    if (std::isnan(v.decimal)) return 0;
    if (v.decimal >= 9.2e18) return INT64_MAX;
    if (v.decimal <= -9.2e18) return INT64_MIN;
    return int64_t(v.decimal);
  }
  if (v.type == T_LOGIC || v.type == T_CHAR) return v.integer;
  return 0;
}

// Series that hold elements in a series buffer (images keep theirs elsewhere).
bool HasElements(int t) { return IsAnyString(t) || IsAnyBlock(t) || t == T_BINARY; }

bool IsLoopWord(const Value& v) { return v.type >= T_WORD && v.type <= T_LIT_WORD; }

// Assigns a repeat, foreach or remove-each variable: where LookupWord finds it, else appended to
// the word's own context (the current one for an unbound word). Looked up afresh every round, as
// the body may grow or rebuild contexts.
void SetLoopWord(Value* word, const Value& v) {
  if (Value* slot = LookupWord(word)) {
    *slot = v;
    NoteInfix(word->sym, v);
    return;
  }
  ContextAppend(word->word.binding ? word->word.binding : g_current, word->sym, v);
}

// The words of foreach and remove-each: one word, or the words of a block from its position.
// False when there is none to assign.
bool LoopWords(const Value& spec, GcVector<Value>* words) {
  if (IsLoopWord(spec)) {
    words->push_back(spec);
  } else if (spec.type == T_BLOCK) {
    for (int32_t i = ClampedIndex(spec); i < spec.series->length; ++i)
      if (IsLoopWord(spec.series->cells[i])) words->push_back(spec.series->cells[i]);
  }
  return !words->empty();
}

// The element at a position of a series, as the series natives read it: a char! from text, an
// integer! from a binary, the cell from a block.
Value ElementAt(const Value& series, int32_t i) {
  Value v;
  if (i < 0 || i >= series.series->length) return *MakeNone(&v);
  if (IsAnyBlock(series.type)) return series.series->cells[i];
  if (series.type == T_BINARY) return *MakeInteger(&v, series.series->bytes[i]);
  return *MakeChar(&v, series.series->bytes[i]);
}

// The body of for, made local to its word: a copy of the body bound to a fresh context that holds
// only the word, so a variable of that name outside keeps its value. Evaluating the copy in that
// context (rather than calling a function) lets a return in the body leave the function that
// contains the loop, as it does from every other loop.
struct LocalBody {
  Context* ctx;
  Value body;
  LocalBody(Sym name, const Value& b) {
    ctx = NewContext(g_current, 2);
    Value none;
    ContextAppend(ctx, name, *MakeNone(&none));
    if (IsAnyBlock(b.type))
      CopyBlockDeep(&body, b, name, ctx);
    else
      body = b;
  }
  Value* Call(Value* result, const Value& arg) {
    ctx->values[0] = arg;
    NoteInfix(ctx->names[0], arg);
    if (IsAnyBlock(body.type)) return EvalBlock(result, body, 0, ctx);
    *result = body;
    return result;
  }
};

// -1, 0 or 1: the direction of a for bump. Types without a sign count as going up.
int BumpSign(const Value& bump) {
  switch (bump.type) {
    case T_INTEGER:
    case T_MONEY:
    case T_LOGIC: return bump.integer < 0 ? -1 : (bump.integer > 0 ? 1 : 0);
    case T_CHAR: return (bump.integer & 0xFF) ? 1 : 0;
    case T_DECIMAL: return bump.decimal < 0 ? -1 : (bump.decimal > 0 ? 1 : 0);
    case T_TIME:
      if (bump.time.secs != 0) return bump.time.secs < 0 ? -1 : 1;
      return bump.time.nanos < 0 ? -1 : (bump.time.nanos > 0 ? 1 : 0);
    default: return 1;
  }
}

// for over numbers, money, times, dates and chars. A loop whose value stops moving in the bump's
// direction (an integer or char wrapping around, a decimal too large to change) ends there
// instead of going round for ever.
Value* ForScalars(Value* result, LocalBody& body, Value at, const Value& end, const Value& bump) {
  int sign = BumpSign(bump);
  Rounds rounds;
  for (;;) {
    int c = CompareValues(end, at);
    if (sign < 0 ? c > 0 : c < 0) break;
    if (!rounds.Another()) break;
    body.Call(result, at);
    if (ExitPending(result)) break;
    Value operands[2] = {at, bump};
    Value next;
    N_add(&next, operands, 2);
    if (sign != 0 && CompareValues(next, at) != sign) break;
    at = next;
  }
  return result;
}

// for over positions of one series, moved as skip moves them. With a negative bump the body is
// called once more with the final position after the loop test fails. With a positive bump a
// position that no longer moves (at the tail) ends the loop.
Value* ForSeries(Value* result, LocalBody& body, Value at, const Value& end, const Value& bump) {
  int64_t step = IntegerOf(bump);
  if (step > kMaxSeriesLength) step = kMaxSeriesLength;
  if (step < -kMaxSeriesLength) step = -kMaxSeriesLength;
  auto moved = [&](const Value& v) {
    int64_t i = int64_t(v.index) + step, len = v.series->length;
    return int32_t(i < 0 ? 0 : (i > len ? len : i));
  };
  Rounds rounds;
  if (step >= 0) {
    while (end.index >= at.index && rounds.Another()) {
      body.Call(result, at);
      if (ExitPending(result)) break;
      int32_t next = moved(at);
      if (step > 0 && next == at.index) break;
      at.index = next;
    }
    return result;
  }
  bool tested = false;
  for (;;) {
    if (!(end.index < at.index)) {
      tested = true;
      break;
    }
    if (!rounds.Another()) break;
    body.Call(result, at);
    if (ExitPending(result)) break;
    at.index = moved(at);
  }
  if (tested) {
    body.Call(result, at);
    ExitPending(result);
  }
  return result;
}

// forall and forskip: the variable's own position walks the series and is put back afterwards,
// except when an error or a throw passes through.
Value* WalkVariable(Value* result, Value word, int64_t skip, const Value& body) {
  MakeNone(result);
  if (!IsLoopWord(word)) return result;
  Value* slot = LookupWord(&word);
  if (!slot) return result;
  Value saved = *slot;
  auto walkable = [](const Value* v) {
    return v && (v->type == T_STRING || v->type == T_BINARY || v->type == T_BLOCK);
  };
  Rounds rounds;
  while (rounds.Another()) {
    slot = LookupWord(&word);
    if (!walkable(slot) || slot->index >= slot->series->length) break;
    DoBody(result, body);
    if (ExitPending(result)) break;
    slot = LookupWord(&word);
    if (!walkable(slot)) break;
    int64_t next = int64_t(slot->index) + skip;
    slot->index = int32_t(next < slot->series->length ? next : slot->series->length);
  }
  if ((slot = LookupWord(&word))) *slot = saved;
  return result;
}

}  // namespace

Value* N_loop(Value* result, Value* args, int) {
  int64_t count = IntegerOf(args[0]);
  Value body = args[1];
  MakeNone(result);
  Rounds rounds;
  for (int64_t i = 0; i < count && rounds.Another(); ++i) {
    DoBody(result, body);
    if (ExitPending(result)) break;
  }
  return result;
}

// repeat 'word value body: the word counts 1 .. value; a series value hands the word each of its
// elements in turn instead.
Value* N_repeat(Value* result, Value* args, int) {
  Value word = args[0], value = args[1], body = args[2];
  MakeNone(result);
  if (!IsLoopWord(word)) return result;
  Rounds rounds;
  if (HasElements(value.type)) {
    for (int32_t i = ClampedIndex(value); i < value.series->length && rounds.Another(); ++i) {
      SetLoopWord(&word, ElementAt(value, i));
      DoBody(result, body);
      if (ExitPending(result)) break;
    }
    return result;
  }
  int64_t count = IntegerOf(value);
  for (int64_t i = 0; i < count && rounds.Another();) {
    Value n;
    SetLoopWord(&word, *MakeInteger(&n, ++i));
    DoBody(result, body);
    if (ExitPending(result)) break;
  }
  return result;
}

Value* N_while(Value* result, Value* args, int) {
  Value cond = args[0], body = args[1];
  MakeNone(result);
  Rounds rounds;
  for (;;) {
    Value test;
    DoBody(&test, cond);
    if (ExitPending(result) || !IsTruthy(test) || !rounds.Another()) break;
    DoBody(result, body);
    if (ExitPending(result)) break;
  }
  return result;
}

Value* N_until(Value* result, Value* args, int) {
  Value body = args[0];
  MakeNone(result);
  Rounds rounds;
  while (rounds.Another()) {
    DoBody(result, body);
    if (ExitPending(result) || IsTruthy(*result)) break;
  }
  return result;
}

Value* N_forever(Value* result, Value* args, int) {
  Value body = args[0];
  MakeNone(result);
  Rounds rounds;
  while (rounds.Another()) {
    DoBody(result, body);
    if (ExitPending(result)) break;
  }
  return result;
}

// for 'word start end bump body
Value* N_for(Value* result, Value* args, int) {
  Value word = args[0], start = args[1], end = args[2], bump = args[3], body = args[4];
  MakeNone(result);
  if (start.type != end.type) {
    LastError().expectedTypes = DatatypeName(start.type);
    RaiseError("expect-arg", "for", "end");
  }
  bool series = HasElements(start.type);
  if (series && start.series != end.series) RaiseError("invalid-arg", "end");
  if (!IsLoopWord(word)) return result;
  LocalBody local(word.sym, body);
  if (series) return ForSeries(result, local, start, end, bump);
  return ForScalars(result, local, start, end, bump);
}

// foreach 'word data body: one word or a block of words; strings give their characters to the
// first word; blocks, parens and binaries (whose bytes are integers) hand out as many values
// per round as there are words.
Value* N_foreach(Value* result, Value* args, int) {
  Value spec = args[0], data = args[1], body = args[2];
  MakeNone(result);
  GcVector<Value> words;
  if (!LoopWords(spec, &words)) return result;
  Rounds rounds;
  if (data.type == T_STRING) {
    for (int32_t p = ClampedIndex(data); p < data.series->length && rounds.Another(); ++p) {
      SetLoopWord(&words[0], ElementAt(data, p));
      DoBody(result, body);
      if (ExitPending(result)) break;
    }
  } else if (IsAnyBlock(data.type) || data.type == T_BINARY) {
    int64_t n = int64_t(words.size());
    for (int64_t p = ClampedIndex(data); p < data.series->length && rounds.Another(); p += n) {
      for (int64_t k = 0; k < n; ++k) SetLoopWord(&words[size_t(k)], ElementAt(data, int32_t(p + k)));
      DoBody(result, body);
      if (ExitPending(result)) break;
    }
  }
  return result;
}

Value* N_forall(Value* result, Value* args, int) {
  Value body = args[1];
  return WalkVariable(result, args[0], 1, body);
}

Value* N_forskip(Value* result, Value* args, int) {
  int64_t skip = args[1].type == T_INTEGER ? args[1].integer : 1;
  if (skip < 1) skip = 1;
  if (skip > kMaxSeriesLength) skip = kMaxSeriesLength;
  Value body = args[2];
  return WalkVariable(result, args[0], skip, body);
}

// remove-each 'word data body: removes the values for which the body is true. A block of words
// takes that many values per round and removes them together; a string gives its characters
// to the first word one at a time, as foreach does, and a binary its bytes as integers. Not
// bound by the loop limit.
Value* N_remove_each(Value* result, Value* args, int) {
  Value spec = args[0], data = args[1], body = args[2];
  *result = data;
  GcVector<Value> words;
  bool walkable = data.type == T_BLOCK || data.type == T_STRING || data.type == T_BINARY;
  if (!walkable || !LoopWords(spec, &words)) return result;
  int64_t n = data.type == T_STRING ? 1 : int64_t(words.size());
  Series* s = data.series;
  int64_t p = ClampedIndex(data);
  while (p < s->length) {
    for (int64_t k = 0; k < n; ++k) SetLoopWord(&words[size_t(k)], ElementAt(data, int32_t(p + k)));
    Value verdict;
    DoBody(&verdict, body);
    if (ExitPending(&verdict)) break;
    if (IsTruthy(verdict))
      RemoveAt(s, p, n);
    else
      p += n;
  }
  return result;
}
