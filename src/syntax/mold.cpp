// The writer behind mold and form: appends the text of each datatype to a growing text series.
#include "syntax/mold.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "core/calendar.h"
#include "core/context.h"
#include "core/errors.h"
#include "core/gc.h"
#include "core/series.h"
#include "core/stack.h"
#include "eval/function.h"
#include "graphics/image.h"
#include "natives/library.h"
#include "syntax/base_encoding.h"

// The fields every port carries, in the order ports are molded.
const char* const kPortFields[kPortFieldCount] = {
    "scheme",      "host",      "port-id",       "user",           "pass",
    "target",      "path",      "proxy",         "access",         "allow",
    "buffer-size", "limit",     "handler",       "status",         "size",
    "date",        "url",       "sub-port",      "locals",         "state",
    "timeout",     "local-ip",  "local-service", "remote-service", "last-remote-service",
    "direction",   "key",       "strength",      "algorithm",      "block-chaining",
    "init-vector", "padding",   "async-modes",   "remote-ip",      "local-port",
    "remote-port", "backlog",   "device",        "speed",          "data-bits",
    "parity",      "stop-bits", "rts-cts",       "user-data",      "awake"};

namespace {

// Nesting of the write in progress and the containers being written (cycles are cut). The first
// few open containers are scanned; deeper ones are also kept in a hash set, so the cycle check
// stays cheap however deep the nesting (a million nested blocks would otherwise take hours).
constexpr size_t kScannedOpen = 32;
// depth is the number of containers being written and sets object indentation; open lists them,
// innermost last, for IsOpen.
struct MoldState {
  int depth = 0;
  GcVector<const void*> open;
  std::unordered_multiset<const void*> deepOpen;  // open[kScannedOpen...], also held by `open`
};
MoldState& State() {
  static MoldState state;  // static storage is a collector root
  return state;
}

struct DepthGuard {
  // CheckStack runs before each level is entered, since WriteValue recurses once per nesting
  // level. Entries past the first 32 also go into the hash multiset; it is a multiset, so erasing
  // one copy leaves any other copy.
  explicit DepthGuard(const void* container) {
    CheckStack();
    MoldState& s = State();
    ++s.depth;
    s.open.push_back(container);
    if (s.open.size() > kScannedOpen) s.deepOpen.insert(container);
  }
  ~DepthGuard() {
    MoldState& s = State();
    --s.depth;
    // The size is tested before popping, so it matches the test made when this entry was pushed;
    // find locates one copy of the innermost container to erase.
    if (s.open.size() > kScannedOpen) s.deepOpen.erase(s.deepOpen.find(s.open.back()));
    s.open.pop_back();
    // After a deep write the list's storage would keep what it held alive: let it go.
    if (s.open.empty() && s.open.capacity() > 1024) GcVector<const void*>().swap(s.open);
  }
};

bool IsOpen(const void* container) {
  const MoldState& s = State();
  // The first min(size, 32) entries are compared one by one; deeper entries are only looked up in
  // the hash set, which holds exactly those.
  size_t scanned = s.open.size() < kScannedOpen ? s.open.size() : kScannedOpen;
  for (size_t i = 0; i < scanned; ++i)
    if (s.open[i] == container) return true;
  return s.open.size() > kScannedOpen && s.deepOpen.count(container) > 0;
}

void Append(Series* out, const char* text) { AppendText(out, text); }

template <typename... Args>
void Appendf(Series* out, const char* fmt, Args... args) {
  // Output longer than 63 characters is cut to what fits in the buffer, and a formatting error
  // appends nothing.
  char buf[64];
  int n = std::snprintf(buf, sizeof buf, fmt, args...);
  AppendBytes(out, buf, size_t(n < 0 ? 0 : (n >= int(sizeof buf) ? int(sizeof buf) - 1 : n)));
}

// Up to nine fraction digits without trailing zeros.
void AppendFraction(Series* out, int64_t nanos) {
  // Trailing zeros are trimmed but one digit always stays: 500000000 writes "5", 120000 writes
  // "00012", 0 writes "0".
  char buf[16];
  std::snprintf(buf, sizeof buf, "%09" PRId64, nanos);
  int n = 9;
  while (n > 1 && buf[n - 1] == '0') --n;
  AppendBytes(out, buf, size_t(n));
}

void WriteDecimal(Series* out, double d) {
  char buf[40];
  // Fifteen significant digits; ".0" is added when the text has no point, exponent or nan/inf
  // letters, so 3.0 writes "3.0" while 1e20 writes "1e+20".
  std::snprintf(buf, sizeof buf, "%.15g", d);
  AppendText(out, buf);
  if (!std::strpbrk(buf, ".eni")) Append(out, ".0");
}

void WriteTuple(Series* out, const Value& v) {
  // A tuple of length 0 writes three elements; more than ten are capped at ten, the most the
  // scanner fills.
  int count = v.len == 0 ? 3 : (v.len > 10 ? 10 : v.len);
  for (int i = 0; i < count; ++i) {
    if (i) AppendByte(out, '.');
    Appendf(out, "%d", v.tuple[i]);
  }
}

void WriteMoney(Series* out, int64_t amount) {
  // The magnitude is taken through unsigned arithmetic so INT64_MIN has one. Amounts are in
  // ten-thousandths and the last two digits are cut, not rounded: -12399 writes "-$1.23".
  uint64_t mag = amount < 0 ? 0 - uint64_t(amount) : uint64_t(amount);
  Appendf(out, "%s$%" PRIu64 ".%02" PRIu64, amount < 0 ? "-" : "", mag / 10000, (mag % 10000) / 100);
}

void WriteTime(Series* out, int64_t secs, int32_t nanos) {
  // Arithmetic may leave the two parts unnormalised; write the length they add up to.
  __int128 total = __int128(secs) * 1000000000 + nanos;
  if (total < 0) {
    AppendByte(out, '-');
    total = -total;
  }
  if (total == 0) {
    Append(out, "0:00");
    return;
  }
  // Example: secs 1 and nanos -500000000 add up to 500000000 ns and write "0:00:00.5"; 3600
  // seconds writes "1:00", as seconds are shown only when they or a fraction are nonzero.
  uint64_t s = uint64_t(total / 1000000000), ns = uint64_t(total % 1000000000);
  uint64_t h = s / 3600, m = (s % 3600) / 60, sec = s % 60;
  if (sec || ns) Appendf(out, "%" PRIu64 ":%02" PRIu64 ":%02" PRIu64, h, m, sec);
  else Appendf(out, "%" PRIu64 ":%02" PRIu64, h, m);
  if (ns) {
    AppendByte(out, '.');
    AppendFraction(out, int64_t(ns));
  }
}

void WriteDate(Series* out, const Value& v) {
  // Day first, month name from kMonthNames, year padded to four digits.
  CivilDate c = CivilFromDays(v.date.day);
  Appendf(out, "%d-%s-%04" PRId64, c.day, kMonthNames[c.month - 1], c.year);
  if (!(v.flags & VF_HAS_TIME)) return;
  int64_t s = v.date.secs;
  int64_t h = s / 3600, m = (s % 3600) / 60, sec = s % 60;
  // A fraction forces seconds to be shown; whole minutes drop them, so 10:30:00 writes "/10:30".
  if (v.date.nanos > 0) {
    Appendf(out, "/%" PRId64 ":%02" PRId64 ":%02" PRId64 ".", h, m, sec);
    AppendFraction(out, v.date.nanos);
  } else if (sec == 0) {
    Appendf(out, "/%" PRId64 ":%02" PRId64, h, m);
  } else {
    Appendf(out, "/%" PRId64 ":%02" PRId64 ":%02" PRId64, h, m, sec);
  }
  if (v.date.zone != 0) {
    // The zone is in minutes: -330 writes "-5:30"; a zero zone writes nothing.
    int64_t z = v.date.zone < 0 ? -int64_t(v.date.zone) : v.date.zone;
    Appendf(out, "%s%" PRId64 ":%02" PRId64, v.date.zone < 0 ? "-" : "+", z / 60, z % 60);
  }
}

void WriteMoldedString(Series* out, const Value& v) {
  const char* text = TextAt(v);
  size_t n = size_t(RemainingLength(v));
  // One pass counts what decides the form: a string of at most 50 bytes with no double quote and
  // fewer than three newlines is written quoted with escapes, any other in braces.
  int quotes = 0, newlines = 0, opens = 0, closes = 0, depth = 0;
  bool unordered = false;  // a "}" before its "{" would end the braces early
  for (size_t i = 0; i < n; ++i) {
    char c = text[i];
    if (c == '"') ++quotes;
    else if (c == '\n') ++newlines;
    else if (c == '{') ++opens, ++depth;
    else if (c == '}') ++closes, unordered = unordered || --depth < 0;
  }
  if (n <= 50 && quotes == 0 && newlines < 3) {
    AppendByte(out, '"');
    AppendEscaped(out, text, n);
    AppendByte(out, '"');
    return;
  }
  // Braces are escaped only when they would not pair up: "a{b}c" stays as is, while "}{" has equal
  // counts but its depth drops below zero first, so both get a caret. Newlines and quotes are
  // written raw in this form.
  bool escapeBraces = opens != closes || unordered;
  AppendByte(out, '{');
  for (size_t i = 0; i < n; ++i) {
    char c = text[i];
    if (c == '^') Append(out, "^^");
    else if (c == 0) Append(out, "^@");  // a raw zero would end the text when read back
    else if ((c == '{' || c == '}') && escapeBraces) AppendByte(out, '^'), AppendByte(out, uint8_t(c));
    else AppendByte(out, uint8_t(c));
  }
  AppendByte(out, '}');
}

// system/options/binary-base when it is the integer 2 or 64; 16 when it is anything else or any
// step of the path is missing.
int BinaryBase() {
  // The three symbols are interned once, on the first call.
  static const Sym kSystem = Intern("system"), kOptions = Intern("options"), kBase = Intern("binary-base");
  if (!g_global) return 16;
  const Value* system = ContextFind(g_global, kSystem);
  if (!system || system->type != T_OBJECT || !system->object) return 16;
  const Value* options = ContextFind(system->object, kOptions);
  if (!options || options->type != T_OBJECT || !options->object) return 16;
  const Value* base = ContextFind(options->object, kBase);
  if (!base || base->type != T_INTEGER) return 16;
  return base->integer == 2 || base->integer == 64 ? int(base->integer) : 16;
}

void WriteBinary(Series* out, const Value& v) {
  const uint8_t* bytes = v.series->bytes + ClampedIndex(v);
  size_t n = size_t(RemainingLength(v));
  int base = BinaryBase();
  // Base 2 and 64 go through the shared encoder into a scratch text; its size guess of 8 or 2
  // characters a byte plus 4 covers base 2 exactly and exceeds the 4/3 ratio of base 64.
  if (base == 2 || base == 64) {
    Series* enc = NewSeries(SK_TEXT, int64_t(n) * (base == 2 ? 8 : 2) + 4);
    EncodeBase(bytes, n, base, enc);
    // Base 64 text over 64 characters goes on lines of 64 inside "64#{": 48 bytes make 64
    // characters and stay on one line, 49 bytes make 68 and take two.
    if (base == 64 && enc->length > 64) {
      Append(out, "64#{\n");
      for (int32_t i = 0; i < enc->length; i += 64) {
        int32_t chunk = enc->length - i < 64 ? enc->length - i : 64;
        AppendBytes(out, enc->text + i, size_t(chunk));
        AppendByte(out, '\n');
      }
    } else {
      Appendf(out, "%d#{", base);
      AppendBytes(out, enc->text, size_t(enc->length));
    }
    AppendByte(out, '}');
    return;
  }
  static const char hex[] = "0123456789ABCDEF";
  Append(out, "#{");
  // From 32 bytes up the digits go on their own lines of 32 bytes; the i + 1 < n test avoids a
  // blank line when n is a multiple of 32, since a newline always follows the last byte.
  bool lines = n >= 32;
  if (lines) AppendByte(out, '\n');
  for (size_t i = 0; i < n; ++i) {
    AppendByte(out, uint8_t(hex[bytes[i] >> 4]));
    AppendByte(out, uint8_t(hex[bytes[i] & 15]));
    if (lines && (i + 1) % 32 == 0 && i + 1 < n) AppendByte(out, '\n');
  }
  if (lines) AppendByte(out, '\n');
  AppendByte(out, '}');
}

void WriteBitset(Series* out, const Value& v) {
  static const char hex[] = "0123456789ABCDEF";
  // The whole byte series is written from its start, whatever the value's index, with a newline
  // after every 32 bytes.
  Append(out, "make bitset! #{\n");
  const Series* s = v.series;
  for (int32_t i = 0; i < s->length; ++i) {
    AppendByte(out, uint8_t(hex[s->bytes[i] >> 4]));
    AppendByte(out, uint8_t(hex[s->bytes[i] & 15]));
    if ((i + 1) % 32 == 0) AppendByte(out, '\n');
  }
  AppendByte(out, '}');
}

void WriteBlock(Series* out, const Value& v, bool mold) {
  bool paren = v.type == T_PAREN;
  const Series* s = v.series;
  // Checked before the guard, so a block met inside itself writes "[...]" or "(...)" instead of
  // recursing.
  if (IsOpen(s)) {  // a block that contains itself
    Append(out, paren ? "(...)" : "[...]");
    return;
  }
  // Forming drops the brackets of a block but keeps a paren's, so forming [a (b)] gives "a (b)".
  if (mold || paren) AppendByte(out, paren ? '(' : '[');
  int32_t n = RemainingLength(v);
  {
    DepthGuard guard(s);
    const Value* cells = CellsAt(v);
    for (int32_t i = 0; i < n; ++i) {
      if (i) AppendByte(out, ' ');
      WriteValue(out, cells[i], mold);
    }
  }
  // A flagged, non-empty block gets a newline before its closer, and only when molding.
  if (mold && n > 0 && (s->flags & SF_TAIL_NEWLINE)) AppendByte(out, '\n');
  if (mold || paren) AppendByte(out, paren ? ')' : ']');
}

void WritePath(Series* out, const Value& v) {
  if (v.type == T_GET_PATH) AppendByte(out, ':');
  if (v.type == T_LIT_PATH) AppendByte(out, '\'');
  int32_t n = RemainingLength(v);
  const Value* cells = CellsAt(v);
  // Each element is written as an integer or a bare word name (no prefix mark of its own); any
  // other element writes "?".
  for (int32_t i = 0; i < n; ++i) {
    if (i) AppendByte(out, '/');
    const Value& e = cells[i];
    if (e.type == T_INTEGER) Appendf(out, "%" PRId64, e.integer);
    else if (IsAnyWord(e.type)) Append(out, SymName(e.sym));
    else AppendByte(out, '?');
  }
  if (v.type == T_SET_PATH) AppendByte(out, ':');
}

void NewLineIndent(Series* out, int depth) {
  AppendByte(out, '\n');
  for (int i = 0; i < depth; ++i) Append(out, "    ");
}

// A field value: a word molds as a lit-word so the object text reads back as the same value.
void WriteFieldValue(Series* out, const Value& v, bool mold) {
  // Only plain words are converted; set-, get- and lit-words keep their own form.
  if (v.type == T_WORD && mold) {
    Value lit = v;
    lit.type = T_LIT_WORD;
    WriteValue(out, lit, true);
  } else {
    WriteValue(out, v, mold);
  }
}

// Objects write their fields one per line, indented four spaces per nesting level, without self;
// an object met again inside itself is cut short. Ports write their fixed list of fields.
void WriteObject(Series* out, const Value& v, bool mold) {
  // Ports are objects whose __port field is logic true; they write all kPortFieldCount fields in
  // table order, a missing field as none.
  static const Sym self = Intern("self"), portMark = Intern("__port");
  Context* ctx = v.object;
  if (IsOpen(ctx)) {
    Append(out, "make object! [...]");
    return;
  }
  const Value* portFlag = ContextFind(ctx, portMark);
  if (portFlag && portFlag->type == T_LOGIC && portFlag->integer) {
    // Field values are always molded; only a word differs: a lit-word when molding.
    int depth = State().depth;
    if (mold) Append(out, "make port! [");
    {
      DepthGuard guard(ctx);
      struct Unraise {  // forming does not raise the depth
        bool on;
        explicit Unraise(bool o) : on(o) { State().depth -= on; }
        ~Unraise() { State().depth += on; }
      } unraise(!mold);
      // Molding indents fields one level deeper than the port; forming, with the raise undone,
      // indents them at the port's own level and starts the first field on the current line.
      int indent = State().depth;
      for (int i = 0; i < kPortFieldCount; ++i) {
        if (mold || i > 0) NewLineIndent(out, indent);
        Append(out, kPortFields[i]);
        Append(out, ": ");
        const Value* field = ContextFind(ctx, Intern(kPortFields[i]));
        Value none;
        if (!field) field = MakeNone(&none);
        // When forming, a word field is molded as a plain word; when molding, WriteFieldValue
        // turns it into a lit-word. Every other field is molded either way.
        if (field->type == T_WORD && !mold)
          WriteValue(out, *field, true);
        else
          WriteFieldValue(out, *field, true);
      }
    }
    if (mold) {
      NewLineIndent(out, depth);
      AppendByte(out, ']');
    } else {
      // A formed port ends with a newline and no bracket.
      AppendByte(out, '\n');
    }
    return;
  }
  // Plain objects always write "make object! [", even when formed; only the field values follow
  // the mold flag.
  Append(out, "make object! [");
  int depth;
  {
    DepthGuard guard(ctx);
    // After the guard depth counts this object, so a top-level object indents its fields four
    // spaces and its "]" sits at depth - 1, column zero.
    depth = State().depth;
    for (int32_t i = 0; i < ctx->count; ++i) {
      if (ctx->names[i] == self) continue;  // exactly "self": other spellings are fields
      NewLineIndent(out, depth);
      Append(out, SymName(ctx->names[i]));
      Append(out, ": ");
      WriteFieldValue(out, ctx->values[i], mold);
    }
  }
  NewLineIndent(out, depth - 1);
  AppendByte(out, ']');
}

void WriteErrorArg(Series* out, const ErrorRecord* r, int i) {
  const char* text = r->args[i];
  // A missing text or none kind writes none; words get a quote mark, type lists get brackets, and
  // every other kind is written as a molded string.
  if (!text || r->kinds[i] == EARG_NONE) {
    Append(out, "none");
  } else if (r->kinds[i] == EARG_WORD || r->kinds[i] == EARG_LIT_WORD) {
    AppendByte(out, '\'');
    Append(out, text);
  } else if (r->kinds[i] == EARG_TYPES) {
    AppendByte(out, '[');
    Append(out, text);
    AppendByte(out, ']');
  } else {
    Value s;
    MakeString(&s, text);
    WriteMoldedString(out, s);
  }
}

void WriteError(Series* out, const Value& v) {
  const ErrorRecord* r = v.error;
  // A null record or code 0 writes an empty error.
  if (!r || r->code == 0) {
    Append(out, "make error! \"\"");
    return;
  }
  // A missing type or id falls back to user or error; all three args are always written.
  Appendf(out, "make error! [code: %d type: '", r->code);
  Append(out, r->type ? r->type : "user");
  Append(out, " id: '");
  Append(out, r->id ? r->id : "error");
  for (int i = 0; i < 3; ++i) {
    Appendf(out, " arg%d: ", i + 1);
    WriteErrorArg(out, r, i);
  }
  AppendByte(out, ']');
}

void WriteEscapedSeries(Series* out, const Value& v, bool mold) {
  // Molding escapes control bytes and carets; forming copies the bytes as they are.
  if (mold) AppendEscaped(out, TextAt(v), size_t(RemainingLength(v)));
  else AppendBytes(out, TextAt(v), size_t(RemainingLength(v)));
}

}  // namespace

