// Table indexes: hashing values as search equality sees them, building, extending and moving
// entries, and finding the first match.
#include "core/table_index.h"

#include <gc/gc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/compare.h"
#include "core/gc.h"
#include "core/series.h"

namespace {

// A block gets an index once it is this long and has been scanned this many times.
constexpr int32_t kIndexMinLength = 32;
constexpr uint32_t kScansBeforeIndex = 4;

inline uint64_t Mix(uint64_t h, uint64_t x) {
  h ^= x + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h * 0xBF58476D1CE4E5B9ull;
}

bool IsText(int t) { return IsAnyString(t) || t == T_BINARY; }

// Values the search may find equal get the same hash: numbers by their value as a decimal (1 and
// 1.0), words by their spelling ignoring case, texts by their characters (strings ignoring case,
// as searches without /case compare them), characters ignoring case. Blocks, whose contents
// change without their cells changing, hash by their type only.
uint64_t Hash(const Value& v) {
  uint64_t h = Mix(0, v.type == T_DECIMAL ? uint8_t(T_INTEGER) : v.type);
  switch (v.type) {
    case T_INTEGER:
    case T_DECIMAL: {
      double d = v.type == T_DECIMAL ? v.decimal : double(v.integer);
      if (d == 0) d = 0;  // -0.0 equals 0.0
      if (std::isnan(d)) return h;
      uint64_t bits;
      std::memcpy(&bits, &d, sizeof bits);
      return Mix(h, bits);
    }
    case T_CHAR: return Mix(h, FoldCase(uint8_t(v.integer)));
    case T_WORD:
    case T_SET_WORD:
    case T_GET_WORD:
    case T_LIT_WORD:
    case T_REFINEMENT: return Mix(h, SymCanon(v.sym));
    case T_NONE:
    case T_UNSET:
    case T_BLOCK:
    case T_PAREN:
    case T_PATH:
    case T_SET_PATH:
    case T_GET_PATH:
    case T_LIT_PATH: return h;
    case T_TUPLE: {
      h = Mix(h, v.len);
      for (int i = 0; i < v.len; ++i) h = Mix(h, v.tuple[i]);
      return h;
    }
    case T_PAIR: return Mix(Mix(h, uint64_t(v.pair.x)), uint64_t(v.pair.y));
    case T_TIME: {
      // as a length: a time left unnormalised equals the same length written normally
      __int128 nanos = __int128(v.time.secs) * 1000000000 + v.time.nanos;
      return Mix(Mix(h, uint64_t(nanos)), uint64_t(nanos >> 64));
    }
    case T_DATE: {
      __int128 instant = __int128(v.date.day) * 86400 + v.date.secs - int64_t(v.date.zone) * 60;
      return Mix(Mix(h, uint64_t(instant)), uint64_t(instant >> 64));
    }
    default:
      if (IsText(v.type)) {
        const uint8_t* p = v.series->bytes + ClampedIndex(v);
        int32_t n = RemainingLength(v);
        bool fold = v.type == T_STRING;
        uint64_t x = 1469598103934665603ull;
        for (int32_t i = 0; i < n; ++i) x = (x ^ (fold ? FoldCase(p[i]) : p[i])) * 1099511628211ull;
        return Mix(h, x);
      }
      return Mix(h, reinterpret_cast<uint64_t>(v.handle));  // identity: objects, functions ...
  }
}

// Each bucket chains its positions both ways, in no order: entries move in O(1) when a cell is
// overwritten (the counts of a table change all the time), and a search looks at every position
// of its bucket, which holds one key and its rare collisions (repeated values share a bucket,
// but those are the values of a table, seldom searched for).
struct Index {
  int32_t count;      // positions indexed
  int32_t capacity;   // of next, prev and bucketOf
  uint32_t mask;      // buckets - 1
  uint32_t keyEdits;  // g_tableKeyEdits when the texts were hashed
  bool hasText;
  int32_t* head;      // bucket -> a position, -1
  int32_t* next;      // position -> the next of its bucket, -1
  int32_t* prev;      // position -> the one before, -1
  uint32_t* bucketOf; // position -> its bucket
};

// Edits of texts marked as table keys; indexes that hashed texts hash again when it moves.
uint32_t g_tableKeyEdits = 0;

// Indexes by slot: the series' table field holds slot + kTableIndexed. A series' slot is freed
// when the index is dropped, or when the series is collected: its finalizer, which runs inside
// some allocation, only notes the slot, and the next search frees it.
GcVector<Index*> g_slots;  // a global, so the collector sees the vector's storage
std::vector<uint32_t> g_freeSlots;
std::vector<uint32_t> g_collectedSlots;

void FreeCollectedSlots() {
  while (!g_collectedSlots.empty()) {
    uint32_t i = g_collectedSlots.back();
    g_collectedSlots.pop_back();
    g_slots[i] = nullptr;
    g_freeSlots.push_back(i);
  }
}

Index* IndexOf(const Series* s) { return s->table >= kTableIndexed ? g_slots[s->table - kTableIndexed] : nullptr; }

void Link(Index* x, int32_t pos, uint32_t b) {
  x->bucketOf[pos] = b;
  x->prev[pos] = -1;
  x->next[pos] = x->head[b];
  if (x->head[b] >= 0) x->prev[x->head[b]] = pos;
  x->head[b] = pos;
}

void Unlink(Index* x, int32_t pos) {
  int32_t before = x->prev[pos], after = x->next[pos];
  if (before >= 0) x->next[before] = after;
  else x->head[x->bucketOf[pos]] = after;
  if (after >= 0) x->prev[after] = before;
}

void Add(Index* x, Series* s, int32_t pos) {
  const Value& v = s->cells[pos];
  if (IsText(v.type)) {
    v.series->flags |= SF_TABLE_KEY;
    x->hasText = true;
  }
  Link(x, pos, uint32_t(Hash(v)) & x->mask);
}

// A fresh index of the whole block, sized for it to double.
Index* Build(Series* s) {
  auto* x = static_cast<Index*>(GcAlloc(sizeof(Index)));
  uint32_t buckets = 64;
  while (buckets < uint32_t(s->length) * 2) buckets *= 2;
  x->mask = buckets - 1;
  x->capacity = s->length * 2 > 64 ? s->length * 2 : 64;
  x->head = static_cast<int32_t*>(GcAllocAtomic(sizeof(int32_t) * buckets));
  std::memset(x->head, 0xFF, sizeof(int32_t) * buckets);
  x->next = static_cast<int32_t*>(GcAllocAtomic(sizeof(int32_t) * size_t(x->capacity)));
  x->prev = static_cast<int32_t*>(GcAllocAtomic(sizeof(int32_t) * size_t(x->capacity)));
  x->bucketOf = static_cast<uint32_t*>(GcAllocAtomic(sizeof(uint32_t) * size_t(x->capacity)));
  x->keyEdits = g_tableKeyEdits;
  x->count = s->length;
  for (int32_t p = 0; p < s->length; ++p) Add(x, s, p);
  return x;
}

void Collected(void*, void* slot) { g_collectedSlots.push_back(uint32_t(reinterpret_cast<uintptr_t>(slot))); }

void Attach(Series* s, Index* x) {
  FreeCollectedSlots();
  uint32_t i;
  if (!g_freeSlots.empty()) {
    i = g_freeSlots.back();
    g_freeSlots.pop_back();
    g_slots[i] = x;
  } else {
    i = uint32_t(g_slots.size());
    g_slots.push_back(x);
  }
  s->table = i + kTableIndexed;
  GC_register_finalizer_no_order(s, Collected, reinterpret_cast<void*>(uintptr_t(i)), nullptr, nullptr);
}

void Drop(Series* s) {
  uint32_t i = s->table - kTableIndexed;
  GC_register_finalizer_no_order(s, nullptr, nullptr, nullptr, nullptr);
  g_slots[i] = nullptr;
  g_freeSlots.push_back(i);
  s->table = kTableIndexed - 1;  // indexed again at its next search
}

// The index of a block, rebuilt when texts it hashed have been edited since.
Index* Current(Series* s) {
  Index* x = IndexOf(s);
  if (x && x->hasText && x->keyEdits != g_tableKeyEdits) {
    Drop(s);
    x = nullptr;
  }
  if (!x) {
    x = Build(s);
    Attach(s, x);
  }
  return x;
}

}  // namespace

