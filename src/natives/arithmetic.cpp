// Arithmetic natives: the one type-pair dispatcher behind add, subtract, multiply, divide,
// remainder and power; negate, absolute, the number predicates, shift, round, random, the math
// functions in degrees and the logic operations.
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "core/compare.h"
#include "core/errors.h"
#include "core/series.h"
#include "eval/function.h"
#include "eval/natives.h"
#include "natives/checked_numbers.h"
#include "syntax/mold.h"

namespace {

// Indexes kOpNames, so both lists must keep the same order.
enum Op { ADD, SUB, MUL, DIV, REM, POW };
const char* const kOpNames[] = {"add", "subtract", "multiply", "divide", "remainder", "power"};

// Times are held as whole seconds plus nanoseconds.
constexpr int64_t kNanosPerSecond = 1000000000;
// Money is held as an integer count of ten-thousandths: 1.25 is 12500.
constexpr int64_t kTenThousand = 10000;

// ---- operand conversions ----

long double AsLong(const Value& v) { return v.type == T_DECIMAL ? (long double)v.decimal : (long double)v.integer; }
// An integer operand is widened as it stands; no other type is checked.
double AsDouble(const Value& v) { return v.type == T_DECIMAL ? v.decimal : double(v.integer); }

// Integer arithmetic wraps modulo 2^64.
int64_t WrapAdd(int64_t a, int64_t b) { return int64_t(uint64_t(a) + uint64_t(b)); }
int64_t WrapSub(int64_t a, int64_t b) { return int64_t(uint64_t(a) - uint64_t(b)); }
int64_t WrapMul(int64_t a, int64_t b) { return int64_t(uint64_t(a) * uint64_t(b)); }
// Division toward zero; the one quotient that does not fit (most negative / -1) wraps.
int64_t WrapDiv(int64_t a, int64_t b) { return b == -1 ? WrapSub(0, a) : a / b; }
// Any value divided by −1 leaves remainder 0, and this avoids computing INT64_MIN % −1.
int64_t WrapRem(int64_t a, int64_t b) { return b == -1 ? 0 : a % b; }

// The operand as an integer where a rule adds "rounded(f)": an integer is used as it is.
int64_t RoundedOperand(const Value& v) { return v.type == T_INTEGER ? v.integer : RoundedChecked(v.decimal); }

// ---- times: lengths in nanoseconds ----

__int128 TotalNanos(const Value& t) { return __int128(t.time.secs) * kNanosPerSecond + t.time.nanos; }

// ---- errors ----

// The datatype an unsupported pair is reported by: the left operand's, unless that is a number,
// time, date or money, which are reported by the right operand's.
[[noreturn]] void CannotUse(Op op, const Value& a, const Value& b) {
  // So a number combined with a value of another type reports that other type, whoever is on the
  // left.
  int t = a.type;
  if (IsNumber(t) || t == T_TIME || t == T_DATE || t == T_MONEY) t = b.type;
  RaiseError("cannot-use", kOpNames[op], DatatypeName(t));
}

[[noreturn]] void DivideByZero() { RaiseError("divide-by-zero"); }

// ---- the rows of the dispatcher ----

Value* IntegerWithInteger(Value* out, int64_t x, int64_t y, Op op) {
  switch (op) {
    case ADD: return MakeInteger(out, WrapAdd(x, y));
    case SUB: return MakeInteger(out, WrapSub(x, y));
    case MUL: return MakeInteger(out, WrapMul(x, y));
    case DIV:
      if (y == 0) DivideByZero();
      // For INT64_MIN / −1, WrapRem gives 0 and WrapDiv wraps the quotient back to INT64_MIN.
      if (WrapRem(x, y) == 0) return MakeInteger(out, WrapDiv(x, y));
      return MakeDecimal(out, double(x) / double(y));
    case REM:
      if (y == 0) DivideByZero();
      return MakeInteger(out, WrapRem(x, y));
    case POW: return MakeDecimal(out, std::pow(double(x), double(y)));
  }
  return out;
}

Value* DecimalWithNumber(Value* out, double x, double y, Op op) {
  switch (op) {
    case ADD: return MakeDecimal(out, x + y);
    case SUB: return MakeDecimal(out, x - y);
    case MUL: return MakeDecimal(out, x * y);
    case DIV:
      if (y == 0) DivideByZero();
      return MakeDecimal(out, x / y);
    // A zero divisor is checked only for divide; fmod keeps the sign of x, so fmod(−7, 3) is −1.
    case REM: return MakeDecimal(out, std::fmod(x, y));
    case POW: return MakeDecimal(out, std::pow(x, y));
  }
  return out;
}

// The input is 128 bits wide, so sums and products of a byte with any int64 cannot overflow before
// clamping.
int Clamp255(__int128 v) { return v < 0 ? 0 : (v > 255 ? 255 : int(v)); }
// A byte computed in floating point: toward zero, clamped to 0 .. 255 (not-a-number gives 0).
uint8_t ByteOf(long double v) { return uint8_t(!(v > 0) ? 0 : (v >= 255 ? 255 : int(v))); }

// A tuple with a decimal: each byte is scaled by the whole factor (not a truncated one) and then
// clamped, so 255.0.0 * 0.5 is 127.0.0; add and subtract move by the factor toward zero.
Value* TupleWithDecimal(Value* out, const Value& a, double f, Op op) {
  uint8_t bytes[10];
  // Bytes past a.len are copied unchanged, so the result keeps whatever the source held there.
  std::memcpy(bytes, a.tuple, sizeof bytes);
  // Add, subtract and remainder use the factor truncated toward zero: 10.7 moves by 10, and −2.9
  // moves by −2.
  long double n = std::trunc((long double)f);
  for (int i = 0; i < a.len && i < 10; ++i) {
    long double x = a.tuple[i];
    switch (op) {
      case ADD: bytes[i] = ByteOf(x + n); break;
      case SUB: bytes[i] = ByteOf(x - n); break;
      case MUL: bytes[i] = ByteOf(x * f); break;
      // Division floors, then clamps: 255 / 0.5 gives 510, which becomes 255.
      case DIV: bytes[i] = f == 0 ? 0 : ByteOf(std::floor(x / f)); break;
      // x is never negative, so fmod gives a value in [0, |n|).
      case REM: bytes[i] = uint8_t(n == 0 || std::isnan(n) ? 0 : int(std::fmod(x, n))); break;
      // Power leaves the bytes as they were copied.
      case POW: break;
    }
  }
  return MakeTupleBytes(out, bytes, a.len);
}

// A tuple on the left: with a tuple the bytes wrap (add, subtract) or cap (multiply); with a
// number every byte is computed wide and clamped to 0 .. 255.
Value* TupleLeft(Value* out, const Value& a, const Value& b, Op op) {
  uint8_t bytes[10];
  std::memcpy(bytes, a.tuple, sizeof bytes);
  if (b.type == T_TUPLE) {
    // The result takes the longer of the two lengths, capped at 10.
    int n = a.len > b.len ? a.len : b.len;
    if (n > 10) n = 10;
    for (int i = 0; i < n; ++i) {
      int x = a.tuple[i], y = b.tuple[i];
      switch (op) {
        // Byte arithmetic wraps: 200 + 100 gives 44.
        case ADD: bytes[i] = uint8_t(x + y); break;
        case SUB: bytes[i] = uint8_t(x - y); break;
        // Products cap instead: 20 × 20 = 400 gives 255.
        case MUL: bytes[i] = uint8_t(x * y > 255 ? 255 : x * y); break;
        case DIV: bytes[i] = uint8_t(y == 0 ? 0 : x / y); break;
        case REM: bytes[i] = uint8_t(y == 0 ? 0 : x % y); break;
        // Power gives a zero byte, unlike the number form, which leaves the byte unchanged.
        case POW: bytes[i] = 0; break;
      }
    }
    return MakeTupleBytes(out, bytes, n);
  }
  if (!IsNumber(b.type)) CannotUse(op, a, b);
  if (b.type == T_DECIMAL) return TupleWithDecimal(out, a, b.decimal, op);
  int64_t n = b.integer;
  for (int i = 0; i < a.len && i < 10; ++i) {
    __int128 x = a.tuple[i];
    switch (op) {
      case ADD: bytes[i] = uint8_t(Clamp255(x + n)); break;
      case SUB: bytes[i] = uint8_t(Clamp255(x - n)); break;
      case MUL: bytes[i] = uint8_t(Clamp255(x * n)); break;
      // Floored and then clamped: 7 / −2 is −3.5, floored to −4, which clamps to 0.
      case DIV: bytes[i] = n == 0 ? 0 : ByteOf(std::floor((long double)x / n)); break;
      // x is not negative, so the remainder has magnitude below |n|; a divisor of −1 gives 0.
      case REM: bytes[i] = uint8_t(n == 0 ? 0 : int64_t(x) % n); break;
      case POW: break;
    }
  }
  return MakeTupleBytes(out, bytes, a.len);
}

// A number times a tuple scales every byte, capped at 255 (the only operation of the row).
Value* NumberTimesTuple(Value* out, const Value& a, const Value& b) {
  uint8_t bytes[10];
  std::memcpy(bytes, b.tuple, sizeof bytes);
  double f = AsDouble(a);
  for (int i = 0; i < b.len && i < 10; ++i) {
    double p = b.tuple[i] * f;
    // Capped at 255 before rounding; nothing stops negative products here.
    if (p > 255) p = 255;
    bytes[i] = uint8_t(RoundedChecked(p));
  }
  return MakeTupleBytes(out, bytes, b.len);
}

Value* PairLeft(Value* out, const Value& a, const Value& b, Op op) {
  int64_t x = a.pair.x, y = a.pair.y;
  // Two pairs combine coordinate by coordinate; remainder and power raise an error.
  if (b.type == T_PAIR) {
    switch (op) {
      case ADD: return MakePair(out, WrapAdd(x, b.pair.x), WrapAdd(y, b.pair.y));
      case SUB: return MakePair(out, WrapSub(x, b.pair.x), WrapSub(y, b.pair.y));
      case MUL: return MakePair(out, WrapMul(x, b.pair.x), WrapMul(y, b.pair.y));
      case DIV:
        // Either divisor coordinate being zero raises the error, even if the other coordinate
        // could be divided.
        if (b.pair.x == 0 || b.pair.y == 0) DivideByZero();
        return MakePair(out, WrapDiv(x, b.pair.x), WrapDiv(y, b.pair.y));
      default: CannotUse(op, a, b);
    }
  }
  if (!IsNumber(b.type)) CannotUse(op, a, b);
  switch (op) {
    case ADD: {
      int64_t n = RoundedOperand(b);
      return MakePair(out, WrapAdd(x, n), WrapAdd(y, n));
    }
    case SUB: {
      int64_t n = RoundedOperand(b);
      return MakePair(out, WrapSub(x, n), WrapSub(y, n));
    }
    case MUL:
      if (b.type == T_INTEGER) return MakePair(out, WrapMul(x, b.integer), WrapMul(y, b.integer));
      // Decimal products are truncated per coordinate: 3x2 × 1.5 gives 4x3.
      return MakePair(out, TruncatedChecked((long double)x * b.decimal), TruncatedChecked((long double)y * b.decimal));
    case DIV:
      // A zero divisor would leave each coordinate an infinite quotient: report it instead.
      if (AsDouble(b) == 0) DivideByZero();
      if (b.type == T_INTEGER) return MakePair(out, WrapDiv(x, b.integer), WrapDiv(y, b.integer));
      // Likewise truncated: 7x3 / 2.0 gives 3x1.
      return MakePair(out, TruncatedChecked((long double)x / b.decimal), TruncatedChecked((long double)y / b.decimal));
    default: CannotUse(op, a, b);
  }
}

// A number with a pair on the right: add and multiply only.
Value* NumberWithPair(Value* out, const Value& a, const Value& b, Op op) {
  if (op == ADD) {
    // The number is added to both coordinates: 2 + 3x4 gives 5x6.
    int64_t n = RoundedOperand(a);
    return MakePair(out, WrapAdd(n, b.pair.x), WrapAdd(n, b.pair.y));
  }
  if (op == MUL) {
    if (a.type == T_INTEGER) return MakePair(out, WrapMul(a.integer, b.pair.x), WrapMul(a.integer, b.pair.y));
    return MakePair(out, TruncatedChecked(a.decimal * (long double)b.pair.x),
                    TruncatedChecked(a.decimal * (long double)b.pair.y));
  }
  CannotUse(op, a, b);
}

// Seconds since midnight moved by a time, carried into the day number in either direction.
Value* DatePlusTime(Value* out, const Value& a, const Value& b, Op op) {
  // A date without a time of day cannot take a time.
  if (!(a.flags & VF_HAS_TIME)) RaiseError("cannot-use", "add", "date!");
  // Only the time's whole seconds move the date; its nanoseconds are not used.
  __int128 s = op == ADD ? __int128(a.date.secs) + b.time.secs : __int128(a.date.secs) - b.time.secs;
  __int128 day = a.date.day;
  if (s > 86399) {
    day += s / 86400;
    s %= 86400;
  } else if (s < 0) {
    // Borrows whole days for negative seconds: s = −100 borrows 1 day and leaves 86300, and s =
    // −86400 borrows exactly 1 and leaves 0.
    day -= (86399 - s) / 86400;
    s %= 86400;
    if (s != 0) s += 86400;
  }
  *out = a;
  out->date.day = int64_t(day);
  out->date.secs = int64_t(s);
  return out;
}

Value* TimeLeft(Value* out, const Value& a, const Value& b, Op op) {
  __int128 t = TotalNanos(a);
  if (b.type == T_TIME) {
    switch (op) {
      case ADD: return MakeTimeOfNanos(out, t + TotalNanos(b));
      case SUB: return MakeTimeOfNanos(out, t - TotalNanos(b));
      case DIV: {
        __int128 d = TotalNanos(b);
        if (d == 0) DivideByZero();
        // time / time gives an integer count, truncated toward zero by 128-bit division.
        return MakeInteger(out, int64_t(t / d));
      }
      default: CannotUse(op, a, b);
    }
  }
  if (!IsNumber(b.type)) CannotUse(op, a, b);
  switch (op) {
    // A number added to a time counts as seconds, rounded to a whole number first.
    case ADD: return MakeTimeOfNanos(out, t + __int128(RoundedOperand(b)) * kNanosPerSecond);
    case SUB: return MakeTimeOfNanos(out, t - __int128(RoundedOperand(b)) * kNanosPerSecond);
    case MUL:
      if (b.type == T_INTEGER) {
        __int128 product;
        // The product is 128 bits wide, but the overflow check still guards against leaving that
        // range.
        if (__builtin_mul_overflow(t, __int128(b.integer), &product)) RaiseOverflow();
        return MakeTimeOfNanos(out, product);
      }
      return MakeTimeOfNanos(out, NanosChecked(std::round((long double)t * b.decimal)));
    case DIV: {
      if (AsDouble(b) == 0) DivideByZero();
      if (b.type == T_INTEGER) {
        __int128 q = t / b.integer;
        // Turns truncation into flooring: −5 ns / 2 truncates to −2, and because the signs differ
        // and there is a remainder, the result is −3.
        if ((t % b.integer != 0) && ((t < 0) != (b.integer < 0))) --q;  // floored
        return MakeTimeOfNanos(out, q);
      }
      return MakeTimeOfNanos(out, NanosChecked(std::floor((long double)t / b.decimal)));
    }
    default: CannotUse(op, a, b);
  }
}

Value* MoneyLeft(Value* out, const Value& a, const Value& b, Op op) {
  int64_t m = a.integer;
  if (b.type == T_MONEY) {
    switch (op) {
      case ADD: return MakeMoney(out, WrapAdd(m, b.integer));
      case SUB: return MakeMoney(out, WrapSub(m, b.integer));
      case DIV:
        if (b.integer == 0) DivideByZero();
        // money / money gives a plain decimal ratio, not money.
        return MakeDecimal(out, double(m) / double(b.integer));
      default: CannotUse(op, a, b);
    }
  }
  if (!IsNumber(b.type)) CannotUse(op, a, b);
  switch (op) {
    // A number is turned into ten-thousandths before it is added: 1.25 becomes 12500.
    case ADD: return MakeMoney(out, WrapAdd(m, RoundedChecked(AsLong(b) * kTenThousand)));
    case SUB: return MakeMoney(out, WrapSub(m, RoundedChecked(AsLong(b) * kTenThousand)));
    case MUL:
      if (b.type == T_INTEGER) return MakeMoney(out, WrapMul(m, b.integer));
      return MakeMoney(out, RoundedChecked((long double)m * b.decimal));
    case DIV:
      if (AsDouble(b) == 0) DivideByZero();
      // Money 1.5 (15000) / 2 gives 7500, which is 0.75.
      return MakeMoney(out, RoundedChecked((long double)m / AsLong(b)));
    default: CannotUse(op, a, b);
  }
}

// The number on the left allows add, subtract and multiply; divide and the others raise an error.
Value* NumberWithMoney(Value* out, const Value& a, const Value& b, Op op) {
  int64_t m = b.integer;
  switch (op) {
    case ADD: return MakeMoney(out, WrapAdd(RoundedChecked(AsLong(a) * kTenThousand), m));
    case SUB: return MakeMoney(out, WrapSub(RoundedChecked(AsLong(a) * kTenThousand), m));
    case MUL:
      if (a.type == T_INTEGER) return MakeMoney(out, WrapMul(m, a.integer));
      return MakeMoney(out, RoundedChecked((long double)m * a.decimal));
    default: CannotUse(op, a, b);
  }
}

// The combinations are tested in a fixed order; the order decides which error a pair raises.
Value* ArithmeticDispatch(Value* out, const Value& a, const Value& b, Op op) {
  int ta = a.type, tb = b.type;
  // Two integers take the fast path, so any later pair of number types has at least one
  // non-integer.
  if (ta == T_INTEGER && tb == T_INTEGER) return IntegerWithInteger(out, a.integer, b.integer, op);
  if (ta == T_TUPLE) return TupleLeft(out, a, b, op);
  if (tb == T_TUPLE) {
    // With a tuple on the right, only number × tuple is allowed.
    if (IsNumber(ta) && op == MUL) return NumberTimesTuple(out, a, b);
    CannotUse(op, a, b);
  }
  if (ta == T_PAIR) return PairLeft(out, a, b, op);
  if (tb == T_PAIR) {
    if (IsNumber(ta)) return NumberWithPair(out, a, b, op);
    CannotUse(op, a, b);
  }
  if (ta == T_CHAR) {
    // Only the low byte of the char is used, and the result wraps within 0 .. 255: 250 + 10 gives
    // 4.
    if (tb == T_INTEGER && op == ADD) return MakeChar(out, int(WrapAdd(a.integer & 0xFF, b.integer) & 0xFF));
    if (tb == T_INTEGER && op == SUB) return MakeChar(out, int(WrapSub(a.integer & 0xFF, b.integer) & 0xFF));
    CannotUse(op, a, b);
  }
  if (ta == T_DATE && tb == T_INTEGER) {
    if (op != ADD && op != SUB) CannotUse(op, a, b);
    *out = a;
    // date ± integer moves the day number only, keeping any time of day.
    out->date.day = op == ADD ? WrapAdd(a.date.day, b.integer) : WrapSub(a.date.day, b.integer);
    return out;
  }
  if (ta == T_INTEGER && tb == T_DATE) {
    // integer + date is swapped so that the date branch above handles it.
    if (op == ADD) return ArithmeticDispatch(out, b, a, op);
    CannotUse(op, a, b);
  }
  if (tb == T_DATE) {
    if (ta == T_DATE && op == SUB) return MakeInteger(out, WrapSub(a.date.day, b.date.day));
    // time + date is swapped into the date-with-time branch below.
    if (ta == T_TIME && op == ADD) return ArithmeticDispatch(out, b, a, op);
    CannotUse(op, a, b);
  }
  if (ta == T_DATE) {
    if (tb == T_TIME && (op == ADD || op == SUB)) return DatePlusTime(out, a, b, op);
    CannotUse(op, a, b);
  }
  if (ta == T_TIME) return TimeLeft(out, a, b, op);
  if (IsNumber(ta)) {
    if (tb == T_TIME) {
      // number + time and number × time are swapped into TimeLeft; other operations raise an
      // error.
      if (op == ADD || op == MUL) return ArithmeticDispatch(out, b, a, op);
      CannotUse(op, a, b);
    }
    if (tb == T_MONEY) return NumberWithMoney(out, a, b, op);
    // Mixed number types are worked in double and give a decimal.
    if (IsNumber(tb)) return DecimalWithNumber(out, AsDouble(a), AsDouble(b), op);
    CannotUse(op, a, b);
  }
  if (ta == T_MONEY) return MoneyLeft(out, a, b, op);
  CannotUse(op, a, b);
}

// The argument of a math function as a double. Scalars other than numbers give their payload
// read as a double; a value that refers to storage has no number to give.
double MathArgument(const Value& v) {
  if (v.type == T_INTEGER) return double(v.integer);
  if (v.type == T_DECIMAL) return v.decimal;
  if (!HasScalarPayload(v.type)) {
    // The error names the native that is running, or "math" when its name is not known.
    const char* name = g_runningNative && g_runningNative->name ? SymName(g_runningNative->name) : "math";
    RaiseError("cannot-use", name, DatatypeName(v.type));
  }
  double d;
  std::memcpy(&d, &v.integer, sizeof d);
  return d;
}

constexpr double kPi = 3.141592653589793;
// log-2 is computed as ln(x) / ln 2.
constexpr double kLn2 = 0.6931471805599453;

}  // namespace

