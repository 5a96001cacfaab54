// Searching: find (substring, wildcard, bitset, datatype and block-sequence searches, forwards,
// backwards and anchored), select, and replace built on find and change. Every search scans the
// series storage in place.
#include "natives/search.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/compare.h"
#include "core/gc.h"
#include "core/table_index.h"
#include "core/errors.h"
#include "core/series.h"
#include "eval/eval.h"
#include "eval/function.h"
#include "eval/natives.h"
#include "natives/bitsets.h"
#include "natives/series_modify.h"
#include "syntax/mold.h"

namespace {

struct FindOptions {
  int32_t limit = -1;  // /part: elements from the position that may be searched; -1 for all
  // /skip: the series is a table of records of this many elements, counted from where the search
  // begins (the position, or the head for a backward search). Only the start of a record is a
  // candidate, so a single value is compared with each record's first field (its key) and never
  // with a value after it that happens to look like one. Every scan takes its offsets from
  // ScanOffsets or WildScan, which step by this size.
  int32_t skip = 1;
  bool caseSensitive = false;
  bool wild = false;
  int many = '*';  // many-character wildcard
  int one = '?';   // one-character wildcard, -1 for none
  bool anchored = false;
  bool after = false;  // result after the match instead of at its start
  bool last = false;
  bool reverse = false;
};

// A match: where it starts and where it ends, as indexes into the series.
struct Match {
  int32_t start = -1;
  int32_t end = -1;
  bool found() const { return start >= 0; }
};

// Values searched for as a run of characters. A tag is not: its text lacks the brackets it is
// written and formed with.
bool IsTextPattern(int t) { return IsAnyString(t) && t != T_TAG; }

inline bool CharsEqual(uint8_t a, uint8_t b, bool caseSensitive) {
  return caseSensitive ? a == b : FoldCase(a) == FoldCase(b);
}

const uint8_t* BytesAt(const Value& v) { return v.series->bytes + ClampedIndex(v); }

// The first start offset k in [0, last] (or the greatest, with fromTop) that is a multiple of
// stride and for which test(k) holds.
template <class Test>
int64_t ScanOffsets(int64_t last, int64_t stride, bool onlyFirst, bool fromTop, Test test) {
  if (last < 0) return -1;
  if (onlyFirst) return test(0) ? 0 : -1;
  if (fromTop) {
    for (int64_t k = last - last % stride; k >= 0; k -= stride)
      if (test(k)) return k;
  } else {
    for (int64_t k = 0; k <= last; k += stride)
      if (test(k)) return k;
  }
  return -1;
}

constexpr int64_t kNoMatch = -1;
constexpr int64_t kTextRanOut = -2;

// Matches a wildcard pattern against the front of a text. The many-wildcard keeps a single
// restart point: on a mismatch it absorbs one more character and matching resumes after it.
// Answers the matched length, kNoMatch for a mismatch before any many-wildcard, or kTextRanOut
// when the text ended first.
int64_t WildMatch(const uint8_t* text, int64_t tlen, const uint8_t* pat, int64_t plen, const FindOptions& o) {
  int64_t i = 0, t = 0, restartI = -1, restartT = 0;
  for (;;) {
    if (i == plen) return t;
    if (t == tlen) {
      for (; i < plen; ++i)
        if (pat[i] != o.many) return kTextRanOut;
      return t;
    }
    int c = pat[i];
    if (c == o.many) {
      restartI = ++i;
      restartT = t;
    } else if (c == o.one || CharsEqual(uint8_t(c), text[t], o.caseSensitive)) {
      ++i;
      ++t;
    } else if (restartI >= 0) {
      t = ++restartT;
      i = restartI;
    } else {
      return kNoMatch;
    }
  }
}

// The first (or last) start offset in 0..lim where a wildcard pattern matches, and the length.
// Each stretch between many-wildcards is found at its leftmost place, so once the text runs out
// from one start it runs out from every later start too: the forward scan stops there.
int64_t WildScan(const uint8_t* text, int64_t lim, const uint8_t* pat, int64_t plen, const FindOptions& o,
                 int64_t* matched) {
  if (plen == 0) return *matched = 0;
  if (o.anchored) return (*matched = WildMatch(text, lim, pat, plen, o)) >= 0 ? 0 : -1;
  if (o.last) {
    for (int64_t k = lim - lim % o.skip; k >= 0; k -= o.skip)
      if ((*matched = WildMatch(text + k, lim - k, pat, plen, o)) >= 0) return k;
    return -1;
  }
  for (int64_t k = 0; k <= lim; k += o.skip) {
    *matched = WildMatch(text + k, lim - k, pat, plen, o);
    if (*matched >= 0) return k;
    if (*matched == kTextRanOut) break;
  }
  return -1;
}

Match ScanBlock(const Value& series, const Value& value, int32_t lim, const FindOptions& o) {
  Match m;
  const Value* pattern = &value;
  int64_t n = 1;
  if (value.type == T_BLOCK) {
    pattern = CellsAt(value);
    n = RemainingLength(value);
  }
  const Value* cells = CellsAt(series);
  int64_t k = ScanOffsets(lim - n, o.skip, o.anchored, o.last, [&](int64_t k) {
    for (int64_t j = 0; j < n; ++j)
      if (!SearchEqual(cells[k + j], pattern[j], o.caseSensitive)) return false;
    return true;
  });
  if (k >= 0) m.start = int32_t(ClampedIndex(series) + k), m.end = int32_t(m.start + n);
  return m;
}

// A block searched for one value again and again answers from its index (core/table_index.h).
Match FindInBlock(const Value& series, const Value& value, int32_t lim, const FindOptions& o) {
  if (o.anchored || o.last || !TableSearchable(value)) return ScanBlock(series, value, lim, o);
  int32_t at = TableFind(series.series, value, ClampedIndex(series), lim, o.skip, o.caseSensitive);
  if (at == -2) return ScanBlock(series, value, lim, o);
  Match m;
  if (at >= 0) m.start = at, m.end = at + 1;
#ifdef QUIRB_ADDRESS_SANITIZER
  // The sanitizer build checks every answer of an index against the scan it replaces.
  Match scanned = ScanBlock(series, value, lim, o);
  if (scanned.start != m.start) {
    std::fprintf(stderr, "table index answered %d where the scan answers %d\n", m.start, scanned.start);
    std::abort();
  }
#endif
  return m;
}

// A single element of a text or binary series against a value that is not a run of characters.
struct ElementTest {
  enum { NONE, BYTE, FOLDED, BITSET, ANY } kind = NONE;
  uint8_t code = 0;
  Value bits;
  bool operator()(uint8_t c) const {
    switch (kind) {
      case BYTE: return c == code;
      case FOLDED: return FoldCase(c) == code;
      case BITSET: return BitsetHas(bits, c);
      case ANY: return true;
      default: return false;
    }
  }
};

// How a text series compares its characters with a single value: a char (ignoring case unless
// caseSensitive), the datatype char! (every character), or a bitset. Binaries also take an
// integer byte and never fold case.
ElementTest ElementTestFor(const Value& v, bool binary, bool caseSensitive) {
  ElementTest test;
  if (v.type == T_BITSET) {
    test.kind = ElementTest::BITSET;
    test.bits = v;
  } else if (v.type == T_CHAR) {
    test.kind = binary || caseSensitive ? ElementTest::BYTE : ElementTest::FOLDED;
    test.code = binary || caseSensitive ? uint8_t(v.integer) : FoldCase(uint8_t(v.integer));
  } else if (binary && v.type == T_INTEGER && v.integer >= 0 && v.integer <= 255) {
    test.kind = ElementTest::BYTE;
    test.code = uint8_t(v.integer);
  } else if (!binary && v.type == T_DATATYPE && v.integer == T_CHAR) {
    test.kind = ElementTest::ANY;
  }
  return test;
}

// Text and binary series searched forwards. Binaries take runs of bytes (binary or text values,
// compared exactly), bytes and bitsets; text takes runs of characters, with or without
// wildcards, characters and bitsets.
Match FindInBytes(const Value& series, const Value& value, int32_t lim, const FindOptions& o) {
  Match m;
  bool binary = series.type == T_BINARY;
  int32_t pos = ClampedIndex(series);
  const uint8_t* text = BytesAt(series);
  bool caseSensitive = o.caseSensitive || binary;
  bool run = binary ? (value.type == T_BINARY || IsTextPattern(value.type)) : IsTextPattern(value.type);
  if (run) {
    const uint8_t* pat = BytesAt(value);
    int64_t plen = RemainingLength(value);
    if (o.wild && !binary) {
      int64_t matched = 0;
      int64_t k = WildScan(text, lim, pat, plen, o, &matched);
      if (k >= 0) m.start = int32_t(pos + k), m.end = int32_t(pos + k + matched);
      return m;
    }
    int64_t k = plen == 0 ? 0 : ScanOffsets(lim - plen, o.skip, o.anchored, o.last, [&](int64_t k) {
      for (int64_t j = 0; j < plen; ++j)
        if (!CharsEqual(text[k + j], pat[j], caseSensitive)) return false;
      return true;
    });
    if (k >= 0) m.start = int32_t(pos + k), m.end = int32_t(pos + k + plen);
    return m;
  }
  ElementTest test = ElementTestFor(value, binary, o.caseSensitive);
  if (test.kind == ElementTest::NONE) return m;
  // A bitset search is never anchored.
  bool anchored = o.anchored && test.kind != ElementTest::BITSET;
  int64_t k = ScanOffsets(lim - 1, o.skip, anchored, o.last, [&](int64_t k) { return test(text[k]); });
  if (k >= 0) m.start = int32_t(pos + k), m.end = int32_t(pos + k + 1);
  return m;
}

// find/reverse: candidates start where a match would end at the position and go down to the
// head; /part and wildcards do not apply.
Match FindBackwards(const Value& series, const Value& value, const FindOptions& o) {
  Match m;
  int32_t pos = ClampedIndex(series);
  int64_t k = -1, n = 1;
  if (IsAnyBlock(series.type)) {
    const Value* pattern = &value;
    if (value.type == T_BLOCK) pattern = CellsAt(value), n = RemainingLength(value);
    const Value* cells = series.series->cells;
    k = ScanOffsets(pos - n, o.skip, false, !o.last, [&](int64_t k) {
      for (int64_t j = 0; j < n; ++j)
        if (!SearchEqual(cells[k + j], pattern[j], o.caseSensitive)) return false;
      return true;
    });
  } else {
    bool binary = series.type == T_BINARY;
    bool caseSensitive = o.caseSensitive || binary;
    const uint8_t* text = series.series->bytes;
    if (value.type == T_BINARY || IsTextPattern(value.type)) {
      const uint8_t* pat = BytesAt(value);
      n = RemainingLength(value);
      k = ScanOffsets(pos - n, o.skip, false, !o.last, [&](int64_t k) {
        for (int64_t j = 0; j < n; ++j)
          if (!CharsEqual(text[k + j], pat[j], caseSensitive)) return false;
        return true;
      });
    } else {
      // A number stands for the character whose code is its low byte.
      Value probe = value;
      if (value.type == T_INTEGER) MakeChar(&probe, int(value.integer & 0xFF));
      ElementTest test = ElementTestFor(probe, binary, o.caseSensitive);
      if (test.kind != ElementTest::NONE)
        k = ScanOffsets(pos - 1, o.skip, false, !o.last, [&](int64_t k) { return test(text[k]); });
    }
  }
  if (k >= 0) m.start = int32_t(k), m.end = int32_t(k + n);
  return m;
}

bool IsSearchable(int t) { return IsAnyString(t) || t == T_BINARY || IsAnyBlock(t); }

Match FindMatch(const Value& series, const Value& value, const FindOptions& o) {
  if (!IsSearchable(series.type)) return Match{};
  if (o.reverse) return FindBackwards(series, value, o);
  int32_t rem = RemainingLength(series);
  int32_t lim = o.limit >= 0 && o.limit < rem ? o.limit : rem;
  if (IsAnyBlock(series.type)) return FindInBlock(series, value, lim, o);
  return FindInBytes(series, value, lim, o);
}

// The options common to find and select, whose layouts agree up to /skip.
FindOptions ReadOptions(const Value* args, int count) {
  FindOptions o;
  if (RefUsed(args, count, 2)) o.limit = PartCount(args[0], args[3]);
  if (RefUsed(args, count, 9)) {
    // A record of no elements (or of a size that is not a number) has no meaning.
    const Value& size = args[10];
    if (size.type != T_INTEGER || size.integer < 1) {
      Value text;
      RaiseError("invalid-arg", TextAt(*Mold(&text, size)));
    }
    o.skip = int32_t(std::min<int64_t>(size.integer, kMaxSeriesLength));
  }
  o.caseSensitive = RefUsed(args, count, 5);
  o.wild = RefUsed(args, count, 6);
  if (RefUsed(args, count, 7)) {
    o.wild = true;
    const Value& w = args[8];
    if (w.type == T_STRING && RemainingLength(w) > 0) {
      const uint8_t* p = BytesAt(w);
      o.many = p[0];
      o.one = RemainingLength(w) > 1 ? p[1] : -1;
    }
  }
  return o;
}

}  // namespace

