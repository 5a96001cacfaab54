// Conversion: the `to` native, the to- family that calls it with a fixed target, and to-hex.
// Scalars convert by their payload; most other targets go through the formed text of the value.
// A conversion that hands back its argument (to string! of a string, to block! of a block ...)
// shares the argument's series; every other series result is new.
#include "natives/conversion.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/calendar.h"
#include "core/context.h"
#include "core/errors.h"
#include "core/series.h"
#include "eval/natives.h"
#include "eval/object.h"
#include "graphics/face_image.h"
#include "graphics/image.h"
#include "natives/bitsets.h"
#include "natives/checked_numbers.h"
#include "syntax/loader.h"
#include "syntax/mold.h"
#include "syntax/scanner.h"

namespace {

constexpr int64_t kNanosPerSecond = 1000000000;
constexpr int64_t kTenThousand = 10000;

// ---- numbers ----

// Money of a count of ten-thousandths; a count that does not fit raises the overflow error.
Value* MoneyOf(Value* out, __int128 count) {
  if (count < INT64_MIN || count > INT64_MAX) RaiseOverflow();
  return MakeMoney(out, int64_t(count));
}

// An element of a tuple, pair, date or time block: an integer, a decimal rounded, a char's
// code; false for any other value.
bool BlockNumber(const Value& v, int64_t* n) {
  switch (v.type) {
    case T_INTEGER: *n = v.integer; return true;
    case T_DECIMAL: *n = RoundedChecked(v.decimal); return true;
    case T_CHAR: *n = v.integer & 0xFF; return true;
    default: *n = 0; return false;
  }
}

uint8_t ClampByte(int64_t n) { return uint8_t(n < 0 ? 0 : (n > 255 ? 255 : n)); }

// A tuple byte from a block element: clamped to 0 .. 255, a decimal before it is rounded, so
// that a decimal of any size still gives a byte.
uint8_t ElementByte(const Value& v) {
  if (v.type == T_DECIMAL)
    return std::isnan(v.decimal) ? 0 : ClampByte(RoundedChecked(std::clamp(v.decimal, -1.0, 256.0)));
  return ClampByte(ElementNumber(v));
}

// ---- text ----

// The text of a value as the scanner would read it: a string from its position to its tail.
// Text series keep a zero after the tail, so TextAt ends there.
const char* TextOf(const Value& v) { return TextAt(v); }

// The first value loaded from a string's text, or none.
Value* FirstLoaded(Value* out, const Value& text) {
  Value block;
  LoadText(&block, TextOf(text));
  if (block.series->length == 0) return MakeNone(out);
  *out = block.series->cells[0];
  return out;
}

Value* WordNamed(Value* out, int type, std::string_view name) { return MakeWord(out, type, Intern(name)); }

// A word of the target type from any word: the same name, keeping the binding.
Value* Reworded(Value* out, int type, const Value& word) {
  *out = word;
  out->type = uint8_t(type);
  return out;
}

Value* FormedWord(Value* out, int type, const Value& v) {
  Value text;
  Form(&text, v);
  return WordNamed(out, type, TextView(text));
}

// ---- targets ----

Value* ToInteger(Value* out, const Value& v) {
  switch (v.type) {
    case T_LOGIC: return MakeInteger(out, v.integer ? 1 : 0);
    case T_INTEGER: return MakeInteger(out, v.integer);
    case T_DECIMAL: return MakeInteger(out, TruncatedChecked(v.decimal));
    case T_CHAR: return MakeInteger(out, v.integer & 0xFF);
    case T_PAIR: return MakeInteger(out, v.pair.x);
    case T_TIME: return MakeInteger(out, v.time.secs);
    case T_MONEY: return MakeInteger(out, v.integer / kTenThousand);
    case T_STRING: {
      const char* start = TextOf(v);
      char* end;
      long long n = std::strtoll(start, &end, 10);
      if (end == start) RaiseError("invalid-arg", "to-integer", std::string(TextView(v)).c_str());
      return MakeInteger(out, n);
    }
    case T_BINARY: {
      // The bytes from the position as one big-endian number; eight bytes are the whole 64 bits
      // (so #{FFFFFFFFFFFFFFFF} is -1), and more do not fit.
      int32_t n = RemainingLength(v);
      if (n > 8) RaiseOverflow();
      uint64_t bits = 0;
      for (int32_t i = 0; i < n; ++i) bits = bits << 8 | v.series->bytes[ClampedIndex(v) + i];
      return MakeInteger(out, int64_t(bits));
    }
    default: return MakeInteger(out, 0);
  }
}

Value* ToDecimal(Value* out, const Value& v) {
  switch (v.type) {
    case T_INTEGER: return MakeDecimal(out, double(v.integer));
    case T_DECIMAL: return MakeDecimal(out, v.decimal);
    case T_STRING: {
      const char* end;
      return MakeDecimal(out, ParseDecimal(TextOf(v), &end));
    }
    case T_TIME: return MakeDecimal(out, double(v.time.secs) + double(v.time.nanos) / 1e9);
    case T_MONEY: return MakeDecimal(out, double(v.integer) / double(kTenThousand));
    default: return MakeDecimal(out, 0.0);
  }
}

Value* ToChar(Value* out, const Value& v) {
  switch (v.type) {
    case T_CHAR: return MakeChar(out, int(v.integer));
    case T_INTEGER: return MakeChar(out, int(v.integer & 0xFF));
    case T_STRING: return MakeChar(out, RemainingLength(v) > 0 ? uint8_t(*TextOf(v)) : 0);
    default: return MakeChar(out, 0);
  }
}

// Four bytes of the low 32 bits, high byte first; a last byte of 255 leaves three.
Value* TupleOfNumber(Value* out, int64_t n) {
  uint32_t v = uint32_t(n);
  return MakeTuple(out, int(v >> 24), int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF));
}