// Each of the six binary natives passes its two arguments to the one dispatcher with its own Op.
Value* N_add(Value* result, Value* args, int) { return ArithmeticDispatch(result, args[0], args[1], ADD); }
Value* N_subtract(Value* result, Value* args, int) { return ArithmeticDispatch(result, args[0], args[1], SUB); }
Value* N_multiply(Value* result, Value* args, int) { return ArithmeticDispatch(result, args[0], args[1], MUL); }
Value* N_divide(Value* result, Value* args, int) { return ArithmeticDispatch(result, args[0], args[1], DIV); }
Value* N_remainder(Value* result, Value* args, int) { return ArithmeticDispatch(result, args[0], args[1], REM); }
Value* N_power(Value* result, Value* args, int) { return ArithmeticDispatch(result, args[0], args[1], POW); }

// ---- sign, magnitude, parity ----

Value* N_negate(Value* result, Value* args, int) {
  const Value& v = args[0];
  switch (v.type) {
    // INT64_MIN wraps to itself.
    case T_INTEGER: return MakeInteger(result, WrapSub(0, v.integer));
    case T_DECIMAL: return MakeDecimal(result, -v.decimal);
    case T_PAIR: return MakePair(result, WrapSub(0, v.pair.x), WrapSub(0, v.pair.y));
    // A time negates its seconds and its nanoseconds separately.
    case T_TIME: return MakeTime(result, WrapSub(0, v.time.secs), -v.time.nanos);
    case T_MONEY: return MakeMoney(result, WrapSub(0, v.integer));
    // Types with no negation are returned unchanged, with no error.
    default: *result = v; return result;
  }
}

