// Construction: make. A datatype first argument builds a new value of that type from the spec;
// an example value (an object, a string, a binary, a block or a paren) builds a fresh value like
// it. Objects, functions and images have their own makers; types owned elsewhere (routines,
// structs, libraries) register theirs here.
#include "natives/construction.h"

#include <algorithm>
#include <cmath>

#include "core/errors.h"
#include "core/series.h"
#include "eval/function.h"
#include "eval/natives.h"
#include "eval/object.h"
#include "graphics/image.h"
#include "natives/bitsets.h"
#include "natives/checked_numbers.h"
#include "natives/conversion.h"

namespace {
MakerFn g_makers[kTypeCount];

// Reserving is only a hint: past this many elements a series grows as it is filled instead.
constexpr int64_t kMaxReserve = int64_t(1) << 20;

// The capacity an integer size hint asks for: at least `least`, at most kMaxReserve.
int64_t ReserveHint(const Value& hint, int64_t least) {
  return std::clamp<int64_t>(hint.integer, least, kMaxReserve);
}

constexpr int64_t kNanosPerSecond = 1000000000;

// make time! [hours minutes seconds extra]: the optional fourth value counts further seconds,
// fractions included (0.25 is a quarter second), so it is multiplied by 10^9 into nanoseconds
// and carried into the seconds rather than overflowing the nanosecond field.
Value* TimeFromBlock(Value* out, const Value& block) {
  int32_t n = RemainingLength(block);
  if (n < 3) return MakeTime(out, 0, 0);
  const Value* cells = CellsAt(block);
  __int128 secs =
      __int128(ElementNumber(cells[0])) * 3600 + __int128(ElementNumber(cells[1])) * 60 + ElementNumber(cells[2]);
  __int128 total = secs * kNanosPerSecond;
  if (n >= 4) {
    const Value& extra = cells[3];
    if (extra.type != T_DECIMAL) {
      total += __int128(ElementNumber(extra)) * kNanosPerSecond;
    } else {
      long double whole = std::trunc((long double)extra.decimal);
      total += __int128(TruncatedChecked(whole)) * kNanosPerSecond + RoundedChecked((extra.decimal - whole) * 1e9L);
    }
  }
  return MakeTimeOfNanos(out, total);
}

Value* MakeFromDatatype(Value* result, int type, Value* args) {
  const Value& spec = args[1];
  switch (type) {
    case T_OBJECT: return MakeObjectFromSpec(result, nullptr, spec);
    case T_FUNCTION: return MakeFunctionValue(result, MakeFunction(spec, args[2]));
    case T_IMAGE: return MakeImageFromSpec(result, spec);
    case T_INTEGER: return MakeInteger(result, spec.type == T_INTEGER ? spec.integer : 0);
    case T_DECIMAL: return MakeDecimal(result, spec.type == T_DECIMAL ? spec.decimal : 0.0);
    case T_TUPLE:
    case T_PAIR:
    case T_WORD:
    case T_SET_WORD:
    case T_GET_WORD:
    case T_LIT_WORD:
    case T_REFINEMENT: return ConvertTo(result, type, spec);
    case T_STRING:
      // A number is a size hint only; the new string starts empty.
      if (spec.type == T_INTEGER) return MakeSeriesValue(result, T_STRING, NewSeries(SK_TEXT, ReserveHint(spec, 16)));
      return FormedAs(result, T_STRING, spec);
    case T_BINARY:
      if (spec.type == T_BINARY) break;
      if (spec.type == T_STRING) return ConvertTo(result, T_BINARY, spec);
      return MakeBinary(result, "", 0);
    case T_BLOCK:
      if (spec.type == T_BLOCK) break;
      if (spec.type == T_INTEGER) return MakeSeriesValue(result, T_BLOCK, NewSeries(SK_VALUES, ReserveHint(spec, 1)));
      MakeBlock(result, 1);
      AppendValue(result->series, spec);
      return result;
    case T_FILE: return FormedAs(result, T_FILE, spec);
    case T_TIME:
      if (spec.type == T_TIME) break;
      if (IsAnyBlock(spec.type)) return TimeFromBlock(result, spec);
      return MakeTime(result, 0, 0);
    case T_DATE:
      if (spec.type == T_DATE) break;
      if (IsAnyBlock(spec.type)) {
        if (!DateFromBlock(result, spec)) RaiseError("invalid-arg", "date");
        return result;
      }
      return MakeDate(result, 0, false, 0, 0, 0);
    case T_BITSET: return MakeBitsetFromSpec(result, spec);
    default:
      // Types without a constructor of their own give back the datatype.
      return MakeDatatype(result, type);
  }
  *result = spec;  // the spec itself, shared
  return result;
}

// make of an example series: a new empty series of the same type, with the integer spec as the
// capacity to reserve.
Value* MakeLike(Value* result, const Value& example, const Value& spec) {
  int64_t capacity = spec.type == T_INTEGER ? ReserveHint(spec, 1) : 8;
  SeriesKind kind = example.type == T_STRING ? SK_TEXT : (example.type == T_BINARY ? SK_BYTES : SK_VALUES);
  return MakeSeriesValue(result, example.type, NewSeries(kind, capacity));
}

}  // namespace

void RegisterMaker(int type, MakerFn fn) { g_makers[type] = fn; }

Value* N_make(Value* result, Value* args, int count) {
  const Value& type = args[0];
  if (type.type == T_DATATYPE && g_makers[type.integer]) return g_makers[type.integer](result, args, count);
  if (type.type == T_DATATYPE) return MakeFromDatatype(result, int(type.integer), args);
  switch (type.type) {
    case T_OBJECT: return MakeObjectFromSpec(result, type.object, args[1]);
    case T_STRING:
    case T_BINARY:
    case T_BLOCK:
    case T_PAREN: return MakeLike(result, type, args[1]);
    default: *result = type; return result;
  }
}
