// Numbers that must fit a 64-bit field: doubles made integers, and times made from nanoseconds.
// A C++ cast of a double outside the integer range is undefined, and wrapping or saturating gives
// plainly wrong numbers (a huge decimal turning into a negative integer, a long time into a
// negative one), so a value that does not fit raises the math error "overflow" instead.
#pragma once
#include <cmath>
#include <cstdint>

#include "core/errors.h"
#include "core/value.h"

[[noreturn]] inline void RaiseOverflow() { RaiseError("overflow"); }

// -2^63 <= d < 2^63 for a whole number d; not-a-number fits nowhere.
inline bool FitsInt64(long double d) { return d >= -9223372036854775808.0L && d < 9223372036854775808.0L; }

// Toward zero.
inline int64_t TruncatedChecked(long double d) {
  d = std::trunc(d);
  if (!FitsInt64(d)) RaiseOverflow();
  return int64_t(d);
}
// To the nearest integer, halves away from zero.
inline int64_t RoundedChecked(long double d) { return TruncatedChecked(std::round(d)); }

// A whole number of nanoseconds (already rounded or floored) as a wide integer: lengths in
// nanoseconds need more than 64 bits, since a time holds 64 bits of whole seconds, and
// MakeTimeOfNanos checks those.
inline __int128 NanosChecked(long double whole) {
  if (!(whole > -0x1p100L && whole < 0x1p100L)) RaiseOverflow();
  return __int128(whole);
}

// A time of a length in nanoseconds: seconds and nanoseconds both toward zero, so the nanoseconds
// stay within one second and carry the sign of the seconds (-1.5 s is -1 s and -500,000,000 ns).
inline Value* MakeTimeOfNanos(Value* out, __int128 total) {
  constexpr int64_t kNanos = 1000000000;
  __int128 secs = total / kNanos;
  if (secs < INT64_MIN || secs > INT64_MAX) RaiseOverflow();
  return MakeTime(out, int64_t(secs), int32_t(total % kNanos));
}