Value* N_absolute(Value* result, Value* args, int) {
  const Value& v = args[0];
  // Only integers and decimals change; INT64_MIN stays INT64_MIN.
  if (v.type == T_INTEGER) return MakeInteger(result, v.integer < 0 ? WrapSub(0, v.integer) : v.integer);
  if (v.type == T_DECIMAL) return MakeDecimal(result, std::fabs(v.decimal));
  *result = v;
  return result;
}

Value* N_zero_q(Value* result, Value* args, int) {
  const Value& v = args[0];
  // Only integers and decimals can be zero; any other type gives false, as with the sign tests
  // below.
  return MakeLogic(result, (v.type == T_INTEGER && v.integer == 0) || (v.type == T_DECIMAL && v.decimal == 0));
}

Value* N_positive_q(Value* result, Value* args, int) {
  const Value& v = args[0];
  return MakeLogic(result, (v.type == T_INTEGER && v.integer > 0) || (v.type == T_DECIMAL && v.decimal > 0));
}

Value* N_negative_q(Value* result, Value* args, int) {
  const Value& v = args[0];
  return MakeLogic(result, (v.type == T_INTEGER && v.integer < 0) || (v.type == T_DECIMAL && v.decimal < 0));
}

Value* N_odd_q(Value* result, Value* args, int) {
  // Two's complement keeps & 1 correct for negatives: −3 is odd.
  return MakeLogic(result, args[0].type == T_INTEGER && (args[0].integer & 1));
}