Value* N_find(Value* result, Value* args, int count) {
  if (args[0].type == T_BITSET) {
    // Membership: a char, or a byte given as an integer, is in the set or not.
    const Value& v = args[1];
    bool code = v.type == T_CHAR || (v.type == T_INTEGER && v.integer >= 0 && v.integer <= 255);
    if (code && BitsetHas(args[0], uint8_t(v.integer))) return MakeLogic(result, true);
    return MakeNone(result);
  }
  FindOptions o = ReadOptions(args, count);
  o.anchored = RefUsed(args, count, 11);
  o.after = o.anchored || RefUsed(args, count, 12);
  o.last = RefUsed(args, count, 13);
  o.reverse = RefUsed(args, count, 14);
  Match m = FindMatch(args[0], args[1], o);
  if (!m.found()) return MakeNone(result);
  *result = args[0];
  result->index = o.after ? m.end : m.start;
  return result;
}

Value* N_select(Value* result, Value* args, int count) {
  const Value& series = args[0];
  if (series.type == T_OBJECT) {
    if (args[1].type != T_WORD) return MakeNone(result);
    Value* field = ContextFind(series.object, args[1].sym);
    if (!field) return MakeNone(result);
    *result = *field;
    return result;
  }
  if (!(series.type == T_STRING || IsAnyBlock(series.type))) return MakeNone(result);
  Match m = FindMatch(series, args[1], ReadOptions(args, count));
  if (!m.found() || m.end >= series.series->length) return MakeNone(result);
  if (series.type == T_STRING) return MakeChar(result, series.series->bytes[m.end]);
  *result = series.series->cells[m.end];
  return result;
}

