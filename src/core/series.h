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
  SF_TABLE_KEY = 2,     // a text some table index hashed by its contents (core/table_index.h)
};

// Series::table: a count of the searches that scanned the block, or from this on the slot of its
// search index (core/table_index.h).
constexpr uint32_t kTableIndexed = 16;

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
  uint32_t table;  // a block searched as a table: see kTableIndexed (a cache nothing else sees)
};

// Edits of the elements of an existing series are reported, so that search indexes stay true:
// any edit, cells appended at the tail (from `from` on), or one cell overwritten. A series being
// built anew needs no report. Each check costs a load when there is nothing to do.
void TableEdited(Series* s);
void TableAppended(Series* s, int32_t from);
void TableCellSet(Series* s, int32_t pos);
inline bool TableWatches(const Series* s) { return s->table >= kTableIndexed || (s->flags & SF_TABLE_KEY); }
inline void NoteEdit(Series* s) {
  if (TableWatches(s)) TableEdited(s);
}
inline void NoteAppended(Series* s, int32_t from) {
  if (TableWatches(s)) TableAppended(s, from);
}
inline void NoteCellSet(Series* s, int32_t pos) {
  if (TableWatches(s)) TableCellSet(s, pos);
}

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
