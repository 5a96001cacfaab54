// Conditionals: if, either, unless, else, case, switch, all, any. They choose blocks to do by
// truth (IsTruthy) and stop walking as soon as a break, return or exit is pending.
#include <strings.h>

#include <cstring>

#include "core/compare.h"
#include "core/context.h"
#include "core/errors.h"
#include "core/series.h"
#include "eval/eval.h"
#include "eval/natives.h"

namespace {

// A chosen branch: a block or paren is done from its head; any other value is its own result.
Value* DoBranch(Value* result, const Value& branch) {
  if (IsAnyBlock(branch.type)) return DoBlock(result, branch);
  *result = branch;
  return result;
}

// The value of a case body or switch default that is not a block: a word or get-word gives its
// value uncalled, a lit-word the word, a paren its evaluation, anything else itself.
Value* OneValue(Value* result, const Value& v) {
  switch (v.type) {
    case T_BLOCK:
    case T_PAREN: return DoBlock(result, v);
    case T_WORD:
    case T_GET_WORD: {
      Value w = v;
      Value* found = LookupWord(&w);
      if (!found) RaiseError("not-defined", SymName(v.sym));
      *result = *found;
      return result;
    }
    case T_LIT_WORD:
      *result = v;
      result->type = T_WORD;
      return result;
    default: *result = v; return result;
  }
}

// A switch candidate that names a datatype: "integer!" matches the words integer! and integer.
bool NamesDatatype(const Value& datatype, const Value& word) {
  if (datatype.type != T_DATATYPE || !(word.type >= T_WORD && word.type <= T_LIT_WORD)) return false;
  const char* name = DatatypeName(int(datatype.integer));
  const char* spelled = SymName(word.sym);
  size_t n = std::strlen(name), m = std::strlen(spelled);
  if (n == m && strncasecmp(name, spelled, n) == 0) return true;
  return n > 1 && name[n - 1] == '!' && m == n - 1 && strncasecmp(name, spelled, m) == 0;
}

bool SwitchMatches(const Value& candidate, const Value& value) {
  return ValuesEqual(candidate, value, false) || NamesDatatype(candidate, value) || NamesDatatype(value, candidate);
}

}  // namespace

// if condition then-block /else else-block: the /else block is accepted and never done.
Value* N_if(Value* result, Value* args, int) {
  if (!IsTruthy(args[0])) return MakeNone(result);
  Value then = args[1];
  return DoBranch(result, then);
}

Value* N_either(Value* result, Value* args, int) {
  Value branch = IsTruthy(args[0]) ? args[1] : args[2];
  return DoBranch(result, branch);
}

Value* N_unless(Value* result, Value* args, int) {
  if (IsTruthy(args[0])) return MakeNone(result);
  Value block = args[1];
  return DoBranch(result, block);
}

Value* N_else(Value* result, Value*, int) { return MakeNone(result); }

// case block /all: conditions are full expressions; each is followed by an unevaluated body.
Value* N_case(Value* result, Value* args, int count) {
  Value block = args[0];
  bool all = RefUsed(args, count, 1);
  MakeNone(result);
  if (block.type != T_BLOCK) return result;
  int32_t pos = 0;
  while (pos < block.series->length && g_exitState == EXIT_NONE) {
    Value condition;
    EvalNext(&condition, block, &pos);
    if (g_exitState != EXIT_NONE) break;
    if (!IsTruthy(condition)) {
      ++pos;  // skip the body
      continue;
    }
    Value chosen;
    if (pos < block.series->length) {
      Value body = block.series->cells[pos++];
      OneValue(&chosen, body);
    } else {
      chosen = condition;  // a last condition without a body is its own value
    }
    *result = chosen;
    if (!all) return result;
  }
  return result;
}

// switch value cases /default case /all: /all is accepted; at most one block is done.
Value* N_switch(Value* result, Value* args, int count) {
  Value value = args[0], cases = args[1];
  bool hasDefault = RefUsed(args, count, 2);
  Value fallback = args[3];
  MakeNone(result);
  if (cases.type != T_BLOCK) return result;
  bool matched = false;
  for (int32_t i = 0; i < cases.series->length; ++i) {
    Value element = cases.series->cells[i];
    if (IsAnyBlock(element.type)) {
      if (matched) return DoBlock(result, element);
      continue;
    }
    if (!matched && SwitchMatches(element, value)) matched = true;
  }
  if (hasDefault) return OneValue(result, fallback);
  return result;
}

// all and any walk the whole series from its head, as doing a block does.
Value* N_all(Value* result, Value* args, int) {
  Value block = args[0];
  if (!IsAnyBlock(block.type)) {
    *result = block;
    return result;
  }
  MakeNone(result);
  int32_t pos = 0;
  while (pos < block.series->length && g_exitState == EXIT_NONE) {
    EvalNext(result, block, &pos);
    if (!IsTruthy(*result)) return MakeNone(result);
  }
  return result;
}

Value* N_any(Value* result, Value* args, int) {
  Value block = args[0];
  if (!IsAnyBlock(block.type)) {
    *result = block;
    return result;
  }
  int32_t pos = 0;
  while (pos < block.series->length && g_exitState == EXIT_NONE) {
    EvalNext(result, block, &pos);
    if (IsTruthy(*result)) return result;
  }
  return MakeNone(result);
}
