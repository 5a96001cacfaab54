// Ordering and set algebra over blocks: sort (a stable merge sort), unique, union, intersect,
// difference, exclude (blocks and bitsets), minimum-of and maximum-of. Membership tests hash the
// values so that large sets stay fast; every hash agrees with the equality it stands in for, and
// candidates with equal hashes are still compared one by one, so results match a linear scan.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/compare.h"
#include "core/gc.h"
#include "core/series.h"
#include "core/stack.h"
#include "eval/eval.h"
#include "eval/function.h"
#include "eval/natives.h"
#include "natives/bitsets.h"
#include "natives/search.h"

namespace {

using CellVector = GcVector<Value>;

// ---- hashing consistent with ValuesEqual and search equality ----

uint64_t Mix(uint64_t h, uint64_t x) {
  h ^= x + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h * 0xFF51AFD7ED558CCDull;
}

uint64_t HashBytes(uint64_t h, const uint8_t* p, int32_t n, bool fold) {
  for (int32_t i = 0; i < n; ++i) h = (h ^ (fold ? FoldCase(p[i]) : p[i])) * 0x100000001B3ull;
  return h;
}

// Integers and decimals that compare equal hash alike, so both go through the double.
uint64_t HashNumber(double d) {
  if (d == 0) d = 0;  // -0.0 equals 0.0
  uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  return Mix(T_DECIMAL, bits);
}

// fold: chars and strings as search equality sees them (ignoring ASCII case). Nested values are
// compared by ValuesEqual, which never folds, and only their first few are looked at.
uint64_t HashValue(const Value& v, bool fold, int depth = 0) {
  switch (v.type) {
    case T_INTEGER: return HashNumber(double(v.integer));
    case T_DECIMAL: return HashNumber(v.decimal);
    case T_CHAR: {
      uint8_t c = uint8_t(v.integer);
      return Mix(T_CHAR, fold ? FoldCase(c) : c);
    }
    case T_STRING:
    case T_BINARY:
    case T_FILE:
    case T_URL:
    case T_EMAIL:
    case T_ISSUE:
    case T_TAG:
      return HashBytes(Mix(v.type, uint64_t(RemainingLength(v))), reinterpret_cast<const uint8_t*>(TextAt(v)),
                       RemainingLength(v), fold && v.type == T_STRING);
    case T_BLOCK:
    case T_PAREN: {
      int32_t n = RemainingLength(v);
      uint64_t h = Mix(v.type, uint64_t(n));
      if (depth < 2)
        for (int32_t i = 0; i < n && i < 4; ++i) h = Mix(h, HashValue(CellsAt(v)[i], false, depth + 1));
      return h;
    }
    case T_WORD:
    case T_SET_WORD:
    case T_GET_WORD:
    case T_LIT_WORD:
    case T_REFINEMENT: return Mix(v.type, SymCanon(v.sym));
    case T_TUPLE: {
      uint64_t h = Mix(T_TUPLE, v.len);
      for (int i = 0; i < v.len && i < 10; ++i) h = Mix(h, v.tuple[i]);
      return h;
    }
    case T_PAIR: return Mix(Mix(T_PAIR, uint64_t(v.pair.x)), uint64_t(v.pair.y));
    case T_TIME: return Mix(Mix(T_TIME, uint64_t(v.time.secs)), uint64_t(v.time.nanos));
    case T_DATE: {
      __int128 instant = __int128(v.date.day) * 86400 + v.date.secs - int64_t(v.date.zone) * 60;
      return Mix(Mix(T_DATE, uint64_t(instant)), uint64_t(instant >> 64));
    }
    case T_NONE:
    case T_UNSET: return Mix(v.type, 0);
    default: return Mix(v.type, uint64_t(v.integer));  // the first payload word, as ValuesEqual compares
  }
}

// A collection of values answering "is v in it?" by one of two equalities: search equality
// without case (the set operations) or ValuesEqual (unique). Small collections are scanned.
struct Members {
  bool search;  // search equality: a datatype looked up matches any member of its type
  CellVector items;
  std::unordered_multimap<uint64_t, int32_t> index;
  bool hasType[kTypeCount] = {};
  static constexpr size_t kScanLimit = 16;

