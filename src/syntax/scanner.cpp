// The scanner: one value per call; blocks and parens nest through an explicit stack, so no
// input can exhaust the machine stack.
#include "syntax/scanner.h"

#include <locale.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "core/calendar.h"
#include "core/errors.h"
#include "core/gc.h"
#include "core/series.h"
#include "syntax/base_encoding.h"
#include "syntax/source_lines.h"

namespace {

// Token length limits of the fixed scanning buffers.
constexpr size_t kMaxWord = 510;
// Issues, constructs and escape names are cut or refused past these lengths; URL and e-mail
// detection applies only to tokens shorter than kMaxUrl.
constexpr size_t kMaxIssue = 60;
constexpr size_t kMaxConstruct = 30;
constexpr size_t kMaxEscapeName = 14;
constexpr size_t kMaxUrl = 500;

bool IsDigit(int c) { return c >= '0' && c <= '9'; }
bool IsAlpha(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
// NUL is a delimiter so token scans stop at the end of text; "/", ":" and "'" are not, so a path
// or set-word stays one token.
bool IsDelimiter(int c) {
  switch (c) {
    case 0: case ' ': case '\t': case '\n': case '\r': case '"':
    case '[': case ']': case '(': case ')': case '{': case '}': case ';':
      return true;
    default:
      return false;
  }
}

const char* TokenEnd(const char* p) {
  while (!IsDelimiter(static_cast<unsigned char>(*p))) ++p;
  return p;
}

// Reads a run of digits as a non-negative count, saturating at the 64-bit limit.
int64_t DigitsValue(const char*& p) {
  // The test comes before each multiply-and-add: once n * 10 + d would pass INT64_MAX the result
  // sticks there while the remaining digits are still consumed, so "99999999999999999999" reads
  // INT64_MAX with the cursor after all twenty digits.
  uint64_t n = 0;
  bool saturated = false;
  while (IsDigit(*p)) {
    uint64_t d = uint64_t(*p - '0');
    if (n > (uint64_t(INT64_MAX) - d) / 10) saturated = true;
    if (!saturated) n = n * 10 + d;
    ++p;
  }
  return saturated ? INT64_MAX : int64_t(n);
}

// Up to nine fraction digits as nanoseconds (truncated); further digits are skipped.
int32_t FractionNanos(const char*& p) {
  // Digits past the ninth are skipped, then short fractions are scaled up: ".5" gives 500000000,
  // ".1234567891" gives 123456789.
  int32_t ns = 0;
  int digits = 0;
  while (IsDigit(*p)) {
    if (digits < 9) {
      ns = ns * 10 + (*p - '0');
      ++digits;
    }
    ++p;
  }
  while (digits++ < 9) ns *= 10;
  return ns;
}

// Wrapping arithmetic: integers wrap at 64 bits, never trapping.
int64_t WrapAdd(int64_t a, int64_t b) { return int64_t(uint64_t(a) + uint64_t(b)); }
int64_t WrapMul(int64_t a, int64_t b) { return int64_t(uint64_t(a) * uint64_t(b)); }

// std::round takes halves away from zero. 9.2233720368547758e18 is 2^63: anything not above -2^63,
// NaN included because comparisons with NaN are false, gives INT64_MIN, and anything from 2^63 up
// gives INT64_MAX.
int64_t RoundHalfAway(double d) {
  double r = std::round(d);
  if (!(r > -9.2233720368547758e18)) return INT64_MIN;  // also NaN
  if (r >= 9.2233720368547758e18) return INT64_MAX;
  return int64_t(r);
}

Value* MakeText(Value* out, int type, std::string_view text) {
  return MakeStringOfType(out, type, text.data(), text.size());
}

// ---- numbers, times, dates, pairs, tuples ----

// The seconds of hours, minutes and seconds. A time too long for 64 bits of seconds raises the
// math error "overflow" rather than wrapping into a negative time; a part read as INT64_MAX had
// more digits than fit.
int64_t ClockSeconds(int64_t h, int64_t m, int64_t s) {
  // The sum is formed in 128 bits so no part overflows first; a result of INT64_MAX or more
  // raises, which also catches a part that saturated while reading.
  __int128 total = __int128(h) * 3600 + __int128(m) * 60 + s;
  if (total >= INT64_MAX) RaiseError("overflow");
  return int64_t(total);
}

// A time of day inside a date: hours [":" minutes [":" seconds]] ["." fraction].
void ScanClock(const char*& p, int64_t* secs, int32_t* nanos) {
  int64_t h = DigitsValue(p), m = 0, s = 0;
  // A colon or point is consumed only when a digit follows, so "10:30" gives 37800 seconds and a
  // trailing colon is left for the next token.
  if (*p == ':' && IsDigit(p[1])) {
    ++p;
    m = DigitsValue(p);
    if (*p == ':' && IsDigit(p[1])) {
      ++p;
      s = DigitsValue(p);
    }
  }
  *nanos = 0;
  if (*p == '.' && IsDigit(p[1])) {
    ++p;
    *nanos = FractionNanos(p);
  }
  *secs = ClockSeconds(h, m, s);
}

// After the day number: an optional time of day and zone. p is just past the date part.
void FinishDate(Value* out, const char*& p, int64_t year, int64_t month, int64_t day) {
  // The day number is fixed before any time is read; a "/" or "T" followed by a digit starts the
  // time, so both "1-Jan-2020/10:00" and "2020-01-01T10:00" carry one.
  int64_t dayNumber = DaysFromCivil(year, month, day);
  if ((*p == '/' || *p == 'T') && IsDigit(p[1])) {
    ++p;
    int64_t secs;
    int32_t nanos;
    ScanClock(p, &secs, &nanos);
    int32_t zone = 0;
    // Zones are minutes east: "+5:30" gives 330, "-8" gives -480, and "Z" gives zero, as does no
    // zone at all. Huge zone digits wrap rather than trap.
    if (*p == 'Z' || *p == 'z') {
      ++p;
    } else if ((*p == '+' || *p == '-') && IsDigit(p[1])) {
      bool west = *p == '-';
      ++p;
      int64_t zh = DigitsValue(p), zm = 0;
      if (*p == ':' && IsDigit(p[1])) {
        ++p;
        zm = DigitsValue(p);
      }
      int64_t minutes = WrapAdd(WrapMul(zh, 60), zm);
      zone = int32_t(west ? -minutes : minutes);
    }
    MakeDate(out, dayNumber, true, secs, nanos, zone);
  } else {
    MakeDate(out, dayNumber, false, 0, 0, 0);
  }
}

int MonthFromLetters(const char* q) {
  static const char* const names[12] = {"jan", "feb", "mar", "apr", "may", "jun",
                                        "jul", "aug", "sep", "oct", "nov", "dec"};
  // Only three letters are read and compared without case (OR 0x20 lowers ASCII capitals), so
  // "JAN" and "jan" both give 1.
  if (!IsAlpha(q[0]) || !IsAlpha(q[1]) || !IsAlpha(q[2])) return 0;
  char m[3] = {char(q[0] | 0x20), char(q[1] | 0x20), char(q[2] | 0x20)};
  for (int i = 0; i < 12; ++i)
    if (std::memcmp(m, names[i], 3) == 0) return i + 1;
  return 0;
}

// A number, time, date, pair or tuple starting at p (a digit, or a sign and a digit).
const char* ScanNumber(Value* out, const char* start) {
  const char* p = start;
  bool negative = false;
  // The sign is consumed first and kept apart from lead, whose digits are read unsigned.
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  int64_t lead = DigitsValue(p);
  int64_t signedLead = negative ? -lead : lead;
  char c = *p;

  // Examples: "1:30pm" gives 13 hours 30 minutes, "12:15am" gives 0:15; a leading "-" negates both
  // the seconds and the fraction.
  if (c == ':') {  // time
    ++p;
    int64_t m = DigitsValue(p), s = 0;
    int32_t ns = 0;
    if (*p == ':' && IsDigit(p[1])) {
      ++p;
      s = DigitsValue(p);
    }
    if (*p == '.' && IsDigit(p[1])) {
      ++p;
      ns = FractionNanos(p);
    }
    int64_t h = lead;
    if ((p[0] == 'a' || p[0] == 'A' || p[0] == 'p' || p[0] == 'P') && (p[1] == 'm' || p[1] == 'M')) {
      bool pm = (p[0] | 0x20) == 'p';
      if (!pm && h == 12) h = 0;
      if (pm && h <= 11) h += 12;
      p += 2;
    }
    int64_t total = ClockSeconds(h, m, s);
    MakeTime(out, negative ? -total : total, negative ? -ns : ns);
    return p;
  }

  // Day-month-year, as in "5-Jan-2020": the year starts four characters on, past the separator and
  // three letters. Unknown letters give the integer lead with the cursor left at the separator, so
  // the rest scans as a new token.
  if ((c == '-' || c == '/') && IsAlpha(p[1])) {  // day-month-year
    int month = MonthFromLetters(p + 1);
    if (month == 0) {
      MakeInteger(out, signedLead);
      return p;
    }
    const char* q = p + 4;
    int64_t year = 0;
    if (*q == '-' || *q == '/') {
      ++q;
      year = DigitsValue(q);
    }
    FinishDate(out, q, year, month, signedLead);
    return q;
  }

  // Year-month-day, as in "2020-01-05"; without a second "-" and a digit only the leading integer
  // is taken and the cursor stays at the separator.
  if ((c == '-' || c == '/') && IsDigit(p[1])) {  // year-month-day
    const char* q = p + 1;
    int64_t month = DigitsValue(q);
    if (*q == '-' && IsDigit(q[1])) {
      ++q;
      int64_t day = DigitsValue(q);
      FinishDate(out, q, signedLead, month, day);
      return q;
    }
    MakeInteger(out, signedLead);
    return p;
  }

  // An exponent makes the whole text from start, sign included, be read again as a decimal.
  if ((c == 'e' || c == 'E') && (IsDigit(p[1]) || ((p[1] == '+' || p[1] == '-') && IsDigit(p[2])))) {
    const char* end;
    MakeDecimal(out, ParseDecimal(start, &end));
    return end;
  }

  // Pairs take an integer x and a y that may have a fraction, rounded half away from zero:
  // "10x2.5" gives 10x3. When y is not a number the code falls through to an integer and the "x"
  // begins the next token.
  if (c == 'x' || c == 'X') {  // pair
    const char* y = p + 1;
    const char* ys = (*y == '+' || *y == '-') ? y + 1 : y;
    if (IsDigit(*ys) || *ys == '.') {
      const char* end;
      double yd = ParseDecimal(y, &end);
      if (end != y) {
        MakePair(out, signedLead, RoundHalfAway(yd));
        return end;
      }
    }
  }

  // A digit run ending in another "." makes a tuple, so "1.2.3" is a tuple and "1.5" a decimal.
  // Elements are clamped to 0..255 (a negative lead gives 0), and numbers past the tenth element
  // are read but dropped.
  if (c == '.') {
    const char* q = p + 1;
    if (IsDigit(*q)) {
      while (IsDigit(*q)) ++q;
      if (*q == '.') {  // tuple
        uint8_t elems[10];
        int count = 0;
        auto clamp = [](int64_t n) { return uint8_t(n < 0 ? 0 : (n > 255 ? 255 : n)); };
        elems[count++] = clamp(signedLead);
        q = p;
        while (*q == '.') {
          ++q;
          // A "." with no digit after it ends the tuple and is consumed with it.
          if (!IsDigit(*q)) break;
          int64_t n = DigitsValue(q);
          if (count < 10) elems[count++] = clamp(n);
        }
        MakeTupleBytes(out, elems, count);
        return q;
      }
    }
    const char* end;
    MakeDecimal(out, ParseDecimal(start, &end));
    return end;
  }

  // Integers saturate at the 64-bit limits, as strtoll reads them.
  MakeInteger(out, std::strtoll(start, nullptr, 10));
  // The cursor returned is just past the digits, so a letter right after them starts the next
  // token.
  return p;
}

// "$" (or a sign and "$") followed by a number: money in ten-thousandths. Null when no number.
const char* ScanMoney(Value* out, const char* p) {
  // A sign may stand before the "$" and another after it, read by ParseDecimal; "-$1.50" gives
  // -15000. Null sends ScanToken on to its later rules.
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  ++p;  // the "$"
  const char* n = p;
  const char* d = (*n == '+' || *n == '-') ? n + 1 : n;
  if (!IsDigit(*d) && !(*d == '.' && IsDigit(d[1]))) return nullptr;
  const char* end;
  double amount = ParseDecimal(n, &end);
  int64_t count = RoundHalfAway(amount * 10000.0);
  MakeMoney(out, negative ? int64_t(0 - uint64_t(count)) : count);
  return end;
}

// ---- words and paths ----

Value* MakePathSegment(Value* out, std::string_view seg) {
  // A segment of a lone ":" or "'" stays a word. All-digit segments become integers with the sign
  // applied, so "a/-2" has -2 as its second element.
  if (seg.size() > 1 && seg[0] == ':') return MakeWord(out, T_GET_WORD, Intern(seg.substr(1)));
  if (seg.size() > 1 && seg[0] == '\'') return MakeWord(out, T_LIT_WORD, Intern(seg.substr(1)));
  size_t i = (seg[0] == '+' || seg[0] == '-') ? 1 : 0;
  bool allDigits = i < seg.size();
  for (size_t k = i; k < seg.size(); ++k) allDigits = allDigits && IsDigit(seg[k]);
  if (allDigits) {
    const char* p = seg.data() + i;
    int64_t n = DigitsValue(p);
    return MakeInteger(out, seg[0] == '-' ? -n : n);
  }
  return MakeWord(out, T_WORD, Intern(seg));
}

void MakeWordToken(Value* out, std::string_view tok) {
  // A token starting "::" is kept whole as one word.
  if (tok.size() >= 2 && tok[0] == ':' && tok[1] == ':') {
    MakeWord(out, T_WORD, Intern(tok));
    return;
  }
  enum { PLAIN, LIT, GET } prefix = PLAIN;
  std::string_view name = tok;
  if (tok.size() > 1 && tok[0] == '\'') {
    prefix = LIT;
    name.remove_prefix(1);
  } else if (tok.size() > 1 && tok[0] == ':') {
    prefix = GET;
    name.remove_prefix(1);
  }
  bool set = false;
  // A trailing colon makes a set form; a name that is only ":" stays as it is.
  if (name.size() > 1 && name.back() == ':') {
    set = true;
    name.remove_suffix(1);
  }
  // A refinement needs a letter or "_" after the slash and no other mark: "/local" is a
  // refinement, while "/" and "//" fall through to words.
  if (!set && prefix == PLAIN && tok.size() >= 2 && tok[0] == '/' && (IsAlpha(tok[1]) || tok[1] == '_')) {
    MakeWord(out, T_REFINEMENT, Intern(tok.substr(1)));
    return;
  }
  // A slash after the first character makes a path, split on "/" with empty segments dropped, so
  // "a//b" has two elements and "a/b:" is a set-path.
  if (name[0] != '/' && name.find('/') != std::string_view::npos) {
    int type = set ? T_SET_PATH : prefix == GET ? T_GET_PATH : prefix == LIT ? T_LIT_PATH : T_PATH;
    MakeBlockOfType(out, type, 4);
    while (!name.empty()) {
      size_t slash = name.find('/');
      std::string_view seg = name.substr(0, slash);
      if (!seg.empty()) {
        Value v;
        AppendValue(out->series, *MakePathSegment(&v, seg));
      }
      if (slash == std::string_view::npos) break;
      name.remove_prefix(slash + 1);
    }
    return;
  }
  int type = set ? T_SET_WORD : prefix == GET ? T_GET_WORD : prefix == LIT ? T_LIT_WORD : T_WORD;
  MakeWord(out, type, Intern(name));
}

// A word, URL, e-mail, refinement or path token at p. Returns the cursor after it.
const char* ScanWordLike(Value* out, const char* p) {
  const char* end = TokenEnd(p);
  size_t full = size_t(end - p);
  if (full == 0) {  // a delimiter no other rule took (a stray "}")
    MakeNone(out);
    return p + 1;
  }
  std::string_view tok(p, full);
  // A token starting with a letter and shorter than kMaxUrl is a URL when it contains "://", else
  // an e-mail when it contains "@".
  if (IsAlpha(*p) && full < kMaxUrl) {
    if (tok.find("://") != std::string_view::npos) {
      MakeText(out, T_URL, tok);
      return end;
    }
    if (tok.find('@') != std::string_view::npos) {
      MakeText(out, T_EMAIL, tok);
      return end;
    }
  }
  // Longer tokens are cut to kMaxWord and the cursor moves only past the cut, so the rest is
  // scanned as the next token.
  if (tok.size() > kMaxWord) tok = tok.substr(0, kMaxWord);
  MakeWordToken(out, tok);
  return p + tok.size();
}

// ---- strings, chars, binaries, issues, files, tags ----

const char* ScanQuoted(Value* out, const char* p) {
  // Stops at the closing quote or the end of text, so an unclosed string takes the rest of the
  // text. Newlines are kept raw, and a caret at the very end stops the scan.
  MakeStringOfType(out, T_STRING, "", 0);
  Series* s = out->series;
  ++p;
  while (*p && *p != '"') {
    uint8_t b;
    if (!ScanEscape(&p, &b)) break;
    AppendByte(s, b);
  }
  if (*p == '"') ++p;
  return p;
}

// *closed tells whether the matching "}" was found before the end of the text.
const char* ScanBraced(Value* out, const char* p, bool* closed) {
  // Unescaped braces are counted so nested pairs stay in the text: "{a{b}c}" gives "a{b}c". Braces
  // written as escapes do not change the depth.
  MakeStringOfType(out, T_STRING, "", 0);
  Series* s = out->series;
  ++p;
  int depth = 1;
  *closed = false;
  while (*p) {
    if (*p == '^') {
      uint8_t b;
      if (!ScanEscape(&p, &b)) break;
      AppendByte(s, b);
      continue;
    }
    if (*p == '{') {
      ++depth;
    } else if (*p == '}' && --depth == 0) {
      ++p;
      *closed = true;
      break;
    }
    AppendByte(s, uint8_t(*p++));
  }
  return p;
}

const char* ScanChar(Value* out, const char* p) {
  // An empty "#""" gives char 0, and a missing closing quote is tolerated.
  p += 2;  // #"
  uint8_t b = 0;
  if (*p == '"') {
    ++p;
  } else if (*p) {
    if (!ScanEscape(&p, &b)) b = 0;
    if (*p == '"') ++p;
  }
  MakeChar(out, b);
  return p;
}

const char* ScanHexBinary(Value* out, const char* p) {
  MakeBinary(out, "", 0);
  Series* s = out->series;
  p += 2;  // #{
  // Characters that are not hex digits, spaces and newlines included, are skipped. A hex digit not
  // followed by another makes a byte of its own: "#{A}" gives byte 10.
  while (*p && *p != '}') {
    int hi = HexDigitValue(uint8_t(*p));
    if (hi < 0) {
      ++p;
      continue;
    }
    int lo = HexDigitValue(uint8_t(p[1]));
    if (lo >= 0) {
      AppendByte(s, uint8_t(hi * 16 + lo));
      p += 2;
    } else {
      AppendByte(s, uint8_t(hi));
      ++p;
    }
  }
  if (*p == '}') ++p;
  return p;
}

const char* ScanBase64Binary(Value* out, const char* p) {
  MakeBinary(out, "", 0);
  Series* s = out->series;
  p += 4;  // 64#{ or 64#"
  Base64Decoder dec;
  while (*p && *p != '}' && *p != '"') dec.Feed(uint8_t(*p++), s);
  // Whatever ended the digits, "}" or a quote, is consumed; the closer does not have to match the
  // opener.
  if (*p) ++p;
  return p;
}

const char* ScanConstruct(Value* out, const char* p) {
  p += 2;  // #[
  const char* start = p;
  while (*p && *p != ']' && size_t(p - start) < kMaxConstruct) ++p;
  std::string_view text(start, size_t(p - start));
  if (*p == ']') ++p;
  if (text == "none") {
    MakeNone(out);
  } else if (text == "true" || text == "false") {
    MakeLogic(out, text == "true");
  } else if (text == "unset") {
    MakeUnset(out);
  } else {
    // Any other text becomes an issue of that text.
    MakeText(out, T_ISSUE, text);
  }
  return p;
}

const char* ScanIssue(Value* out, const char* p) {
  ++p;  // #
  const char* end = TokenEnd(p);
  // Tokens past 60 characters are cut there and the rest is scanned next.
  if (size_t(end - p) > kMaxIssue) end = p + kMaxIssue;
  std::string_view text(p, size_t(end - p));
  // Exactly six hex digits make a four-element tuple with 255 last: "#FF8000" gives 255.128.0.255.
  if (text.size() == 6) {
    bool hex = true;
    for (char c : text) hex = hex && HexDigitValue(uint8_t(c)) >= 0;
    if (hex) {
      auto pairAt = [&](int i) { return HexDigitValue(uint8_t(text[i])) * 16 + HexDigitValue(uint8_t(text[i + 1])); };
      MakeTuple(out, pairAt(0), pairAt(2), pairAt(4), 255);
      return end;
    }
  }
  MakeText(out, T_ISSUE, text);
  return end;
}

const char* ScanFile(Value* out, const char* p) {
  ++p;  // %
  const char* end = TokenEnd(p);
  if (size_t(end - p) > kMaxWord) end = p + kMaxWord;
  MakeText(out, T_FILE, std::string_view(p, size_t(end - p)));
  return end;
}

// A tag runs to the next ">" anywhere later; null when there is none.
const char* ScanTag(Value* out, const char* p) {
  // The ">" may be anywhere further on, across spaces and lines.
  const char* close = std::strchr(p + 1, '>');
  if (!close) return nullptr;
  MakeText(out, T_TAG, std::string_view(p + 1, size_t(close - p - 1)));
  return close + 1;
}

// Closer is a ")" or "]"; OpenString a braced string that ran to the end of the text.
enum class Scanned { Value, OpenString, End, Closer, OpenBlock, OpenParen };

// One token. Blocks and parens are only opened here; ScanValue fills them.
Scanned ScanToken(Value* out, const char*& p) {
  // White space and comments are skipped first, so each rule below sees the token's first
  // character.
  SkipSpace(&p);
  unsigned char c = uint8_t(*p);
  switch (c) {
    case 0:
      return Scanned::End;
    // Both closers count alike: ScanValue does not check that a "]" closes a "[" rather than a
    // "(".
    case ')':
    case ']':
      ++p;
      return Scanned::Closer;
    case '"':
      p = ScanQuoted(out, p);
      return Scanned::Value;
    case '{': {
      bool closed;
      p = ScanBraced(out, p, &closed);
      return closed ? Scanned::Value : Scanned::OpenString;
    }
    case '[':
      ++p;
      return Scanned::OpenBlock;
    case '(':
      ++p;
      return Scanned::OpenParen;
    case '#':
      if (p[1] == '"') p = ScanChar(out, p);
      else if (p[1] == '{') p = ScanHexBinary(out, p);
      else if (p[1] == '[') p = ScanConstruct(out, p);
      else p = ScanIssue(out, p);
      return Scanned::Value;
    case '%':
      p = ScanFile(out, p);
      return Scanned::Value;
    default:
      break;
  }
  // Tested before numbers so "64#{" is not read as the integer 64.
  if (c == '6' && p[1] == '4' && p[2] == '#' && (p[3] == '{' || p[3] == '"')) {
    p = ScanBase64Binary(out, p);
    return Scanned::Value;
  }
  // A "<" followed by space, "=", ">" or the end, or with no ">" later, is scanned as a word
  // instead.
  if (c == '<' && p[1] && !IsSpace(p[1]) && p[1] != '=' && p[1] != '>') {
    if (const char* after = ScanTag(out, p)) {
      p = after;
      return Scanned::Value;
    }
  }
  // When ScanMoney finds no number the token falls through to the word rules.
  if (c == '$' || ((c == '+' || c == '-') && p[1] == '$')) {
    if (const char* after = ScanMoney(out, p)) {
      p = after;
      return Scanned::Value;
    }
  }
  if (IsDigit(c) || ((c == '+' || c == '-') && IsDigit(p[1]))) {
    p = ScanNumber(out, p);
    return Scanned::Value;
  }
  if (c == '.' && IsDigit(p[1])) {
    const char* end;
    MakeDecimal(out, ParseDecimal(p, &end));
    p = end;
    return Scanned::Value;
  }
  // Everything else, a stray "}" included, goes to the word scanner.
  p = ScanWordLike(out, p);
  return Scanned::Value;
}

}  // namespace

double ParseDecimal(const char* text, const char** end) {
  // Reading through a C locale created once keeps "." the decimal point whatever locale the
  // process runs under.
  static locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
  char* e;
  double d = strtod_l(text, &e, cLocale);
  *end = e;
  return d;
}

// Alternates white space and ";" comments, each comment running to its newline, until neither
// comes next.
void SkipSpace(const char** cursor) {
  const char* p = *cursor;
  for (;;) {
    while (IsSpace(*p)) ++p;
    if (*p != ';') break;
    while (*p && *p != '\n') ++p;
  }
  *cursor = p;
}

// Returns false only for a caret at the end of text, leaving the cursor on the terminating NUL; a
// byte that is not a caret stands for itself.
bool ScanEscape(const char** cursor, uint8_t* out) {
  const char* p = *cursor;
  if (*p != '^') {
    *out = uint8_t(*p);
    *cursor = p + 1;
    return true;
  }
  ++p;
  unsigned char c = uint8_t(*p);
  if (c == 0) {
    *cursor = p;
    return false;
  }
  // A parenthesised escape holds up to 14 characters: all hex digits give the low byte of their
  // value ("^(41)" is 65, "^()" is 0), otherwise a name matched without case ("^(tab)" is 9).
  if (c == '(') {
    const char* q = p + 1;
    size_t n = 0;
    while (n <= kMaxEscapeName && q[n] && q[n] != ')') ++n;
    if (q[n] == ')' && n <= kMaxEscapeName) {
      std::string_view body(q, n);
      bool hex = true;
      uint64_t value = 0;
      for (char h : body) {
        int d = HexDigitValue(uint8_t(h));
        hex = hex && d >= 0;
        value = value * 16 + uint64_t(d < 0 ? 0 : d);
      }
      int code = -1;
      if (hex) {
        code = int(value & 0xFF);
      } else {
        static const struct {
          const char* name;
          int code;
        } names[] = {{"null", 0}, {"back", 8}, {"tab", 9},   {"line", 10}, {"page", 12},
                     {"esc", 27}, {"del", 127}, {"space", 32}, {"cr", 13}};
        for (const auto& nm : names)
          if (body.size() == std::strlen(nm.name) && strncasecmp(body.data(), nm.name, body.size()) == 0)
            code = nm.code;
      }
      if (code >= 0) {
        *out = uint8_t(code);
        *cursor = q + n + 1;
        return true;
      }
    }
    *out = '(';
    *cursor = q;
    return true;
  }
  switch (c) {
    case '"': *out = '"'; break;
    case '-': *out = 9; break;
    case '/': *out = 10; break;
    case '^': *out = '^'; break;
    case '{': *out = '{'; break;
    case '}': *out = '}'; break;
    case '~': *out = 127; break;
    default:
      // Characters 64 to 95 and lower-case letters become control codes: "^A" and "^a" give 1,
      // "^@" gives 0 and "^[" gives 27, the forms AppendEscaped writes. Anything else stands for
      // itself.
      if (c >= 64 && c <= 95) *out = uint8_t(c - 64);
      else if (c >= 'a' && c <= 'z') *out = uint8_t(c - 96);
      else *out = c;
  }
  *cursor = p + 1;
  return true;
}

bool ScanValue(Value* out, const char** cursor, LineRecorder* lines) {
  const char* p = *cursor;
  // Blocks being filled live on a heap stack, so deep nesting costs no machine stack.
  GcVector<Value> open;  // blocks and parens being filled, innermost last
  std::vector<size_t> marks;      // with lines: where each open block's entries start in lines->lines
  for (;;) {
    Value v;
    int32_t line = 0;
    if (lines) {
      SkipSpace(&p);
      // The line is taken after skipping space, so it is the line of the token itself; every value
      // and opener pushes one entry, while closers and the end push none.
      line = lines->LineAt(p);
    }
    Scanned r = ScanToken(&v, p);
    bool end = r == Scanned::End || r == Scanned::Closer;
    if (lines && !end) lines->lines.push_back(line);
    if (r == Scanned::OpenBlock || r == Scanned::OpenParen) {
      MakeBlockOfType(&v, r == Scanned::OpenBlock ? T_BLOCK : T_PAREN);
      open.push_back(v);
      // The mark is where this block's own entries begin, just after its opener's entry; Attach
      // hands those entries to the block when it closes.
      if (lines) marks.push_back(lines->lines.size());
      continue;
    }
    // At the end of text a still-open block is closed as if its closer were there; a closer or end
    // with nothing open returns false with the cursor past it.
    if (end) {
      if (open.empty()) {
        *cursor = p;
        return false;
      }
      v = open.back();
      open.pop_back();
      if (lines) {
        lines->Attach(v.series, marks.back());
        marks.pop_back();
      }
    }
    // A finished value goes into the innermost open block, or is returned when none is open.
    if (open.empty()) {
      *out = v;
      *cursor = p;
      return true;
    }
    AppendValue(open.back().series, v);
  }
}

// Returns true for a braced string still open at the end or for more openers than closers; a stray
// closer gives false, and an unclosed quoted string counts as finished.
bool TextLeavesOpen(const char* text) {
  const char* p = text;
  int depth = 0;  // blocks and parens open
  for (;;) {
    Value v;
    switch (ScanToken(&v, p)) {
      case Scanned::OpenString: return true;
      case Scanned::End: return depth > 0;
      case Scanned::Closer:
        if (depth == 0) return false;  // a stray closer ends the text
        --depth;
        break;
      case Scanned::OpenBlock:
      case Scanned::OpenParen: ++depth; break;
      case Scanned::Value: break;
    }
  }
}
