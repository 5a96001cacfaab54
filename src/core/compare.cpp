// ValuesEqual and CompareValues: payload comparison by type.
#include "core/compare.h"

#include <cstring>
#include <unordered_map>
#include <vector>

#include "core/series.h"
#include "core/stack.h"

namespace {

// The instant of a date in seconds since 1970 UTC.
__int128 Instant(const Value& d) { return __int128(d.date.day) * 86400 + d.date.secs - int64_t(d.date.zone) * 60; }

// The length of a time in nanoseconds: a time whose parts were left unnormalised still equals
// the same length written normally.
__int128 TotalNanos(const Value& t) { return __int128(t.time.secs) * 1000000000 + t.time.nanos; }

// Equality of blocks that share or contain other blocks. A plain walk never ends on a block that
// contains itself and takes exponential time on blocks that hold one another several times. Once
// a comparison has met more than a few hundred blocks, each pair it starts comparing is
// recorded as assumed equal (union-find over block positions), and a pair whose two sides are
// already assumed equal answers true at once. That is sound because block equality is a
// conjunction: any difference found makes the whole answer false, and without one the
// assumptions hold. So every pair is walked at most once.
constexpr int64_t kUntrackedBlocks = 256;

struct BlockKey {
  const Series* series;
  int32_t index;
  bool operator==(const BlockKey& o) const { return series == o.series && index == o.index; }
};
struct BlockKeyHash {
  size_t operator()(const BlockKey& k) const { return std::hash<const void*>()(k.series) * 31 + size_t(k.index); }
};

struct BlockEquality {
  int depth = 0;           // nesting of block comparisons in the current top-level comparison
  int64_t blocksMet = 0;
  std::unordered_map<BlockKey, int32_t, BlockKeyHash> ids;
  std::vector<int32_t> parent;

  int32_t Id(const Value& v) {
    auto [it, added] = ids.emplace(BlockKey{v.series, ClampedIndex(v)}, int32_t(parent.size()));
    if (added) parent.push_back(it->second);
    return it->second;
  }
  int32_t Find(int32_t x) {
    while (parent[x] != x) x = parent[x] = parent[parent[x]];
    return x;
  }
  // True when the pair is already assumed equal; otherwise (once tracking) assumes it.
  bool AssumedEqual(const Value& a, const Value& b) {
    if (++blocksMet <= kUntrackedBlocks) return false;
    int32_t x = Find(Id(a)), y = Find(Id(b));
    if (x == y) return true;
    parent[x] = y;
    return false;
  }
};
BlockEquality g_blockEquality;

struct BlockEqualityGuard {
  BlockEqualityGuard() { ++g_blockEquality.depth; }
  ~BlockEqualityGuard() {
    BlockEquality& e = g_blockEquality;
    if (--e.depth > 0) return;
    if (e.blocksMet > kUntrackedBlocks) {
      e.ids.clear();
      e.parent.clear();
    }
    e.blocksMet = 0;
  }
};

}  // namespace

bool ValuesEqual(const Value& a, const Value& b, bool strict) {
  if (a.type != b.type) {
    if (!strict && IsNumber(a.type) && IsNumber(b.type)) {
      double x = a.type == T_DECIMAL ? a.decimal : double(a.integer);
      double y = b.type == T_DECIMAL ? b.decimal : double(b.integer);
      return x == y;
    }
    return false;
  }
  switch (a.type) {
    case T_NONE:
    case T_UNSET: return true;
    case T_INTEGER:
    case T_MONEY: return a.integer == b.integer;
    case T_DECIMAL: return a.decimal == b.decimal;
    case T_CHAR: return (a.integer & 0xFF) == (b.integer & 0xFF);
    case T_TUPLE: return a.len == b.len && std::memcmp(a.tuple, b.tuple, a.len) == 0;
    case T_PAIR: return a.pair.x == b.pair.x && a.pair.y == b.pair.y;
    case T_STRING:
    case T_BINARY:
    case T_FILE:
    case T_URL:
    case T_EMAIL:
    case T_ISSUE:
    case T_TAG: {
      int32_t n = RemainingLength(a);
      return n == RemainingLength(b) && std::memcmp(TextAt(a), TextAt(b), size_t(n)) == 0;
    }
    case T_BLOCK:
    case T_PAREN: {
      int32_t n = RemainingLength(a);
      if (n != RemainingLength(b)) return false;
      if (a.series == b.series && a.index == b.index) return true;
      CheckStack();
      BlockEqualityGuard guard;
      if (g_blockEquality.AssumedEqual(a, b)) return true;
      for (int32_t i = 0; i < n; ++i) {
        const Value* x = CellsAt(a) + i;
        const Value* y = CellsAt(b) + i;
        if (!ValuesEqual(*x, *y, strict)) return false;
      }
      return true;
    }
    case T_WORD:
    case T_SET_WORD:
    case T_GET_WORD:
    case T_LIT_WORD:
    case T_REFINEMENT: return SameName(a.sym, b.sym);
    case T_TIME: return TotalNanos(a) == TotalNanos(b);
    case T_DATE: return Instant(a) == Instant(b);
    default: return a.handle == b.handle;
  }
}