  explicit Members(bool searchEquality) : search(searchEquality) {}

  bool Same(const Value& member, const Value& v) const {
    return search ? SearchEqual(member, v, false) : ValuesEqual(member, v, false);
  }

  bool Contains(const Value& v) const {
    if (search && v.type == T_DATATYPE) return v.integer >= 0 && v.integer < kTypeCount && hasType[v.integer];
    if (items.size() <= kScanLimit) {
      for (const Value& m : items)
        if (Same(m, v)) return true;
      return false;
    }
    auto range = index.equal_range(HashValue(v, search));
    for (auto it = range.first; it != range.second; ++it)
      if (Same(items[size_t(it->second)], v)) return true;
    return false;
  }

  void Add(const Value& v) {
    items.push_back(v);
    hasType[v.type] = true;
    if (items.size() == kScanLimit + 1) {
      for (size_t i = 0; i < items.size(); ++i) index.emplace(HashValue(items[i], search), int32_t(i));
    } else if (items.size() > kScanLimit + 1) {
      index.emplace(HashValue(v, search), int32_t(items.size() - 1));
    }
  }

  void AddAll(const Value& block) {
    // The whole series, from its head.
    for (int32_t i = 0; i < block.series->length; ++i) Add(block.series->cells[i]);
  }
};

Value* NewBlockOf(Value* result, const CellVector& cells) {
  MakeBlock(result, int32_t(cells.size()));
  InsertCells(result->series, 0, cells.data(), int64_t(cells.size()));
  return result;
}

enum SetOp { SET_UNION, SET_INTERSECT, SET_DIFFERENCE, SET_EXCLUDE };

Value* BitsetOp(Value* result, const Value& a, const Value& b, SetOp op) {
  MakeEmptyBitset(result);
  for (int32_t k = 0; k < kBitsetBytes; ++k) {
    uint8_t x = k < a.series->length ? a.series->bytes[k] : 0;
    uint8_t y = k < b.series->length ? b.series->bytes[k] : 0;
    uint8_t r = 0;
    switch (op) {
      case SET_UNION: r = x | y; break;
      case SET_INTERSECT: r = x & y; break;
      case SET_DIFFERENCE: r = x ^ y; break;
      case SET_EXCLUDE: r = x & uint8_t(~y); break;
    }
    result->series->bytes[k] = r;
  }
  return result;
}

// Set operations take both blocks whole, whatever their positions; membership ignores case.
Value* SetOperation(Value* result, Value* args, SetOp op) {
  Value a = args[0], b = args[1];
  if (a.type == T_BITSET && b.type == T_BITSET) return BitsetOp(result, a, b, op);
  if (a.type != T_BLOCK || b.type != T_BLOCK) {
    *result = a;
    return result;
  }
  Members out(true);
  auto addNew = [&](const Value& v) {
    if (!out.Contains(v)) out.Add(v);
  };
  switch (op) {
    case SET_UNION:
      for (int32_t i = 0; i < a.series->length; ++i) addNew(a.series->cells[i]);
      for (int32_t i = 0; i < b.series->length; ++i) addNew(b.series->cells[i]);
      break;
    case SET_INTERSECT:
    case SET_EXCLUDE: {
      Members inB(true);
      inB.AddAll(b);
      bool keepIn = op == SET_INTERSECT;
      for (int32_t i = 0; i < a.series->length; ++i)
        if (inB.Contains(a.series->cells[i]) == keepIn) out.items.push_back(a.series->cells[i]);
      break;
    }
    case SET_DIFFERENCE: {
      Members inA(true), inB(true);
      inA.AddAll(a);
      inB.AddAll(b);
      for (int32_t i = 0; i < a.series->length; ++i)
        if (!inB.Contains(a.series->cells[i])) addNew(a.series->cells[i]);
      for (int32_t i = 0; i < b.series->length; ++i)
        if (!inA.Contains(b.series->cells[i])) addNew(b.series->cells[i]);
      break;
    }
  }
  return NewBlockOf(result, out.items);
}

// ---- sort ----

bool IsTextType(int t) { return IsAnyString(t) || t == T_BINARY; }

struct SortState {
  bool caseSensitive = false;
  bool allTypes = false;
  bool reverse = false;
  FunctionRecord* comparator = nullptr;
  bool abandoned = false;  // a non-local exit left the comparator: stop sorting
};

int Sign(int64_t x) { return x < 0 ? -1 : (x > 0 ? 1 : 0); }

int CompareText(const Value& a, const Value& b, bool caseSensitive) {
  int32_t na = RemainingLength(a), nb = RemainingLength(b);
  const uint8_t* p = reinterpret_cast<const uint8_t*>(TextAt(a));
  const uint8_t* q = reinterpret_cast<const uint8_t*>(TextAt(b));
  for (int32_t i = 0; i < na && i < nb; ++i) {
    uint8_t x = caseSensitive ? p[i] : FoldCase(p[i]);
    uint8_t y = caseSensitive ? q[i] : FoldCase(q[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return Sign(int64_t(na) - nb);
}

int OrderOf(const SortState& st, const Value& a, const Value& b);

// Two block positions being compared.
struct BlockPair {
  const Series *a, *b;
  int32_t ia, ib;
  bool operator==(const BlockPair&) const = default;
};
struct BlockPairHash {
  size_t operator()(const BlockPair& p) const {
    return (std::hash<const void*>()(p.a) * 31 + std::hash<const void*>()(p.b)) * 31 + size_t(p.ia) * 7 + size_t(p.ib);
  }
};

// Blocks (and parens) element by element from their positions, each pair by the sort's own
// order; when one is a prefix of the other the shorter sorts first.
int CompareBlocks(const SortState& st, const Value& a, const Value& b) {
  BlockPair here{a.series, b.series, ClampedIndex(a), ClampedIndex(b)};
  if (here.a == here.b && here.ia == here.ib) return 0;
  CheckStack();
  // Blocks that hold each other would be compared for ever. Past a few levels of nesting each
  // pair is recorded while it is being compared, and a pair met again inside itself ties.
  // Blocks that share blocks many times over would be compared again along every path to them,
  // which grows exponentially: once a comparison has met many blocks, each pair's answer is
  // remembered until the outermost comparison ends, so every pair is walked once.
  static int depth = 0;
  static int64_t met = 0;
  static std::unordered_set<BlockPair, BlockPairHash> open;
  static std::unordered_map<BlockPair, int, BlockPairHash> answered;
  struct Level {
    BlockPair pair;
    bool recorded = false;
    ~Level() {
      if (recorded) open.erase(pair);
      if (--depth == 0) {
        met = 0;
        answered.clear();
      }
    }
  } level{here};
  ++depth;
  bool remember = ++met > 256;
  if (remember) {
    auto known = answered.find(here);
    if (known != answered.end()) return known->second;
  }
  if (depth > 32 || remember) {
    if (!open.insert(here).second) return 0;
    level.recorded = true;
  }
  int32_t na = RemainingLength(a), nb = RemainingLength(b);
  int c = 0;
  for (int32_t i = 0; i < na && i < nb && c == 0; ++i) c = OrderOf(st, CellsAt(a)[i], CellsAt(b)[i]);
  if (c == 0) c = Sign(int64_t(na) - nb);
  if (remember) answered.emplace(here, c);
  return c;
}

// The order of two values without a comparator function and before /reverse.
int OrderOf(const SortState& st, const Value& a, const Value& b) {
  if (st.allTypes && a.type != b.type) return Sign(int(a.type) - int(b.type));
  if (a.type == b.type && IsTextType(a.type)) return CompareText(a, b, st.caseSensitive);
  if (a.type == b.type && IsAnyBlock(a.type)) return CompareBlocks(st, a, b);
  return CompareValues(a, b);
}

// Positive when a sorts after b. A comparator function answers with a number's sign, or true
// for "a goes after b" and false for "a goes before b"; anything else ties.
int SortCompare(SortState& st, const Value& a, const Value& b) {
  if (st.abandoned) return 0;
  int c;
  if (st.comparator) {
    Value pair[2] = {a, b};
    Value answer;
    FunctionRecord* f = st.comparator;
    CallWithArgs(&answer, f, pair, std::min<int>(2, f->argCount));
    if (g_exitState != EXIT_NONE) st.abandoned = true;
    switch (answer.type) {
      case T_INTEGER: c = Sign(answer.integer); break;
      case T_DECIMAL: c = answer.decimal > 0 ? 1 : (answer.decimal < 0 ? -1 : 0); break;
      case T_LOGIC: c = answer.integer ? 1 : -1; break;
      default: c = 0; break;
    }
  } else {
    c = OrderOf(st, a, b);
  }
  return st.reverse ? -c : c;
}

// Stable bottom-up merge sort of record numbers by their keys. Every index it touches comes from
// the run bounds, never from what the comparator said, so a comparator that contradicts itself
// (or raises an error part way) can only produce some permutation, never a stray access.
void MergeSort(std::vector<int32_t>& order, const CellVector& keys, SortState& st) {
  size_t n = order.size();
  std::vector<int32_t> buffer(n);
  for (size_t width = 1; width < n; width *= 2) {
    for (size_t lo = 0; lo < n; lo += 2 * width) {
      size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
      size_t i = lo, j = mid, out = lo;
      while (i < mid && j < hi) {
        // The right element goes first only when the left one sorts strictly after it.
        if (SortCompare(st, keys[size_t(order[i])], keys[size_t(order[j])]) > 0)
          buffer[out++] = order[j++];
        else
          buffer[out++] = order[i++];
      }
      while (i < mid) buffer[out++] = order[i++];
      while (j < hi) buffer[out++] = order[j++];
    }
    order.swap(buffer);
  }
}

}  // namespace

Value* N_sort(Value* result, Value* args, int count) {
  Value target = args[0];
  *result = target;
  if (!IsAnyBlock(target.type)) return result;
  SortState st;
  st.caseSensitive = RefUsed(args, count, 1);
  st.allTypes = RefUsed(args, count, 8);
  st.reverse = RefUsed(args, count, 9);
  int64_t size = 1;
  if (RefUsed(args, count, 2) && args[3].type == T_INTEGER && args[3].integer >= 2) size = args[3].integer;
  int64_t keyOffset = 0;
  if (RefUsed(args, count, 4)) {
    const Value& cmp = args[5];
    if (cmp.type == T_FUNCTION || cmp.type == T_NATIVE)
      st.comparator = cmp.func;
    else if (cmp.type == T_INTEGER && size > 1)
      keyOffset = std::clamp<int64_t>(cmp.integer, 1, size) - 1;
  }
  Series* s = target.series;
  int64_t from = ClampedIndex(target), end = s->length;
  if (RefUsed(args, count, 6)) {
    const Value& part = args[7];
    int64_t n = 0;
    if (part.type == T_INTEGER)
      n = part.integer;
    else if (IsAnyBlock(part.type) && part.series == s)
      n = int64_t(ClampedIndex(part)) - from;
    if (n < 0) return result;
    if (n > 0) end = std::min<int64_t>(from + n, s->length);
  }
  int64_t records = (end - from) / size;
  if (records < 2) return result;
  // Sort a snapshot and write it back once: the comparator may run any code, including code that
  // changes this block, and an error part way leaves the block as it was.
  CellVector snapshot(s->cells + from, s->cells + from + records * size);
  CellVector keys(static_cast<size_t>(records));
  std::vector<int32_t> order(static_cast<size_t>(records));
  for (int64_t r = 0; r < records; ++r) {
    keys[size_t(r)] = snapshot[size_t(r * size + keyOffset)];
    order[size_t(r)] = int32_t(r);
  }
  if (st.comparator) {
    MergeSort(order, keys, st);
  } else {
    // Without a comparator function the comparison is the same for the same two values every
    // time, which is all the library's stable sort needs to stay inside the range.
    // Equal keys keep their order: ties go by record number.
    bool integers = std::all_of(keys.begin(), keys.end(), [](const Value& k) { return k.type == T_INTEGER; });
    bool texts = !st.allTypes && IsTextType(keys[0].type) &&
                 std::all_of(keys.begin(), keys.end(), [&](const Value& k) { return k.type == keys[0].type; });
    if (integers) {
      std::vector<std::pair<int64_t, int32_t>> items(order.size());
      for (size_t r = 0; r < items.size(); ++r) items[r] = {keys[r].integer, int32_t(r)};
      std::sort(items.begin(), items.end(), [&](const auto& x, const auto& y) {
        if (x.first != y.first) return st.reverse ? y.first < x.first : x.first < y.first;
        return x.second < y.second;
      });
      for (size_t r = 0; r < items.size(); ++r) order[r] = items[r].second;
    } else if (texts) {
      // Compare copies folded once, not every character on every comparison.
      std::vector<std::string> folded(order.size());
      for (size_t r = 0; r < folded.size(); ++r) {
        const char* p = TextAt(keys[r]);
        folded[r].assign(p, size_t(RemainingLength(keys[r])));
        if (!st.caseSensitive)
          for (char& c : folded[r]) c = char(FoldCase(uint8_t(c)));
      }
      std::sort(order.begin(), order.end(), [&](int32_t x, int32_t y) {
        int c = folded[size_t(x)].compare(folded[size_t(y)]);
        if (c != 0) return st.reverse ? c > 0 : c < 0;
        return x < y;
      });
    } else {
      std::stable_sort(order.begin(), order.end(), [&](int32_t x, int32_t y) {
        return SortCompare(st, keys[size_t(x)], keys[size_t(y)]) < 0;
      });
    }
  }
  if (st.abandoned || s->length < from + records * size) return result;
  NoteEdit(s);
  for (int64_t r = 0; r < records; ++r)
    std::copy_n(snapshot.begin() + order[size_t(r)] * size, size, s->cells + from + r * size);
  return result;
}

Value* N_unique(Value* result, Value* args, int) {
  Value v = args[0];
  if (v.type != T_BLOCK) {
    *result = v;
    return result;
  }
  Members kept(false);
  for (int32_t i = ClampedIndex(v); i < v.series->length; ++i)
    if (!kept.Contains(v.series->cells[i])) kept.Add(v.series->cells[i]);
  return NewBlockOf(result, kept.items);
}

Value* N_union(Value* result, Value* args, int) { return SetOperation(result, args, SET_UNION); }
Value* N_intersect(Value* result, Value* args, int) { return SetOperation(result, args, SET_INTERSECT); }
Value* N_difference(Value* result, Value* args, int) { return SetOperation(result, args, SET_DIFFERENCE); }
Value* N_exclude(Value* result, Value* args, int) { return SetOperation(result, args, SET_EXCLUDE); }

namespace {

// The best element of the whole series and its 1-based index; a later element replaces the best
// only when strictly smaller (or greater), so ties keep the first.
Value* BestOf(Value* result, const Value& series, int want) {
  MakeBlock(result, 2);
  if (!(IsAnyBlock(series.type) || IsAnyString(series.type) || series.type == T_BINARY)) return result;
  const Series* s = series.series;
  if (s->length == 0) return result;
  auto element = [&](int32_t i, Value* out) {
    if (s->kind == SK_VALUES)
      *out = s->cells[i];
    else if (series.type == T_BINARY)
      MakeInteger(out, s->bytes[i]);
    else
      MakeChar(out, s->bytes[i]);
  };
  Value best, next;
  int32_t at = 0;
  element(0, &best);
  for (int32_t i = 1; i < s->length; ++i) {
    element(i, &next);
    if (CompareValues(next, best) == want) best = next, at = i;
  }
  AppendValue(result->series, best);
  Value index;
  AppendValue(result->series, *MakeInteger(&index, at + 1));
  return result;
}

}  // namespace

Value* N_minimum_of(Value* result, Value* args, int) { return BestOf(result, args[0], -1); }
Value* N_maximum_of(Value* result, Value* args, int) { return BestOf(result, args[0], 1); }
