// Comparison natives: equality, identity and ordering of any two values.
#include "core/compare.h"
#include "core/series.h"
#include "eval/natives.h"

namespace {
bool IsSameableSeries(int t) { return t == T_STRING || t == T_BINARY || IsAnyBlock(t) || (t >= T_FILE && t <= T_TAG); }
}  // namespace

Value* N_equal_q(Value* result, Value* args, int) { return MakeLogic(result, ValuesEqual(args[0], args[1], false)); }

Value* N_not_equal_q(Value* result, Value* args, int) {
  return MakeLogic(result, !ValuesEqual(args[0], args[1], false));
}

Value* N_strict_equal_q(Value* result, Value* args, int) {
  return MakeLogic(result, args[0].type == args[1].type && ValuesEqual(args[0], args[1], true));
}

Value* N_strict_not_equal_q(Value* result, Value* args, int) {
  return MakeLogic(result, !(args[0].type == args[1].type && ValuesEqual(args[0], args[1], true)));
}

Value* N_same_q(Value* result, Value* args, int) {
  const Value &a = args[0], &b = args[1];
  if (IsSameableSeries(a.type) && IsSameableSeries(b.type))
    return MakeLogic(result, a.series == b.series && a.index == b.index);
  return MakeLogic(result, ValuesEqual(a, b, true));
}

Value* N_lesser_q(Value* result, Value* args, int) { return MakeLogic(result, CompareValues(args[0], args[1]) < 0); }

Value* N_greater_q(Value* result, Value* args, int) { return MakeLogic(result, CompareValues(args[0], args[1]) > 0); }

Value* N_lesser_or_equal_q(Value* result, Value* args, int) {
  return MakeLogic(result, CompareValues(args[0], args[1]) <= 0);
}

Value* N_greater_or_equal_q(Value* result, Value* args, int) {
  return MakeLogic(result, CompareValues(args[0], args[1]) >= 0);
}