Value* N_even_q(Value* result, Value* args, int) {
  return MakeLogic(result, args[0].type == T_INTEGER && !(args[0].integer & 1));
}

// Only the distance modulo 64 counts; a negative distance shifts right, copying the sign bit.
Value* N_shift(Value* result, Value* args, int) {
  const Value &v = args[0], &bits = args[1];
  if (v.type != T_INTEGER || bits.type != T_INTEGER) {
    *result = v;
    return result;
  }
  // The magnitude is taken in unsigned arithmetic so that INT64_MIN also works. Shifting 1 by 65
  // gives 2, and shifting −8 by −1 gives −4.
  uint64_t magnitude = bits.integer < 0 ? 0 - uint64_t(bits.integer) : uint64_t(bits.integer);
  int distance = int(magnitude & 63);
  if (bits.integer >= 0) return MakeInteger(result, int64_t(uint64_t(v.integer) << distance));
  return MakeInteger(result, v.integer >> distance);
}

// ---- round ----

Value* N_round(Value* result, Value* args, int count) {
  // Positions of the refinement flags and of the /to scale in args.
  enum { kEven = 1, kDown = 2, kHalfDown = 3, kFloor = 4, kCeiling = 5, kHalfCeiling = 6, kTo = 7, kScale = 8 };
  const Value& n = args[0];
  long double e = 1;
  bool integerResult = true;
  // The scale's type decides the result: an integer scale, or no scale, gives an integer; a
  // decimal, money or time scale gives a decimal.
  if (RefUsed(args, count, kTo) && kScale < count) {
    const Value& s = args[kScale];
    switch (s.type) {
      case T_INTEGER: e = (long double)s.integer; break;
      case T_DECIMAL: e = s.decimal, integerResult = false; break;
      case T_MONEY: e = (long double)s.integer / kTenThousand, integerResult = false; break;
      case T_TIME: e = s.time.secs + s.time.nanos / 1e9L, integerResult = false; break;
      default: break;
    }
  }
  // A zero scale acts as 1.
  if (e == 0) e = 1;

  long double v;
  switch (n.type) {
    case T_MONEY: v = (long double)n.integer / kTenThousand; break;
    case T_TIME: v = n.time.secs + n.time.nanos / 1e9L; break;
    case T_DECIMAL: v = n.decimal; break;
    default:
      if (!HasScalarPayload(n.type)) RaiseError("cannot-use", "round", DatatypeName(n.type));
      v = (long double)n.integer;
      break;
  }
  // Rounds v / e to a whole multiple: with /to 7 and a scale of 5, m = 1.4 floors to 1, giving 5.
  long double m = v / e, r;
  if (RefUsed(args, count, kDown)) {
    r = e * std::trunc(m);
  } else {
    long double t = std::floor(m);
    r = e * t;
    if (!RefUsed(args, count, kFloor)) {
      if (RefUsed(args, count, kCeiling)) {
        r = e * std::ceil(m);
      } else if (m - t > 0.5L) {
        r = e * (t + 1);
      } else if (m - t == 0.5L) {
        if (RefUsed(args, count, kEven))
          r = std::fmod(t, 2.0L) != 0 ? e * (t + 1) : e * t;
        else if (RefUsed(args, count, kHalfDown))
          r = m < 0 ? e * (t + 1) : e * t;
        else
          r = m >= 0 ? e * (t + 1) : e * t;
      }
    }
  }
  (void)kHalfCeiling;  // accepted; its rule is the default one

  // Money is turned back into ten-thousandths.
  if (n.type == T_MONEY) return MakeMoney(result, RoundedChecked(r * kTenThousand));
  if (n.type == T_TIME) {
    long double whole = std::floor(r);
    // Whole seconds and the fraction in nanoseconds are rounded separately and then recombined in
    // 128 bits.
    __int128 nanos = __int128(RoundedChecked(whole)) * kNanosPerSecond + RoundedChecked((r - whole) * 1e9L);
    return MakeTimeOfNanos(result, nanos);
  }
  if (integerResult) return MakeInteger(result, RoundedChecked(r));
  return MakeDecimal(result, double(r));
}

