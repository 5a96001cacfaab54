// Series storage: allocation, doubling growth and the primitive edits.
#include "core/series.h"

#include <algorithm>

#include <cstdio>
#include <cstdlib>

#include "core/errors.h"
#include "core/gc.h"

namespace {

// Manages series storage: a value series holds Value cells, and any other kind holds bytes with a
// zero byte kept just past the length. NewSeries allocates, and EnsureCapacity grows a series by
// doubling into a fresh buffer. The append, insert and remove edits go through it, then restore
// the trailing zero and report the change with NoteAppended or NoteEdit. SeriesSet records which
// series a walk has already visited.
size_t ElementSize(const Series* s) { return s->kind == SK_VALUES ? sizeof(Value) : 1; }

void* AllocBuffer(SeriesKind kind, int64_t capacity) {
  // The collector answers null when its heap cannot grow any more: an error, not a crash.
  if (kind == SK_VALUES) {
    void* cells = GcAlloc(sizeof(Value) * static_cast<size_t>(capacity));
    if (!cells) RaiseError("out-of-memory");
    return cells;
  }
  // One byte beyond the capacity holds the terminating zero, so even a full byte series still ends
  // in 0.
  auto* p = static_cast<uint8_t*>(GcAllocAtomic(static_cast<size_t>(capacity) + 1));
  if (!p) RaiseError("out-of-memory");
  p[0] = 0;
  return p;
}

}  // namespace

Series* NewSeries(SeriesKind kind, int64_t capacity) {
  // A capacity of zero or less still gets one cell, so the buffer is never empty.
  if (capacity < 1) capacity = 1;
  if (capacity > kMaxSeriesLength) RaiseError("out-of-memory");
  Series* s = GcNew<Series>();
  s->kind = kind;
  s->length = 0;
  s->capacity = static_cast<int32_t>(capacity);
  s->flags = 0;
  s->bytes = static_cast<uint8_t*>(AllocBuffer(kind, capacity));
  return s;
}

void EnsureCapacity(Series* s, int64_t needed) {
  if (needed <= s->capacity) return;
  if (needed > kMaxSeriesLength) RaiseError("out-of-memory");
  // Doubles from the current capacity: with capacity 16 and 40 needed it goes 16, 32, 64, then is
  // held to kMaxSeriesLength.
  int64_t cap = s->capacity;
  while (cap < needed) cap *= 2;
  if (cap > kMaxSeriesLength) cap = kMaxSeriesLength;
  size_t elem = ElementSize(s);
  void* fresh = AllocBuffer(static_cast<SeriesKind>(s->kind), cap);
  // Byte series copy their trailing zero as well; value cells have none.
  std::memcpy(fresh, s->bytes, elem * static_cast<size_t>(s->length) + (s->kind == SK_VALUES ? 0 : 1));
  s->bytes = static_cast<uint8_t*>(fresh);
  s->capacity = static_cast<int32_t>(cap);
}

void AppendValue(Series* s, const Value& v) {
  EnsureCapacity(s, int64_t(s->length) + 1);
  s->cells[s->length++] = v;
  NoteAppended(s, s->length - 1);
}

void AppendByte(Series* s, uint8_t b) {
  EnsureCapacity(s, int64_t(s->length) + 1);
  s->bytes[s->length++] = b;
  s->bytes[s->length] = 0;
  NoteEdit(s);
}

void AppendBytes(Series* s, const void* data, size_t n) {
  if (n == 0) return;
  EnsureCapacity(s, int64_t(s->length) + int64_t(n));
  std::memcpy(s->bytes + s->length, data, n);
  s->length += static_cast<int32_t>(n);
  s->bytes[s->length] = 0;
  NoteEdit(s);
}

// Pulls a position into 0..length, so an insert past the end appends and a negative one inserts at
// the head.
static int64_t ClampPos(const Series* s, int64_t pos) { return pos < 0 ? 0 : (pos > s->length ? s->length : pos); }

void InsertCells(Series* s, int64_t pos, const Value* cells, int64_t n) {
  if (n <= 0) return;
  pos = ClampPos(s, pos);
  EnsureCapacity(s, s->length + n);
  std::memmove(static_cast<void*>(s->cells + pos + n), s->cells + pos, sizeof(Value) * size_t(s->length - pos));
  std::memmove(static_cast<void*>(s->cells + pos), cells, sizeof(Value) * size_t(n));
  // Inserting at the old end counts as an append reported from pos; any other insertion is a
  // general edit.
  bool atTail = pos == s->length;
  s->length += static_cast<int32_t>(n);
  if (atTail) NoteAppended(s, int32_t(pos));
  else NoteEdit(s);
}

void InsertBytes(Series* s, int64_t pos, const void* data, int64_t n) {
  if (n <= 0) return;
  pos = ClampPos(s, pos);
  EnsureCapacity(s, s->length + n);
  std::memmove(s->bytes + pos + n, s->bytes + pos, size_t(s->length - pos));
  std::memmove(s->bytes + pos, data, size_t(n));
  s->length += static_cast<int32_t>(n);
  s->bytes[s->length] = 0;
  NoteEdit(s);
}

void InsertAt(Series* s, int64_t pos, const Value& v) {
  if (s->kind == SK_VALUES) {
    InsertCells(s, pos, &v, 1);
  } else {
    // A byte series keeps only the low eight bits, so 300 stores 44.
    uint8_t b = static_cast<uint8_t>(v.integer & 0xFF);
    InsertBytes(s, pos, &b, 1);
  }
}

int32_t RemoveAt(Series* s, int64_t pos, int64_t count) {
  if (pos < 0) pos = 0;
  if (pos >= s->length || count <= 0) return s->length;
  // The count is cut to what lies after pos: removing 10 from position 3 of a length-5 series
  // removes 2.
  if (count > s->length - pos) count = s->length - pos;
  NoteEdit(s);
  size_t elem = ElementSize(s);
  size_t tail = elem * size_t(s->length - pos - count);
  std::memmove(s->bytes + elem * size_t(pos), s->bytes + elem * size_t(pos + count), tail);
  s->length -= static_cast<int32_t>(count);
  if (s->kind == SK_VALUES) {
    // Clear the vacated cells so the collector does not keep what they pointed to.
    std::memset(static_cast<void*>(s->cells + s->length), 0, sizeof(Value) * size_t(count));
  } else {
    s->bytes[s->length] = 0;
  }
  return s->length;
}

void ClearSeries(Series* s) { RemoveAt(s, 0, s->length); }

bool SeriesSet::Insert(const Series* s) {
  for (int i = 0; i < count_; ++i)
    if (small_[i] == s) return false;
  // The first 16 series sit in a small array checked linearly; later ones go into a sorted vector
  // searched by binary search.
  if (count_ < 16) {
    small_[count_++] = s;
    return true;
  }
  auto at = std::lower_bound(more_.begin(), more_.end(), s);
  if (at != more_.end() && *at == s) return false;
  more_.insert(at, s);
  return true;
}