// One or two elements are padded to three with zeros; none stays an empty tuple.
Value* TupleOfElements(Value* out, uint8_t* bytes, int count) {
  if (count == 1 || count == 2) {
    for (int i = count; i < 3; ++i) bytes[i] = 0;
    count = 3;
  }
  return MakeTupleBytes(out, bytes, count);
}

Value* ToTuple(Value* out, const Value& v) {
  uint8_t bytes[10] = {};
  switch (v.type) {
    case T_INTEGER:
    case T_CHAR: return TupleOfNumber(out, v.integer);
    case T_DECIMAL: return TupleOfNumber(out, RoundedChecked(v.decimal));
    case T_TUPLE: *out = v; return out;
    case T_PAIR:
      bytes[0] = uint8_t(v.pair.x);
      bytes[1] = uint8_t(v.pair.y);
      return MakeTupleBytes(out, bytes, 3);
    case T_STRING: {
      const char* p = TextOf(v);
      int count = 0;
      while (count < 10) {
        char* end;
        long n = std::strtol(p, &end, 10);
        if (end == p) break;
        bytes[count++] = ClampByte(n);
        if (*end != '.') break;
        p = end + 1;
      }
      return TupleOfElements(out, bytes, count);
    }
    case T_BINARY: {
      const Series* s = v.series;
      if (s->length >= 4) return MakeTuple(out, s->bytes[0], s->bytes[1], s->bytes[2], s->bytes[3]);
      int count = s->length;
      std::memcpy(bytes, s->bytes, size_t(count));
      if (count == 0) count = 3;
      return TupleOfElements(out, bytes, count);
    }
    case T_BLOCK:
    case T_PAREN: {
      int32_t n = RemainingLength(v);
      if (n > 10) RaiseError("out-of-range", "11");
      const Value* cells = CellsAt(v);
      for (int32_t i = 0; i < n; ++i) bytes[i] = ElementByte(cells[i]);
      return TupleOfElements(out, bytes, n);
    }
    default: return MakeTuple(out, 0, 0, 0, 0);
  }
}

Value* ToPair(Value* out, const Value& v) {
  switch (v.type) {
    case T_INTEGER:
    case T_CHAR:
    case T_DECIMAL: {
      int64_t n = ElementNumber(v);
      return MakePair(out, n, n);
    }
    case T_TUPLE: return MakePair(out, v.tuple[0], v.tuple[1]);
    case T_PAIR: *out = v; return out;
    case T_STRING: {
      char* end;
      int64_t x = std::strtoll(TextOf(v), &end, 10), y = x;
      if (*end == 'x' || *end == 'X') y = std::strtoll(end + 1, nullptr, 10);
      return MakePair(out, x, y);
    }
    case T_BLOCK:
    case T_PAREN: {
      int32_t n = RemainingLength(v);
      if (n == 0) return MakePair(out, 0, 0);
      int64_t x = ElementNumber(CellsAt(v)[0]);
      return MakePair(out, x, n > 1 ? ElementNumber(CellsAt(v)[1]) : x);
    }
    default: return MakePair(out, 0, 0);
  }
}