// ---- random ----

namespace {
int64_t Draw() { return std::rand(); }
// Gives a value in 1 .. k, or 0 when k is not positive: random 6 gives 1 to 6.
int64_t DrawUpTo(int64_t k) { return k <= 0 ? 0 : Draw() % k + 1; }

// The generator's seed for a value: an integer by its low 32 bits; any other value by all of
// its payload (a date with its time of day and fraction, so that seeding with the clock
// differs from second to second) or, for a value that refers to storage, by its formed text.
unsigned SeedOf(const Value& v) {
  if (v.type == T_INTEGER) return unsigned(uint32_t(v.integer));
  // Each byte is folded in by xor, then a multiply.
  uint64_t h = 0xCBF29CE484222325ull;
  auto mix = [&](const void* p, size_t n) {
    for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<const uint8_t*>(p)[i]) * 0x100000001B3ull;
  };
  if (HasScalarPayload(v.type)) {
    // The length byte is mixed in too, so equal payloads of different lengths seed differently.
    mix(&v.len, 1);
    // Mixes every byte from the integer field to the end of the Value.
    mix(reinterpret_cast<const uint8_t*>(&v) + offsetof(Value, integer), sizeof(Value) - offsetof(Value, integer));
  } else {
    Value text;
    Form(&text, v);
    mix(text.series->bytes, size_t(text.series->length));
  }
  // Folds the 64-bit hash to 32 bits by xoring its halves.
  return unsigned(h ^ (h >> 32));
}
}  // namespace