int CompareValues(const Value& a, const Value& b) {
  if (a.type == T_INTEGER && b.type == T_INTEGER) return a.integer < b.integer ? -1 : (a.integer > b.integer ? 1 : 0);
  if (a.type == T_DECIMAL || b.type == T_DECIMAL) {
    // A value that refers to storage has no number to contribute: no order.
    if (!HasScalarPayload(a.type) || !HasScalarPayload(b.type)) return 0;
    long double x = a.type == T_DECIMAL ? a.decimal : (long double)a.integer;
    long double y = b.type == T_DECIMAL ? b.decimal : (long double)b.integer;
    return x < y ? -1 : (y < x ? 1 : 0);
  }
  if (a.type == T_CHAR && b.type == T_CHAR) {
    int x = int(a.integer & 0xFF), y = int(b.integer & 0xFF);
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  if (IsAnyWord(a.type) && IsAnyWord(b.type)) {
    int c = std::strcmp(SymName(SymCanon(a.sym)), SymName(SymCanon(b.sym)));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  if (a.type == T_PAIR && b.type == T_PAIR) {
    if (a.pair.x != b.pair.x) return a.pair.x < b.pair.x ? -1 : 1;
    return a.pair.y < b.pair.y ? -1 : (a.pair.y > b.pair.y ? 1 : 0);
  }
  if (a.type == T_TUPLE && b.type == T_TUPLE) {
    int n = a.len > b.len ? a.len : b.len;
    for (int i = 0; i < n && i < 10; ++i)
      if (a.tuple[i] != b.tuple[i]) return a.tuple[i] < b.tuple[i] ? -1 : 1;
    return 0;
  }
  if (a.type == T_DATE && b.type == T_DATE) {
    __int128 x = Instant(a), y = Instant(b);
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  if (a.type == T_TIME && b.type == T_TIME) {
    long double x = a.time.secs + a.time.nanos / 1e9L, y = b.time.secs + b.time.nanos / 1e9L;
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  if (a.type == T_MONEY && b.type == T_MONEY) return a.integer < b.integer ? -1 : (a.integer > b.integer ? 1 : 0);
  if (a.type == T_STRING && b.type == T_STRING) {
    const Series *x = a.series, *y = b.series;
    int32_t n = x->length < y->length ? x->length : y->length;
    int c = std::memcmp(x->bytes, y->bytes, size_t(n));
    if (c) return c < 0 ? -1 : 1;
    return x->length < y->length ? -1 : (x->length > y->length ? 1 : 0);
  }
  return 0;
}

bool SearchEqual(const Value& e, const Value& v, bool caseSensitive) {
  if (v.type == T_DATATYPE) return e.type == v.integer;
  if (!caseSensitive) {
    if (e.type == T_CHAR && v.type == T_CHAR) return FoldCase(uint8_t(e.integer)) == FoldCase(uint8_t(v.integer));
    if (e.type == T_STRING && v.type == T_STRING) {
      int32_t n = RemainingLength(e);
      if (n != RemainingLength(v)) return false;
      const uint8_t* a = reinterpret_cast<const uint8_t*>(TextAt(e));
      const uint8_t* b = reinterpret_cast<const uint8_t*>(TextAt(v));
      for (int32_t i = 0; i < n; ++i)
        if (FoldCase(a[i]) != FoldCase(b[i])) return false;
      return true;
    }
  }
  return ValuesEqual(e, v, false);
}