Value* ToBinary(Value* out, const Value& v) {
  switch (v.type) {
    case T_CHAR: {
      uint8_t b = uint8_t(v.integer);
      return MakeBinary(out, &b, 1);
    }
    case T_TUPLE: return MakeBinary(out, v.tuple, v.len > 10 ? 10 : v.len);
    case T_STRING: return MakeBinary(out, TextOf(v), size_t(RemainingLength(v)));
    case T_BINARY: *out = v; return out;
    case T_IMAGE: return ImageToBinary(out, v);
    default: {
      Value text;
      Form(&text, v);
      return MakeBinary(out, text.series->bytes, size_t(text.series->length));
    }
  }
}

Value* ToBlock(Value* out, const Value& v) {
  switch (v.type) {
    case T_BLOCK: *out = v; return out;
    case T_PAREN:
      // The same values seen as a block, as to paren! of a block sees a block's values.
      *out = v;
      out->type = T_BLOCK;
      return out;
    case T_STRING:
      LoadText(out, TextOf(v));
      out->series->flags &= ~uint32_t(SF_TAIL_NEWLINE);
      return out;
    case T_BINARY: return LoadText(out, v.series->text);
    default:
      MakeBlock(out, 1);
      AppendValue(out->series, v);
      return out;
  }
}

Value* ToParen(Value* out, const Value& v) {
  if (IsAnyBlock(v.type)) {
    *out = v;
    out->type = T_PAREN;
    return out;
  }
  MakeBlockOfType(out, T_PAREN, 1);
  AppendValue(out->series, v);
  return out;
}

// A path from text: segments between slashes, empty ones skipped; digits alone make an
// integer, anything else a word.
void AppendPathSegments(Series* path, std::string_view text) {
  size_t at = 0;
  while (at <= text.size()) {
    size_t end = text.find('/', at);
    if (end == std::string_view::npos) end = text.size();
    std::string segment(text.substr(at, end - at));
    at = end + 1;
    if (segment.empty()) continue;
    bool digits = segment.find_first_not_of("0123456789") == std::string::npos;
    Value cell;
    if (digits)
      MakeInteger(&cell, std::strtoll(segment.c_str(), nullptr, 10));
    else
      WordNamed(&cell, T_WORD, segment);
    AppendValue(path, cell);
  }
}

Value* ToPath(Value* out, int type, const Value& v) {
  if (IsAnyBlock(v.type)) {
    int32_t n = RemainingLength(v);
    MakeBlockOfType(out, type, n);
    for (int32_t i = 0; i < n; ++i) AppendValue(out->series, CellsAt(v)[i]);
    return out;
  }
  MakeBlockOfType(out, type, 4);
  if (v.type == T_STRING)
    AppendPathSegments(out->series, TextView(v));
  else if (IsAnyWord(v.type))
    AppendValue(out->series, v);
  return out;
}

Value* ToDatatype(Value* out, const Value& v) {
  // A datatype is already one (its formed text has no "!", so the lookup would miss it).
  if (v.type == T_DATATYPE) {
    *out = v;
    return out;
  }
  Value text;
  Form(&text, v);
  std::string name(TextView(text));
  if (const Value* found = FindInChain(g_current, Intern(name)); found && found->type == T_DATATYPE) {
    *out = *found;
    return out;
  }
  for (int code = T_NONE; code <= T_BITSET; ++code)
    if (strcasecmp(name.c_str(), DatatypeName(code)) == 0) return MakeDatatype(out, code);
  return MakeDatatype(out, T_NONE);
}

Value* ToTime(Value* out, const Value& v) {
  switch (v.type) {
    case T_TIME: *out = v; return out;
    case T_STRING: {
      Value first;
      if (FirstLoaded(&first, v)->type == T_TIME) {
        *out = first;
        return out;
      }
      return MakeTime(out, 0, 0);
    }
    case T_INTEGER: return MakeTime(out, v.integer, 0);
    case T_DECIMAL: {
      // Whole seconds by floor, the fraction rounded to nanoseconds; kept as one signed length
      // so that a negative time has the same shape as one that arithmetic makes.
      long double whole = std::floor((long double)v.decimal);
      return MakeTimeOfNanos(
          out, __int128(TruncatedChecked(whole)) * kNanosPerSecond + RoundedChecked((v.decimal - whole) * 1e9L));
    }
    default: return MakeTime(out, 0, 0);
  }
}

Value* ToDate(Value* out, const Value& v) {
  switch (v.type) {
    case T_DATE: *out = v; return out;
    case T_STRING: {
      Value first;
      if (FirstLoaded(&first, v)->type == T_DATE) {
        *out = first;
        return out;
      }
      return MakeDate(out, 0, false, 0, 0, 0);
    }
    case T_INTEGER: return MakeDate(out, v.integer, false, 0, 0, 0);
    case T_BLOCK:
    case T_PAREN:
      if (!DateFromBlock(out, v)) RaiseError("invalid-arg", "date");
      return out;
    default: return MakeDate(out, 0, false, 0, 0, 0);
  }
}

