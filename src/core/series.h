// Series: the growable buffer behind strings, binaries, bitsets, blocks, parens and paths.
// Cells share a series and keep their own position in it, so an edit through one is seen by all.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/value.h"

enum SeriesKind : int32_t { SK_BYTES = 3, SK_TEXT = 5, SK_VALUES = 10 };

enum SeriesFlags : uint32_t {
  SF_TAIL_NEWLINE = 1,  // a molded block over this series ends with a line break
};

struct Series {
  int32_t kind;
  int32_t length;
  int32_t capacity;
  uint32_t flags;
  union {
    uint8_t* bytes;  // SK_BYTES and SK_TEXT: capacity + 1 bytes, always a zero after the tail
    char* text;
    Value* cells;  // SK_VALUES: capacity cells
  };
};

// Largest element count a series may hold (lengths and positions are 32-bit).
constexpr int64_t kMaxSeriesLength = 0x7FFFFFF0;

Series* NewSeries(SeriesKind kind, int64_t capacity);
void EnsureCapacity(Series* s, int64_t needed);
void AppendValue(Series* s, const Value& v);
void AppendByte(Series* s, uint8_t b);
void AppendBytes(Series* s, const void* data, size_t n);
inline void AppendText(Series* s, std::string_view t) { AppendBytes(s, t.data(), t.size()); }
// One element at a position clamped to 0..length: the cell itself for value series, the low
// byte of the cell's payload (a character's code) for byte and text series.
void InsertAt(Series* s, int64_t pos, const Value& v);
void InsertCells(Series* s, int64_t pos, const Value* cells, int64_t n);
void InsertBytes(Series* s, int64_t pos, const void* data, int64_t n);
// Removes up to count elements at pos (clipped to the tail); returns the new length.
int32_t RemoveAt(Series* s, int64_t pos, int64_t count);
void ClearSeries(Series* s);

// ---- the part of a series-like value from its position ----
inline Series* SeriesOf(const Value& v) { return v.series; }
// The position clamped to 0..length.
inline int32_t ClampedIndex(const Value& v) {
  int32_t len = v.series->length;
  return v.index < 0 ? 0 : (v.index > len ? len : v.index);
}
inline int32_t RemainingLength(const Value& v) { return v.series->length - ClampedIndex(v); }
inline const char* TextAt(const Value& v) { return v.series->text + ClampedIndex(v); }
inline std::string_view TextView(const Value& v) { return {TextAt(v), static_cast<size_t>(RemainingLength(v))}; }
inline Value* CellsAt(const Value& v) { return v.series->cells + ClampedIndex(v); }

// The series a walk over nested blocks has already entered, so that each is entered once and a
// block that contains itself ends the walk. Small walks stay on the stack.
class SeriesSet {
 public:
  // True when the series was not in the set (and is now).
  bool Insert(const Series* s);

 private:
  const Series* small_[16];
  int count_ = 0;
  std::vector<const Series*> more_;  // sorted; the series are also held by the walked blocks
};
