// Bitsets: 256-bit character sets kept in a 32-byte series. Shared by charset, make bitset!,
// find, the set operations and PARSE.
#pragma once
#include <cstdint>

#include "core/series.h"
#include "core/value.h"

constexpr int32_t kBitsetBytes = 32;

// A new bitset with every bit clear.
Value* MakeEmptyBitset(Value* out);
// A new bitset built from a spec: a string (its characters below 128), or a block of chars,
// strings, binaries, bitsets and ranges `start - end`. Any other spec gives an empty bitset.
Value* MakeBitsetFromSpec(Value* out, const Value& spec);

// Whether character (or byte) code c is in the set. Bytes a short series lacks read as clear.
inline bool BitsetHas(const Value& bits, int c) {
  c &= 0xFF;
  const Series* s = bits.series;
  return s && (c >> 3) < s->length && (s->bytes[c >> 3] >> (c & 7)) & 1;
}