Value* ToMoney(Value* out, const Value& v) {
  switch (v.type) {
    case T_MONEY: *out = v; return out;
    case T_INTEGER: return MoneyOf(out, __int128(v.integer) * kTenThousand);
    case T_DECIMAL: return MoneyOf(out, __int128(RoundedChecked((long double)v.decimal * 100)) * 100);
    default: return MakeMoney(out, 0);
  }
}

Value* ToObject(Value* out, const Value& v) {
  if (v.type == T_BLOCK) return MakeObjectFromSpec(out, nullptr, v);
  Value empty;
  MakeBlock(&empty, 1);
  return MakeObjectFromSpec(out, nullptr, empty);
}

// The to- natives with a fixed target.
Value* ToFixed(Value* result, int target, Value* args) { return ConvertTo(result, target, args[0]); }

}  // namespace

// ---- shared with make ----

int64_t ElementNumber(const Value& v) {
  int64_t n;
  BlockNumber(v, &n);
  return n;
}

Value* FormedAs(Value* out, int type, const Value& v) {
  Form(out, v);
  out->type = uint8_t(type);
  return out;
}

bool DateFromBlock(Value* out, const Value& block) {
  int32_t n = RemainingLength(block);
  if (n < 3 || n > 5) return false;
  const Value* cells = CellsAt(block);
  int64_t first = ElementNumber(cells[0]), month, third = ElementNumber(cells[2]);
  if (!BlockNumber(cells[1], &month) || month < 1 || month > 12) return false;
  int64_t year = first > 99 ? first : third, day = first > 99 ? third : first;
  if (year < 0 || year > 9999) return false;
  bool hasTime = n >= 4;
  int64_t secs = 0;
  int32_t zone = 0;
  if (hasTime) {
    if (cells[3].type != T_TIME) return false;
    secs = cells[3].time.secs;
  }
  if (n == 5) {
    if (cells[4].type != T_TIME) return false;
    zone = int32_t(cells[4].time.secs / 60);
  }
  MakeDate(out, DaysFromCivil(year, month, day), hasTime, secs, 0, zone);
  return true;
}

Value* ConvertTo(Value* result, int target, const Value& v) {
  switch (target) {
    case T_LOGIC: return MakeLogic(result, IsTruthy(v));
    case T_INTEGER: return ToInteger(result, v);
    case T_DECIMAL: return ToDecimal(result, v);
    case T_CHAR: return ToChar(result, v);
    case T_TUPLE: return ToTuple(result, v);
    case T_PAIR: return ToPair(result, v);
    case T_STRING:
      if (v.type == T_STRING) break;
      // A binary's bytes from its position are the characters; formed, it would be its
      // hexadecimal text.
      if (v.type == T_BINARY) return MakeStringOfType(result, T_STRING, TextOf(v), size_t(RemainingLength(v)));
      return FormedAs(result, T_STRING, v);
    case T_BINARY: return ToBinary(result, v);
    case T_BLOCK: return ToBlock(result, v);
    case T_WORD:
      if (v.type == T_STRING) return WordNamed(result, T_WORD, TextView(v));
      [[fallthrough]];
    case T_SET_WORD:
    case T_GET_WORD:
    case T_LIT_WORD:
    case T_REFINEMENT:
      if (IsAnyWord(v.type)) return Reworded(result, target, v);
      return FormedWord(result, target, v);
    case T_PAREN: return ToParen(result, v);
    case T_PATH:
    case T_SET_PATH:
    case T_GET_PATH:
    case T_LIT_PATH: return ToPath(result, target, v);
    case T_FILE:
      if (v.type == T_FILE) break;
      if (v.type == T_STRING) return MakeStringOfType(result, T_FILE, TextOf(v), size_t(RemainingLength(v)));
      return FormedAs(result, T_FILE, v);
    case T_URL:
    case T_EMAIL:
      if (v.type == target) break;
      return FormedAs(result, target, v);
    case T_ISSUE:
    case T_TAG: return FormedAs(result, target, v);
    case T_OBJECT: return ToObject(result, v);
    case T_DATATYPE: return ToDatatype(result, v);
    case T_TIME: return ToTime(result, v);
    case T_DATE: return ToDate(result, v);
    case T_MONEY: return ToMoney(result, v);
    case T_IMAGE:
      if (v.type == T_OBJECT) return FaceToImage(result, v);
      break;
    case T_BITSET:
      if (v.type == T_BITSET) break;
      return MakeBitsetFromSpec(result, v);
    default: break;
  }
  *result = v;  // the value itself
  return result;
}