// random/seed seeds the generator and gives none; /secure and /only are accepted and change
// nothing.
Value* N_random(Value* result, Value* args, int count) {
  const Value& v = args[0];
  // Argument position 1 is the /seed refinement.
  if (RefUsed(args, count, 1)) {
    std::srand(SeedOf(v));
    return MakeNone(result);
  }
  switch (v.type) {
    case T_INTEGER: return MakeInteger(result, DrawUpTo(v.integer));
    case T_PAIR: {
      // y is drawn before x; that fixed order makes a given seed always give the same pair.
      int64_t y = DrawUpTo(v.pair.y);
      int64_t x = DrawUpTo(v.pair.x);
      return MakePair(result, x, y);
    }
    case T_TUPLE: {
      *result = v;
      for (int i = 0; i < v.len && i < 10; ++i)
        if (v.tuple[i]) result->tuple[i] = uint8_t(Draw() % v.tuple[i]);
      return result;
    }
    default: *result = v; return result;
  }
}

Value* N_random_seed(Value* result, Value* args, int) {
  // Takes the seed by the same rule as random/seed.
  std::srand(SeedOf(args[0]));
  return MakeNone(result);
}

// ---- math functions: angles in degrees ----

Value* N_square_root(Value* result, Value* args, int) { return MakeDecimal(result, std::sqrt(MathArgument(args[0]))); }
Value* N_exp(Value* result, Value* args, int) { return MakeDecimal(result, std::exp(MathArgument(args[0]))); }
Value* N_log_e(Value* result, Value* args, int) { return MakeDecimal(result, std::log(MathArgument(args[0]))); }
Value* N_log_10(Value* result, Value* args, int) { return MakeDecimal(result, std::log10(MathArgument(args[0]))); }
Value* N_log_2(Value* result, Value* args, int) { return MakeDecimal(result, std::log(MathArgument(args[0])) / kLn2); }
Value* N_sine(Value* result, Value* args, int) {
  // The argument is converted from degrees, so sine 30 gives about 0.5.
  return MakeDecimal(result, std::sin(MathArgument(args[0]) * kPi / 180));
}
Value* N_cosine(Value* result, Value* args, int) {
  return MakeDecimal(result, std::cos(MathArgument(args[0]) * kPi / 180));
}
Value* N_tangent(Value* result, Value* args, int) {
  return MakeDecimal(result, std::tan(MathArgument(args[0]) * kPi / 180));
}
Value* N_arcsine(Value* result, Value* args, int) {
  // Inverse functions return degrees: arcsine 1 gives 90.
  return MakeDecimal(result, std::asin(MathArgument(args[0])) * 180 / kPi);
}
Value* N_arccosine(Value* result, Value* args, int) {
  return MakeDecimal(result, std::acos(MathArgument(args[0])) * 180 / kPi);
}
Value* N_arctangent(Value* result, Value* args, int) {
  return MakeDecimal(result, std::atan(MathArgument(args[0])) * 180 / kPi);
}

// ---- logic: on truth alone, never bitwise ----

Value* N_not(Value* result, Value* args, int) { return MakeLogic(result, !IsTruthy(args[0])); }
// Both arguments are already evaluated, so neither side is skipped; only their truth is used.
Value* N_and_t(Value* result, Value* args, int) { return MakeLogic(result, IsTruthy(args[0]) && IsTruthy(args[1])); }
Value* N_or_t(Value* result, Value* args, int) { return MakeLogic(result, IsTruthy(args[0]) || IsTruthy(args[1])); }
Value* N_xor_t(Value* result, Value* args, int) { return MakeLogic(result, IsTruthy(args[0]) != IsTruthy(args[1])); }