// Caret, newline, tab and DEL get named escapes; other bytes below 32 become a caret and the byte
// plus 64 (1 writes "^A", 27 writes "^["), and bytes from 128 up pass through unchanged.
void AppendEscaped(Series* out, const char* text, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    uint8_t c = uint8_t(text[i]);
    if (c == '^') Append(out, "^^");
    else if (c == '\n') Append(out, "^/");
    else if (c == '\t') Append(out, "^-");
    else if (c == 127) Append(out, "^~");
    else if (c < 32) AppendByte(out, '^'), AppendByte(out, uint8_t(c + 64));
    else AppendByte(out, c);
  }
}

void WriteValue(Series* out, const Value& v, bool mold) {
  switch (v.type) {
    case T_NONE: Append(out, "none"); break;
    case T_UNSET: Append(out, "unset"); break;
    case T_LOGIC: Append(out, v.integer ? "true" : "false"); break;
    case T_INTEGER: Appendf(out, "%" PRId64, v.integer); break;
    case T_DECIMAL: WriteDecimal(out, v.decimal); break;
    case T_CHAR: {
      // Only the low byte of a char is written; a molded double quote needs its own escape because
      // AppendEscaped leaves it alone.
      char c = char(v.integer & 0xFF);
      if (!mold) {
        AppendByte(out, uint8_t(c));
      } else {
        Append(out, "#\"");
        if (c == '"') Append(out, "^\"");
        else AppendEscaped(out, &c, 1);
        AppendByte(out, '"');
      }
      break;
    }
    case T_TUPLE: WriteTuple(out, v); break;
    case T_PAIR: Appendf(out, "%" PRId64 "x%" PRId64, v.pair.x, v.pair.y); break;
    case T_STRING:
      if (mold) WriteMoldedString(out, v);
      else AppendBytes(out, TextAt(v), size_t(RemainingLength(v)));
      break;
    case T_BINARY: WriteBinary(out, v); break;
    case T_BLOCK:
    case T_PAREN: WriteBlock(out, v, mold); break;
    // A plain word writes its name in both modes.
    case T_WORD: Append(out, SymName(v.sym)); break;
    case T_SET_WORD:
      Append(out, SymName(v.sym));
      if (mold) AppendByte(out, ':');
      break;
    case T_GET_WORD:
      if (mold) AppendByte(out, ':');
      Append(out, SymName(v.sym));
      break;
    case T_LIT_WORD:
      if (mold) AppendByte(out, '\'');
      Append(out, SymName(v.sym));
      break;
    case T_REFINEMENT:
      if (mold) AppendByte(out, '/');
      Append(out, SymName(v.sym));
      break;
    case T_PATH:
    case T_SET_PATH:
    case T_GET_PATH:
    case T_LIT_PATH: WritePath(out, v); break;
    case T_FILE:
      if (mold) AppendByte(out, '%');
      WriteEscapedSeries(out, v, mold);
      break;
    case T_URL:
    case T_EMAIL: WriteEscapedSeries(out, v, mold); break;
    case T_ISSUE:
      if (mold) AppendByte(out, '#');
      WriteEscapedSeries(out, v, mold);
      break;
    // Tags keep their angle brackets even when formed.
    case T_TAG:
      AppendByte(out, '<');
      WriteEscapedSeries(out, v, mold);
      AppendByte(out, '>');
      break;
    case T_OBJECT: WriteObject(out, v, mold); break;
    case T_FUNCTION:
      // Functions always write "func" with spec and body molded, whatever the mode; a null
      // function writes "?function".
      if (!v.func) {
        Append(out, "?function");
        break;
      }
      Append(out, "func ");
      WriteValue(out, v.func->spec, true);
      WriteValue(out, v.func->body, true);
      break;
    case T_NATIVE: Append(out, "?native"); break;
    case T_ERROR: WriteError(out, v); break;
    case T_DATATYPE: {
      // Forming drops the last character of the datatype name; molding and an empty name keep it
      // whole.
      const char* name = DatatypeName(int(v.integer));
      size_t n = std::strlen(name);
      AppendBytes(out, name, mold || n == 0 ? n : n - 1);
      break;
    }
    case T_TIME: WriteTime(out, v.time.secs, v.time.nanos); break;
    case T_DATE: WriteDate(out, v); break;
    case T_MONEY: WriteMoney(out, v.integer); break;
    case T_IMAGE: WriteImage(out, v); break;
    case T_BITSET: WriteBitset(out, v); break;
    case T_LIBRARY: Append(out, "library"); break;
    case T_ROUTINE: Append(out, "routine"); break;
    case T_STRUCT: WriteStruct(out, v); break;
    default: AppendByte(out, '?'); break;
  }
}

Value* Mold(Value* out, const Value& v) {
  // Each call writes into a fresh text series of 32 bytes' capacity that becomes the new string.
  Series* s = NewSeries(SK_TEXT, 32);
  WriteValue(s, v, true);
  return MakeSeriesValue(out, T_STRING, s);
}

Value* Form(Value* out, const Value& v) {
  Series* s = NewSeries(SK_TEXT, 32);
  WriteValue(s, v, false);
  return MakeSeriesValue(out, T_STRING, s);
}

std::string MoldText(const Value& v, bool mold) {
  Value s;
  mold ? Mold(&s, v) : Form(&s, v);
  // The copy uses the series length, so zero bytes inside the text are kept.
  return std::string(s.series->text, size_t(s.series->length));
}