// ---- natives ----

Value* N_to(Value* result, Value* args, int) {
  if (args[0].type != T_DATATYPE) {
    *result = args[1];
    return result;
  }
  return ConvertTo(result, int(args[0].integer), args[1]);
}

Value* N_to_logic(Value* result, Value* args, int) { return ToFixed(result, T_LOGIC, args); }
Value* N_to_integer(Value* result, Value* args, int) { return ToFixed(result, T_INTEGER, args); }
Value* N_to_decimal(Value* result, Value* args, int) { return ToFixed(result, T_DECIMAL, args); }
Value* N_to_char(Value* result, Value* args, int) { return ToFixed(result, T_CHAR, args); }
Value* N_to_tuple(Value* result, Value* args, int) { return ToFixed(result, T_TUPLE, args); }
Value* N_to_pair(Value* result, Value* args, int) { return ToFixed(result, T_PAIR, args); }
Value* N_to_string(Value* result, Value* args, int) { return ToFixed(result, T_STRING, args); }
Value* N_to_binary(Value* result, Value* args, int) { return ToFixed(result, T_BINARY, args); }
Value* N_to_block(Value* result, Value* args, int) { return ToFixed(result, T_BLOCK, args); }
Value* N_to_word(Value* result, Value* args, int) { return ToFixed(result, T_WORD, args); }
Value* N_to_set_word(Value* result, Value* args, int) { return ToFixed(result, T_SET_WORD, args); }
Value* N_to_get_word(Value* result, Value* args, int) { return ToFixed(result, T_GET_WORD, args); }
Value* N_to_lit_word(Value* result, Value* args, int) { return ToFixed(result, T_LIT_WORD, args); }
Value* N_to_refinement(Value* result, Value* args, int) { return ToFixed(result, T_REFINEMENT, args); }
Value* N_to_file(Value* result, Value* args, int) { return ToFixed(result, T_FILE, args); }
Value* N_to_bitset(Value* result, Value* args, int) { return ToFixed(result, T_BITSET, args); }
Value* N_to_paren(Value* result, Value* args, int) { return ToFixed(result, T_PAREN, args); }
Value* N_to_object(Value* result, Value* args, int) { return ToFixed(result, T_OBJECT, args); }
Value* N_to_issue(Value* result, Value* args, int) { return ToFixed(result, T_ISSUE, args); }
Value* N_to_tag(Value* result, Value* args, int) { return ToFixed(result, T_TAG, args); }
Value* N_to_url(Value* result, Value* args, int) { return ToFixed(result, T_URL, args); }
Value* N_to_email(Value* result, Value* args, int) { return ToFixed(result, T_EMAIL, args); }
Value* N_to_money(Value* result, Value* args, int) { return ToFixed(result, T_MONEY, args); }
Value* N_to_time(Value* result, Value* args, int) { return ToFixed(result, T_TIME, args); }
Value* N_to_date(Value* result, Value* args, int) { return ToFixed(result, T_DATE, args); }
Value* N_to_datatype(Value* result, Value* args, int) { return ToFixed(result, T_DATATYPE, args); }
Value* N_to_path(Value* result, Value* args, int) { return ToFixed(result, T_PATH, args); }
Value* N_to_set_path(Value* result, Value* args, int) { return ToFixed(result, T_SET_PATH, args); }
Value* N_to_get_path(Value* result, Value* args, int) { return ToFixed(result, T_GET_PATH, args); }
Value* N_to_lit_path(Value* result, Value* args, int) { return ToFixed(result, T_LIT_PATH, args); }
// The hash, list, map and typeset types are blocks here.
Value* N_to_hash(Value* result, Value* args, int) { return ToFixed(result, T_BLOCK, args); }
Value* N_to_list(Value* result, Value* args, int) { return ToFixed(result, T_BLOCK, args); }
Value* N_to_map(Value* result, Value* args, int) { return ToFixed(result, T_BLOCK, args); }
Value* N_to_typeset(Value* result, Value* args, int) { return ToFixed(result, T_BLOCK, args); }

Value* N_to_hex(Value* result, Value* args, int) {
  const Value& v = args[0];
  int64_t n = 0;
  if (v.type == T_INTEGER || v.type == T_CHAR || v.type == T_DECIMAL) BlockNumber(v, &n);
  char text[16];
  std::snprintf(text, sizeof text, "%08llX", static_cast<unsigned long long>(uint64_t(n) & 0xFFFFFFFFu));
  return MakeStringOfType(result, T_ISSUE, text, std::strlen(text));
}
