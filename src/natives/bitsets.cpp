// Bitsets and their natives: building a set from a spec (charset, make bitset!) and complement,
// which also inverts integers and logic values.
#include "natives/bitsets.h"

#include <cstring>

#include "eval/natives.h"

namespace {

void SetBit(Series* s, int c) { s->bytes[(c & 0xFF) >> 3] |= uint8_t(1 << (c & 7)); }

// The characters of a text from its position whose code is below 128.
void SetAsciiOf(Series* bits, const Value& text) {
  const uint8_t* p = reinterpret_cast<const uint8_t*>(TextAt(text));
  for (int32_t i = 0, n = RemainingLength(text); i < n; ++i)
    if (p[i] < 128) SetBit(bits, p[i]);
}

// The code a range end stands for: a char, the first character of a word's spelling, or an
// integer that is a character code. -1 when the element cannot end a range.
int RangeEnd(const Value& v) {
  if (v.type == T_CHAR) return int(v.integer & 0xFF);
  if (IsAnyWord(v.type)) return uint8_t(SymName(v.sym)[0]);
  if (v.type == T_INTEGER && v.integer >= 0 && v.integer <= 255) return int(v.integer);
  return -1;
}

bool IsDashWord(const Value& v) { return v.type == T_WORD && std::strcmp(SymName(v.sym), "-") == 0; }

void SetFromBlock(Series* bits, const Value& block) {
  // Walks the whole series, whatever the block's position.
  const Series* s = block.series;
  for (int32_t i = 0; i < s->length; ++i) {
    const Value& v = s->cells[i];
    if (i + 2 < s->length && IsDashWord(s->cells[i + 1])) {
      int lo = RangeEnd(v), hi = RangeEnd(s->cells[i + 2]);
      if (lo >= 0 && hi >= 0) {
        for (int c = lo; c <= hi; ++c) SetBit(bits, c);
        i += 2;
        continue;
      }
    }
    switch (v.type) {
      case T_CHAR: SetBit(bits, int(v.integer)); break;
      case T_STRING: SetAsciiOf(bits, v); break;
      case T_BINARY:
        for (int32_t k = 0; k < v.series->length; ++k) SetBit(bits, v.series->bytes[k]);
        break;
      case T_BITSET:
        for (int32_t k = 0; k < kBitsetBytes && k < v.series->length; ++k) bits->bytes[k] |= v.series->bytes[k];
        break;
      default: break;
    }
  }
}

}  // namespace

Value* MakeEmptyBitset(Value* out) {
  Series* s = NewSeries(SK_BYTES, kBitsetBytes);
  std::memset(s->bytes, 0, kBitsetBytes + 1);
  s->length = kBitsetBytes;
  return MakeSeriesValue(out, T_BITSET, s);
}

Value* MakeBitsetFromSpec(Value* out, const Value& spec) {
  Value bits;
  MakeEmptyBitset(&bits);
  if (spec.type == T_STRING)
    SetAsciiOf(bits.series, spec);
  else if (spec.type == T_BLOCK)
    SetFromBlock(bits.series, spec);
  *out = bits;
  return out;
}

Value* N_charset(Value* result, Value* args, int) { return MakeBitsetFromSpec(result, args[0]); }

Value* N_complement(Value* result, Value* args, int) {
  const Value& v = args[0];
  switch (v.type) {
    case T_INTEGER: return MakeInteger(result, ~v.integer);
    case T_LOGIC: return MakeLogic(result, !v.integer);
    case T_BITSET: {
      MakeEmptyBitset(result);
      for (int32_t k = 0; k < kBitsetBytes; ++k)
        result->series->bytes[k] = uint8_t(~(k < v.series->length ? v.series->bytes[k] : 0));
      return result;
    }
    default: *result = v; return result;
  }
}
