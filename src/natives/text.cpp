// Text natives: trim, uppercase, lowercase, split, dehex, entab, detab, and the concatenations
// join and rejoin. Only string! values are reshaped; other values come back as they were.
#include <string>

#include "core/series.h"
#include "eval/eval.h"
#include "eval/natives.h"
#include "natives/search.h"
#include "natives/series_modify.h"
#include "syntax/mold.h"

namespace {

bool IsWhite(uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsBlank(uint8_t c) { return c == ' ' || c == '\t'; }

std::string_view Rest(const Value& v) { return TextView(v); }

// Puts new text in place of everything from the string's position to its tail.
void ReplaceRest(const Value& v, const std::string& text) {
  Series* s = v.series;
  int32_t p = ClampedIndex(v);
  RemoveAt(s, p, s->length - p);
  AppendBytes(s, text.data(), text.size());
}

// The characters trimming removes: the whitespace, and with /with those of its argument.
struct TrimSet {
  bool drop[256] = {};
  TrimSet() { drop[uint8_t(' ')] = drop[uint8_t('\t')] = drop[uint8_t('\n')] = drop[uint8_t('\r')] = true; }
  bool operator()(char c) const { return drop[uint8_t(c)]; }
};

std::string TrimEnds(std::string_view t, bool head, bool tail, const TrimSet& set) {
  size_t a = 0, b = t.size();
  if (head)
    while (a < b && set(t[a])) ++a;
  if (tail)
    while (b > a && set(t[b - 1])) --b;
  return std::string(t.substr(a, b - a));
}

std::string TrimLines(std::string_view t) {
  std::string out;
  bool gap = false;
  for (char c : t) {
    if (IsWhite(uint8_t(c))) {
      gap = true;
      continue;
    }
    if (gap && !out.empty()) out += ' ';
    gap = false;
    out += c;
  }
  return out;
}

std::string TrimAll(std::string_view t, const TrimSet& set) {
  std::string out;
  for (char c : t)
    if (!set(c)) out += c;
  return out;
}

// Auto-indent: drop the leading blank lines, then take from every line as many leading spaces
// and tabs as the first remaining line starts with (fewer where a line has fewer).
std::string TrimAuto(std::string_view t) {
  size_t i = 0, n = t.size();
  for (;;) {
    size_t j = i;
    while (j < n && (IsBlank(uint8_t(t[j])) || t[j] == '\r')) ++j;
    if (j < n && t[j] == '\n') {
      i = j + 1;
      continue;
    }
    if (j == n) i = n;  // a blank last line without a line feed goes too
    break;
  }
  size_t indent = 0;
  while (i + indent < n && IsBlank(uint8_t(t[i + indent]))) ++indent;
  std::string out;
  while (i < n) {
    for (size_t k = 0; k < indent && i < n && IsBlank(uint8_t(t[i])); ++k) ++i;
    size_t end = t.find('\n', i);
    end = end == std::string_view::npos ? n : end + 1;
    out.append(t.substr(i, end - i));
    i = end;
  }
  return out;
}

Value* ConvertCase(Value* result, Value* args, int count, bool upper) {
  const Value& v = args[0];
  if (v.type == T_CHAR) {
    uint8_t c = uint8_t(v.integer);
    return MakeChar(result, upper ? (c >= 'a' && c <= 'z' ? c - 32 : c) : FoldCase(c));
  }
  if (v.type != T_STRING) {
    *result = v;
    return result;
  }
  int32_t n = RefUsed(args, count, 1) ? PartCount(v, args[2]) : RemainingLength(v);
  CopyValue(result, v, -1, false);
  uint8_t* p = result->series->bytes;
  for (int32_t i = 0; i < n; ++i)
    p[i] = upper ? (p[i] >= 'a' && p[i] <= 'z' ? uint8_t(p[i] - 32) : p[i]) : FoldCase(p[i]);
  return result;
}

int HexValue(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The first value of a join: a copy of a series, else the formed text as a new string.
Value* JoinBase(Value* out, const Value& v) {
  if (IsSeriesType(v.type)) return CopyValue(out, v, -1, false);
  return Form(out, v);
}

}  // namespace

Value* N_trim(Value* result, Value* args, int count) {
  const Value& v = args[0];
  *result = v;
  if (v.type != T_STRING) return result;
  std::string_view t = Rest(v);
  std::string out;
  bool head = RefUsed(args, count, 1), tail = RefUsed(args, count, 2);
  TrimSet set;
  if (RefUsed(args, count, 5) || RefUsed(args, count, 6)) {
    if (RefUsed(args, count, 6)) {
      const Value& with = args[7];
      if (with.type == T_CHAR)
        set.drop[uint8_t(with.integer)] = true;
      else if (IsAnyString(with.type))
        for (char c : TextView(with)) set.drop[uint8_t(c)] = true;
    }
    // /with and /head or /tail take the set from those ends only; /all takes it everywhere.
    bool ends = !RefUsed(args, count, 5) && (head || tail);
    out = ends ? TrimEnds(t, head, tail, set) : TrimAll(t, set);
  } else if (RefUsed(args, count, 3)) {
    out = TrimAuto(t);
  } else if (RefUsed(args, count, 4)) {
    out = TrimLines(t);
  } else {
    if (!head && !tail) head = tail = true;
    out = TrimEnds(t, head, tail, set);
  }
  ReplaceRest(v, out);
  return result;
}

Value* N_uppercase(Value* result, Value* args, int count) { return ConvertCase(result, args, count, true); }
Value* N_lowercase(Value* result, Value* args, int count) { return ConvertCase(result, args, count, false); }

Value* N_split(Value* result, Value* args, int) {
  const Value& v = args[0];
  const Value& delimiter = args[1];
  MakeBlock(result);
  if (v.type != T_STRING) return result;
  char cut = ' ';
  if (delimiter.type == T_CHAR)
    cut = char(delimiter.integer);
  else if (delimiter.type == T_STRING && RemainingLength(delimiter) > 0)
    cut = TextAt(delimiter)[0];
  std::string_view t = Rest(v);
  size_t from = 0;
  for (;;) {
    size_t at = t.find(cut, from);
    size_t end = at == std::string_view::npos ? t.size() : at;
    Value piece;
    MakeStringOfType(&piece, T_STRING, t.data() + from, end - from);
    AppendValue(result->series, piece);
    if (at == std::string_view::npos) break;
    from = at + 1;
  }
  return result;
}

Value* N_dehex(Value* result, Value* args, int) {
  const Value& v = args[0];
  if (v.type != T_STRING) {
    *result = v;
    return result;
  }
  std::string_view t = Rest(v);
  std::string out;
  for (size_t i = 0; i < t.size(); ++i) {
    int hi, lo;
    if (t[i] == '%' && i + 2 < t.size() && (hi = HexValue(uint8_t(t[i + 1]))) >= 0 &&
        (lo = HexValue(uint8_t(t[i + 2]))) >= 0) {
      out += char(hi * 16 + lo);
      i += 2;
    } else {
      out += t[i];
    }
  }
  return MakeStringOfType(result, T_STRING, out.data(), out.size());
}

// Tabs are left as they are.
Value* N_entab(Value* result, Value* args, int) {
  *result = args[0];
  return result;
}

Value* N_detab(Value* result, Value* args, int) {
  *result = args[0];
  return result;
}

Value* N_join(Value* result, Value* args, int) {
  Value base, rest = args[1];
  JoinBase(&base, args[0]);
  if (rest.type == T_BLOCK) {
    Value reduced;
    ReduceBlock(&reduced, rest);
    rest = reduced;
  }
  return AppendToSeries(result, base, rest, false);
}

Value* N_rejoin(Value* result, Value* args, int) {
  if (!IsAnyBlock(args[0].type)) {
    *result = args[0];
    return result;
  }
  Value reduced;
  ReduceBlock(&reduced, args[0]);
  if (RemainingLength(reduced) == 0) {
    *result = reduced;
    return result;
  }
  Value base, rest = reduced;
  JoinBase(&base, CellsAt(reduced)[0]);
  rest.index = ClampedIndex(reduced) + 1;
  return AppendToSeries(result, base, rest, false);
}