Value* N_replace(Value* result, Value* args, int count) {
  Value target = args[0], search = args[1], replacement = args[2];
  bool all = RefUsed(args, count, 3);
  bool tail = RefUsed(args, count, 5);
  FindOptions o;
  o.caseSensitive = RefUsed(args, count, 4);
  // How much each change takes out: one element, the text of the search value, or the values
  // of a search block. A paren is one value to find, so it is one value to take out.
  int64_t len = 1;
  if (search.type == T_BITSET) {
    len = 1;
  } else if (IsAnyString(target.type)) {
    if (!IsTextPattern(search.type)) {
      Value formed;
      Form(&formed, search);
      search = formed;
    }
    len = RemainingLength(search);
  } else if (search.type == T_BLOCK) {
    len = RemainingLength(search);
  } else if (target.type == T_BINARY && (search.type == T_BINARY || IsTextPattern(search.type))) {
    len = RemainingLength(search);
  }
  bool callable = replacement.type == T_FUNCTION || replacement.type == T_NATIVE;
  Value pos = target;
  bool changed = false;
  for (;;) {
    Match m = FindMatch(pos, search, o);
    if (!m.found()) break;
    Value at = pos;
    at.index = m.start;
    Value put = replacement;
    if (callable) {
      FunctionRecord* f = replacement.func;
      CallWithArgs(&put, f, &at, f->argCount > 0 ? 1 : 0);
      if (g_exitState != EXIT_NONE) break;  // a break or exit left the function: stop here
    }
    ChangeSeries(&pos, at, put, len, false, 1);
    changed = true;
    // An empty search matches without taking anything out: going on would never end.
    if (!all || len == 0) break;
  }
  *result = tail && changed ? pos : target;
  return result;
}
