// The parse native: matching strings, binaries and blocks against a block of rules, and splitting
// text at a delimiter or at whitespace. The matcher is a recursive walk over the rule block's
// cells that reads the input series in place; only copy and splitting allocate.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/context.h"
#include "core/errors.h"
#include "core/series.h"
#include "core/stack.h"
#include "eval/eval.h"
#include "eval/natives.h"
#include "natives/bitsets.h"
#include "natives/search.h"

namespace {

// ---- keywords ----

enum Keyword : uint8_t {
  KW_NOT_KEYWORD = 0,
  KW_BAR,
  KW_END,
  KW_NONE,
  KW_SKIP,
  KW_SOME,
  KW_ANY,
  KW_OPT,
  KW_TO,
  KW_THRU,
  KW_COPY,
  KW_SET,
  KW_NOT,
  KW_AND,
  KW_INTO,
};

// Keywords are recognised by exact spelling, so a symbol id indexes a small table.
struct KeywordTable {
  std::vector<uint8_t> bySym;
  KeywordTable() {
    static const char* const names[] = {"|",  "end",  "none", "skip", "some", "any", "opt",
                                        "to", "thru", "copy", "set",  "not",  "and", "into"};
    for (int i = 0; i < 14; ++i) {
      Sym s = Intern(names[i]);
      if (s >= bySym.size()) bySym.resize(s + 1, KW_NOT_KEYWORD);
      bySym[s] = uint8_t(KW_BAR + i);
    }
  }
};

inline Keyword KeywordOf(const Value& v) {
  static const KeywordTable table;
  if (v.type != T_WORD || v.sym >= table.bySym.size()) return KW_NOT_KEYWORD;
  return Keyword(table.bySym[v.sym]);
}

inline bool IsBar(const Value& v) { return KeywordOf(v) == KW_BAR; }

// ---- matcher state ----

// What is being matched: a series read as characters (string!, binary!) or as values (block!, or
// a paren! reached through into). Positions are indexes from the series' head.
struct Input {
  Series* s;
  uint8_t type;
  bool text;
};

// Nesting of rule blocks allowed in one parse. A rule that reaches itself again without consuming
// input would otherwise fill the whole interpreter stack (a gigabyte) before failing; this bound
// stops it after some tens of megabytes while leaving room for deeply nested inputs.
constexpr int kMaxRuleDepth = 100000;

struct Matcher {
  bool caseSensitive;
  bool skipSpace;  // unless /all
  int depth = 0;
};

// Thrown when code in a paren leaves a break or return pending: matching stops at once so that
// the exit reaches the enclosing loop or function.
struct ParseStop {};

inline bool IsSpace(uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

inline void SkipSpace(const Matcher& m, const Input& in, int32_t& p) {
  if (!in.text || !m.skipSpace) return;
  const uint8_t* b = in.s->bytes;
  int32_t len = in.s->length;
  while (p < len && IsSpace(b[p])) ++p;
}

inline bool SameChar(uint8_t a, uint8_t b, bool caseSensitive) {
  return a == b || (!caseSensitive && FoldCase(a) == FoldCase(b));
}

// Stores a matched value in a rule's word: where a lookup finds it, else as a new global.
void SetRuleWord(Value* word, const Value& v) {
  if (Value* slot = LookupWord(word))
    *slot = v;
  else
    ContextAppend(g_global, word->sym, v);
}

void RunParen(const Value& paren) {
  Value code = paren;
  Value ignored;
  DoBlock(&ignored, code);
  if (g_exitState != EXIT_NONE) throw ParseStop{};
}

// Where the rule starting at q ends: past its prefixes (counts, some, any, opt, to, thru, not,
// and, copy and set with their words) and the rule they apply to.
int32_t SkipRule(const Series* r, int32_t q) {
  while (q < r->length) {
    const Value& v = r->cells[q];
    if (v.type == T_INTEGER) {
      ++q;
      if (v.integer <= 0) return q;  // a count that is not positive stands alone
      continue;
    }
    switch (KeywordOf(v)) {
      case KW_SOME:
      case KW_ANY:
      case KW_OPT:
      case KW_TO:
      case KW_THRU:
      case KW_NOT:
      case KW_AND: ++q; continue;
      case KW_COPY:
      case KW_SET: q += 2; continue;
      case KW_INTO: return std::min(q + 2, r->length);
      default: return q + 1;
    }
  }
  return std::min(q, r->length);
}

// ---- literals ----

bool MatchWordLiteral(const Input& in, Sym name, int32_t& p) {
  if (in.text || p >= in.s->length) return false;
  const Value& e = in.s->cells[p];
  if (!IsAnyWord(e.type) || !SameName(e.sym, name)) return false;
  ++p;
  return true;
}

bool MatchTextLiteral(const Matcher& m, const Input& in, const Value& lit, int32_t& p) {
  const uint8_t* b = in.s->bytes;
  int32_t len = in.s->length;
  switch (lit.type) {
    case T_CHAR:
      if (p >= len || !SameChar(b[p], uint8_t(lit.integer), m.caseSensitive)) return false;
      ++p;
      return true;
    case T_BITSET:
      if (p >= len || !BitsetHas(lit, b[p])) return false;
      ++p;
      return true;
    case T_STRING: {
      int32_t n = RemainingLength(lit);
      if (n == 0) return true;
      if (p >= len || n > len - p) return false;
      const uint8_t* t = reinterpret_cast<const uint8_t*>(TextAt(lit));
      if (m.caseSensitive) {
        if (std::memcmp(b + p, t, size_t(n)) != 0) return false;
      } else {
        for (int32_t i = 0; i < n; ++i)
          if (FoldCase(b[p + i]) != FoldCase(t[i])) return false;
      }
      p += n;
      return true;
    }
    default: return false;
  }
}

bool MatchLiteral(const Matcher& m, const Input& in, const Value& lit, int32_t& p) {
  if (in.text) return MatchTextLiteral(m, in, lit, p);
  if (IsAnyWord(lit.type)) return MatchWordLiteral(in, lit.sym, p);
  if (p >= in.s->length) return false;
  if (!SearchEqual(in.s->cells[p], lit, m.caseSensitive)) return false;
  ++p;
  return true;
}

bool MatchDatatype(const Input& in, int64_t code, int32_t& p) {
  if (p >= in.s->length) return false;
  bool ok = code == T_NONE;
  if (!ok) ok = in.text ? (code == T_CHAR || code == T_INTEGER) : in.s->cells[p].type == code;
  if (ok) ++p;
  return ok;
}

// A rule at q that matches one character by a test (a char or a bitset, written directly or
// named by a word): its value in *out. Used for the fast repetition and search loops.
bool SimpleTextRule(const Series* r, int32_t q, Value* out) {
  if (q >= r->length) return false;
  Value* cell = &r->cells[q];
  if (cell->type == T_WORD) {
    if (KeywordOf(*cell) != KW_NOT_KEYWORD) return false;
    Value* v = LookupWord(cell);
    if (!v) return false;
    cell = v;
  }
  if (cell->type != T_CHAR && cell->type != T_BITSET && cell->type != T_STRING) return false;
  *out = *cell;
  return true;
}

// A get-word moves the input to the position its word holds, as a set-word recorded it: back to
// match again, or ahead to skip. Any other value (none, a position in another series) is an
// error rather than a rule that quietly fails.
bool SeekMark(const Input& in, Value* word, int32_t& p) {
  const Value* v = LookupWord(word);
  if (!v || !HasSeries(v->type) || v->series != in.s) RaiseError("invalid-arg", SymName(word->sym));
  p = std::min(ClampedIndex(*v), in.s->length);
  return true;
}

// ---- the walk ----

bool MatchOne(Matcher& m, const Input& in, Series* r, int32_t& q, int32_t& p);

struct DepthGuard {
  Matcher& m;
  explicit DepthGuard(Matcher& mm) : m(mm) {
    if (++m.depth > kMaxRuleDepth) {
      RaiseStackOverflow();
    }
  }
  ~DepthGuard() { --m.depth; }
};

// Runs a rule block's alternatives from its head. On success p is where the matching alternative
// ended; on failure p is back where the walk began.
bool Walk(Matcher& m, const Input& in, const Value& rules, int32_t& p) {
  CheckStack();
  DepthGuard guard(m);
  Series* r = rules.series;
  const int32_t start = p;
  int32_t alt = 0;
  int32_t q = 0;
  for (;;) {
    if (q >= r->length || IsBar(r->cells[q])) return true;
    SkipSpace(m, in, p);
    if (MatchOne(m, in, r, q, p)) continue;
    p = start;
    int32_t k = alt;
    while (k < r->length && !IsBar(r->cells[k])) ++k;
    if (k >= r->length) return false;
    alt = q = k + 1;
  }
}

// some, any and opt over one character test: the same rounds as the general loop, without a call
// per character.
int64_t RepeatChars(const Matcher& m, const Input& in, const Value& lit, bool once, int32_t& p) {
  const uint8_t* b = in.s->bytes;
  const int32_t len = in.s->length;
  const bool space = m.skipSpace;
  int64_t rounds = 0;
  for (;;) {
    int32_t at = p;
    if (space)
      while (at < len && IsSpace(b[at])) ++at;
    if (at >= len) break;
    bool ok = lit.type == T_CHAR ? SameChar(b[at], uint8_t(lit.integer), m.caseSensitive) : BitsetHas(lit, b[at]);
    if (!ok) break;
    p = at + 1;
    ++rounds;
    if (once) break;
  }
  return rounds;
}

// some, any and opt. A round that fails gives back the whitespace skipped before it, so a
// repetition never leaves the input after trailing whitespace that no rule matched.
bool Repeat(Matcher& m, const Input& in, Series* r, Keyword kw, int32_t& q, int32_t& p) {
  const int32_t qr = q;
  q = SkipRule(r, qr);
  int64_t rounds = 0;
  Value lit;
  if (in.text && SimpleTextRule(r, qr, &lit) && lit.type != T_STRING) {
    rounds = RepeatChars(m, in, lit, kw == KW_OPT, p);
  } else {
    for (;;) {
      const int32_t start = p;
      SkipSpace(m, in, p);
      int32_t qq = qr;
      if (!MatchOne(m, in, r, qq, p)) {
        p = start;
        break;
      }
      ++rounds;
      if (kw == KW_OPT || p == start) break;
    }
  }
  return kw != KW_SOME || rounds > 0;
}

// The first position from p (up to and including the tail) where a one-character test or a
// string matches, or -1; *width is the length of the match.
int32_t ScanText(const Matcher& m, const Input& in, const Value& lit, int32_t p, int32_t* width) {
  const uint8_t* b = in.s->bytes;
  const int32_t len = in.s->length;
  *width = 1;
  if (p > len) return -1;
  if (lit.type == T_BITSET) {
    for (int32_t k = p; k < len; ++k)
      if (BitsetHas(lit, b[k])) return k;
    return -1;
  }
  const uint8_t* t;
  int32_t n;
  uint8_t c;
  if (lit.type == T_CHAR) {
    c = uint8_t(lit.integer);
    t = &c;
    n = 1;
  } else {
    t = reinterpret_cast<const uint8_t*>(TextAt(lit));
    n = RemainingLength(lit);
  }
  *width = n;
  if (n == 0) return p;
  if (n > len - p) return -1;
  const int32_t last = len - n;
  uint8_t lower = FoldCase(t[0]);
  bool exact = m.caseSensitive || !(lower >= 'a' && lower <= 'z');
  for (int32_t k = p; k <= last;) {
    if (exact) {
      const void* hit = std::memchr(b + k, t[0], size_t(last - k + 1));
      if (!hit) return -1;
      k = int32_t(static_cast<const uint8_t*>(hit) - b);
    } else {
      while (k <= last && FoldCase(b[k]) != lower) ++k;
      if (k > last) return -1;
    }
    int32_t i = 1;
    if (m.caseSensitive) {
      if (std::memcmp(b + k + 1, t + 1, size_t(n - 1)) == 0) return k;
    } else {
      while (i < n && FoldCase(b[k + i]) == FoldCase(t[i])) ++i;
      if (i == n) return k;
    }
    ++k;
  }
  return -1;
}

bool ToThru(Matcher& m, const Input& in, Series* r, bool thru, int32_t& q, int32_t& p) {
  const int32_t qr = q;
  q = SkipRule(r, qr);
  Value lit;
  if (in.text && SimpleTextRule(r, qr, &lit)) {
    int32_t width;
    int32_t k = ScanText(m, in, lit, p, &width);
    if (k < 0) return false;
    p = thru ? k + width : k;
    return true;
  }
  if (qr < r->length && KeywordOf(r->cells[qr]) == KW_END) {
    p = std::max(p, in.s->length);
    return true;
  }
  for (int32_t k = p; k <= in.s->length; ++k) {
    int32_t at = k;
    int32_t qq = qr;
    if (MatchOne(m, in, r, qq, at)) {
      p = thru ? at : k;
      return true;
    }
  }
  return false;
}

// copy and set: the word after the keyword receives what the following rule matched.
bool Capture(Matcher& m, const Input& in, Series* r, bool isCopy, int32_t& q, int32_t& p) {
  if (!isCopy && in.text) RaiseError("invalid-arg", "set");
  const int32_t wordAt = q;
  const int32_t qr = q + 1;
  q = SkipRule(r, qr);
  if (wordAt >= r->length || !IsAnyWord(r->cells[wordAt].type)) return false;
  Value word = r->cells[wordAt];
  const int32_t start = p;
  int32_t qq = qr;
  if (!MatchOne(m, in, r, qq, p)) {
    p = start;
    return false;
  }
  Value got;
  const int32_t len = in.s->length;
  if (!isCopy) {
    if (start < len)
      got = in.s->cells[start];
    else
      MakeNone(&got);
  } else if (p <= start) {
    MakeNone(&got);
  } else {
    int32_t end = std::min(p, len);
    int32_t n = std::max(end - start, 0);
    if (in.text) {
      const char* from = in.s->text + std::min(start, len);
      if (in.type == T_BINARY)
        MakeBinary(&got, from, size_t(n));
      else
        MakeStringOfType(&got, T_STRING, from, size_t(n));
    } else {
      MakeBlock(&got, n);
      InsertCells(got.series, 0, in.s->cells + std::min(start, len), n);
    }
  }
  // The rule block may have moved while parens ran; use its current cell when it is still the word.
  Value* cell = &word;
  if (wordAt < r->length && r->cells[wordAt].type == word.type && r->cells[wordAt].sym == word.sym)
    cell = &r->cells[wordAt];
  SetRuleWord(cell, got);
  return true;
}

bool Into(Matcher& m, const Input& in, Series* r, int32_t& q, int32_t& p) {
  if (q >= r->length) return false;
  Value arg = r->cells[q];
  if (arg.type == T_WORD && KeywordOf(arg) == KW_NOT_KEYWORD) {
    // A word naming a sub-rule block serves as well as the block itself.
    if (Value* v = LookupWord(&r->cells[q])) arg = *v;
  }
  ++q;
  if (arg.type != T_BLOCK || in.text || p >= in.s->length) return false;
  Value e = in.s->cells[p];
  if (e.type != T_STRING && e.type != T_BINARY && !IsAnyBlock(e.type)) return false;
  Input sub{e.series, e.type, !IsAnyBlock(e.type)};
  int32_t at = ClampedIndex(e);
  if (!Walk(m, sub, arg, at) || at < e.series->length) return false;
  ++p;
  return true;
}

bool MatchKeyword(Matcher& m, const Input& in, Series* r, Keyword kw, int32_t& q, int32_t& p) {
  switch (kw) {
    case KW_END: return p >= in.s->length;
    case KW_NONE: return true;
    case KW_SKIP:
      if (p >= in.s->length) return false;
      ++p;
      return true;
    case KW_SOME:
    case KW_ANY:
    case KW_OPT: return Repeat(m, in, r, kw, q, p);
    case KW_TO:
    case KW_THRU: return ToThru(m, in, r, kw == KW_THRU, q, p);
    case KW_COPY:
    case KW_SET: return Capture(m, in, r, kw == KW_COPY, q, p);
    case KW_NOT:
    case KW_AND: {
      const int32_t qr = q;
      q = SkipRule(r, qr);
      const int32_t start = p;
      int32_t qq = qr;
      bool ok = MatchOne(m, in, r, qq, p);
      p = start;
      return kw == KW_AND ? ok : !ok;
    }
    case KW_INTO: return Into(m, in, r, q, p);
    default: return false;  // a bar where a rule was expected
  }
}

// Matches the rule at q, leaving q past it and its arguments. On failure p is unchanged.
bool MatchOne(Matcher& m, const Input& in, Series* r, int32_t& q, int32_t& p) {
  CheckStack();
  if (q >= r->length) return false;  // a prefix with no rule after it
  Value* cell = &r->cells[q];
  const Value rule = *cell;
  ++q;
  switch (rule.type) {
    case T_INTEGER: {
      if (rule.integer <= 0) return true;
      const int32_t start = p;
      const int32_t qr = q;
      for (int64_t i = 0; i < rule.integer; ++i) {
        const int32_t before = p;
        SkipSpace(m, in, p);
        int32_t qq = qr;
        if (!MatchOne(m, in, r, qq, p)) {
          p = start;
          q = qr - 1;
          return false;
        }
        // A round that consumed nothing would match the same way every time: the count is met.
        if (p == before) break;
      }
      q = SkipRule(r, qr);
      return true;
    }
    case T_BLOCK: return Walk(m, in, rule, p);
    case T_PAREN: RunParen(rule); return true;
    case T_SET_WORD: {
      Value here;
      MakeSeriesValue(&here, in.type, in.s, p);
      SetRuleWord(cell, here);
      return true;
    }
    case T_GET_WORD: return SeekMark(in, cell, p);
    case T_LIT_WORD: return MatchWordLiteral(in, rule.sym, p);
    case T_DATATYPE: return MatchDatatype(in, rule.integer, p);
    case T_WORD: {
      Keyword kw = KeywordOf(rule);
      if (kw != KW_NOT_KEYWORD) return MatchKeyword(m, in, r, kw, q, p);
      const Value* v = LookupWord(cell);
      if (!v) return MatchWordLiteral(in, rule.sym, p);
      const Value value = *v;
      switch (value.type) {
        case T_BLOCK: return Walk(m, in, value, p);
        case T_CHAR:
        case T_STRING:
        case T_BITSET:
        case T_WORD:
        case T_LIT_WORD: return MatchLiteral(m, in, value, p);
        case T_DATATYPE: return MatchDatatype(in, value.integer, p);
        default: return MatchWordLiteral(in, rule.sym, p);
      }
    }
    default: return MatchLiteral(m, in, rule, p);
  }
}

// ---- splitting ----

void AppendPiece(Series* out, const uint8_t* from, int32_t n) {
  Value piece;
  MakeStringOfType(&piece, T_STRING, reinterpret_cast<const char*>(from), size_t(n));
  AppendValue(out, piece);
}

// Pieces between occurrences of a delimiter; empty pieces are kept.
Value* SplitAt(Value* result, const Value& input, const uint8_t* delim, int32_t n) {
  MakeBlock(result);
  if (n == 0) {
    AppendValue(result->series, input);
    return result;
  }
  const uint8_t* b = reinterpret_cast<const uint8_t*>(TextAt(input));
  const int32_t len = RemainingLength(input);
  int32_t from = 0;
  while (from + n <= len) {
    const void* hit = memmem(b + from, size_t(len - from), delim, size_t(n));
    if (!hit) break;
    int32_t k = int32_t(static_cast<const uint8_t*>(hit) - b);
    AppendPiece(result->series, b + from, k - from);
    from = k + n;
  }
  AppendPiece(result->series, b + from, len - from);
  return result;
}

// The non-empty runs of characters between whitespace.
Value* SplitWords(Value* result, const Value& input) {
  MakeBlock(result);
  const uint8_t* b = reinterpret_cast<const uint8_t*>(TextAt(input));
  const int32_t len = RemainingLength(input);
  int32_t k = 0;
  while (k < len) {
    while (k < len && IsSpace(b[k])) ++k;
    int32_t from = k;
    while (k < len && !IsSpace(b[k])) ++k;
    if (k > from) AppendPiece(result->series, b + from, k - from);
  }
  return result;
}

}  // namespace

Value* N_parse(Value* result, Value* args, int count) {
  const Value input = args[0];
  const Value rules = args[1];
  const bool text = input.type == T_STRING || input.type == T_BINARY;
  switch (rules.type) {
    case T_BLOCK: {
      if (!text && input.type != T_BLOCK) return MakeLogic(result, false);
      Matcher m{RefUsed(args, count, 3), !RefUsed(args, count, 2)};
      Input in{input.series, input.type, text};
      // Matching starts at the input's position and must reach its tail.
      int32_t p = ClampedIndex(input);
      bool ok;
      try {
        FrameSaveMark frames;
        ok = Walk(m, in, rules, p) && p >= in.s->length;
      } catch (const ParseStop&) {
        ok = false;  // a break or return is pending; the caller acts on it
      }
      return MakeLogic(result, ok);
    }
    case T_CHAR: {
      if (!text) return MakeLogic(result, false);
      uint8_t c = uint8_t(rules.integer);
      return SplitAt(result, input, &c, 1);
    }
    case T_STRING:
    case T_BINARY: {
      if (!text) return MakeLogic(result, false);
      return SplitAt(result, input, reinterpret_cast<const uint8_t*>(TextAt(rules)), RemainingLength(rules));
    }
    case T_NONE:
      if (!text) return MakeLogic(result, false);
      return SplitWords(result, input);
    default: return MakeLogic(result, false);
  }
}