bool TableSearchable(const Value& v) { return v.type != T_DATATYPE && v.type != T_BLOCK; }

int32_t TableFind(Series* s, const Value& v, int32_t from, int32_t limit, int32_t skip, bool caseSensitive) {
  if (s->table < kTableIndexed) {
    if (s->length < kIndexMinLength || s->table + 1 < kScansBeforeIndex) {
      if (s->table < kTableIndexed - 1) ++s->table;
      return -2;
    }
  }
  Index* x = Current(s);
  int64_t end = int64_t(from) + limit;
  int32_t best = -1;
  for (int32_t p = x->head[uint32_t(Hash(v)) & x->mask]; p >= 0; p = x->next[p]) {
    if (p < from || p >= end || (best >= 0 && p > best) || (p - from) % skip != 0) continue;
    if (SearchEqual(s->cells[p], v, caseSensitive)) best = p;
  }
  return best;
}

void TableEdited(Series* s) {
  if (s->flags & SF_TABLE_KEY) ++g_tableKeyEdits;
  if (s->table >= kTableIndexed) Drop(s);
}

void TableAppended(Series* s, int32_t from) {
  if (s->flags & SF_TABLE_KEY) ++g_tableKeyEdits;
  Index* x = IndexOf(s);
  if (!x) return;
  if (from != x->count || s->length > x->capacity || uint32_t(s->length) * 2 > x->mask + 1) {
    Drop(s);  // built afresh, larger, at the next search
    return;
  }
  for (int32_t p = from; p < s->length; ++p) Add(x, s, p);
  x->count = s->length;
}

void TableCellSet(Series* s, int32_t pos) {
  if (s->flags & SF_TABLE_KEY) ++g_tableKeyEdits;
  Index* x = IndexOf(s);
  if (!x) return;
  if (pos < 0 || pos >= x->count) {
    Drop(s);
    return;
  }
  Unlink(x, pos);
  Add(x, s, pos);
}
