// Comparison natives: equality, identity and ordering of any two values.
#include "core/compare.h"
#include "core/series.h"
#include "eval/natives.h"

namespace {
// Counts as series for identity: strings, binaries, any block, and every type numbered from T_FILE
// through T_TAG, so this depends on those types being contiguous in the type numbering.
bool IsSameableSeries(int t) { return t == T_STRING || t == T_BINARY || IsAnyBlock(t) || (t >= T_FILE && t <= T_TAG); }
}  // namespace

Value* N_equal_q(Value* result, Value* args, int) { return MakeLogic(result, ValuesEqual(args[0], args[1], false)); }

Value* N_not_equal_q(Value* result, Value* args, int) {
  return MakeLogic(result, !ValuesEqual(args[0], args[1], false));
}

Value* N_strict_equal_q(Value* result, Value* args, int) {
  // The type test comes first, so values of different types are never strictly equal, whatever
  // ValuesEqual would say.
  return MakeLogic(result, args[0].type == args[1].type && ValuesEqual(args[0], args[1], true));
}

Value* N_strict_not_equal_q(Value* result, Value* args, int) {
  return MakeLogic(result, !(args[0].type == args[1].type && ValuesEqual(args[0], args[1], true)));
}

Value* N_same_q(Value* result, Value* args, int) {
  const Value &a = args[0], &b = args[1];
  // For two such series, same? means the same series at the same position: an equal copy, or the
  // same series at another index, is not the same.
  if (IsSameableSeries(a.type) && IsSameableSeries(b.type))
    return MakeLogic(result, a.series == b.series && a.index == b.index);
  // Any other pair falls back to strict equality, but without strict-equal?'s separate type check.
  return MakeLogic(result, ValuesEqual(a, b, true));
}

// The ordering natives use only the sign of CompareValues.
Value* N_lesser_q(Value* result, Value* args, int) { return MakeLogic(result, CompareValues(args[0], args[1]) < 0); }

Value* N_greater_q(Value* result, Value* args, int) { return MakeLogic(result, CompareValues(args[0], args[1]) > 0); }

Value* N_lesser_or_equal_q(Value* result, Value* args, int) {
  return MakeLogic(result, CompareValues(args[0], args[1]) <= 0);
}

Value* N_greater_or_equal_q(Value* result, Value* args, int) {
  return MakeLogic(result, CompareValues(args[0], args[1]) >= 0);
}

namespace {

// Pairs take the extreme of each coordinate, tuples of each byte; other values are chosen whole
// by CompareValues, and of two values that do not order the first one is kept.
Value* Extreme(Value* result, const Value& a, const Value& b, bool wantMax) {
  if (a.type == T_PAIR && b.type == T_PAIR) {
    // Each coordinate is picked separately, so the result may match neither input: the maximum of
    // 1x5 and 3x2 is 3x5.
    auto pick = [wantMax](int64_t x, int64_t y) { return wantMax ? (x > y ? x : y) : (x < y ? x : y); };
    return MakePair(result, pick(a.pair.x, b.pair.x), pick(a.pair.y, b.pair.y));
  }
  if (a.type == T_TUPLE && b.type == T_TUPLE) {
    // The result takes the longer tuple's length, capped at ten bytes.
    int n = a.len > b.len ? a.len : b.len;
    if (n > 10) n = 10;
    uint8_t bytes[10];
    for (int i = 0; i < 10; ++i) {
      uint8_t x = a.tuple[i], y = b.tuple[i];
      bytes[i] = wantMax ? (x > y ? x : y) : (x < y ? x : y);
    }
    return MakeTupleBytes(result, bytes, n);
  }
  int c = CompareValues(a, b);
  // On a tie (c == 0) both branches keep a, just as for values that do not order.
  if (wantMax)
    *result = c < 0 ? b : a;
  else
    *result = c <= 0 ? a : b;
  return result;
}

}  // namespace

Value* N_minimum(Value* result, Value* args, int) { return Extreme(result, args[0], args[1], false); }
Value* N_maximum(Value* result, Value* args, int) { return Extreme(result, args[0], args[1], true); }
