// Series access and navigation: moving a position (head, tail, next, back, skip, at), asking
// about it (index?, length?, head?, tail?, empty?) and reading or writing single elements
// (first .. tenth, last, pick, poke). Scalars answer with their components: tuple bytes, pair
// coordinates, time and date fields; objects and functions with their words, values and blocks.
// Nothing here raises an error except first at a tail; a position left past the tail by an edit
// through another value reads as nothing there.
#include "natives/series_access.h"

#include <cmath>

#include "core/calendar.h"
#include "core/compare.h"
#include "core/context.h"
#include "core/errors.h"
#include "core/series.h"
#include "eval/function.h"
#include "eval/natives.h"
#include "graphics/image.h"

PortAccess g_portAccess = {nullptr, nullptr, nullptr};

bool IsPortObject(const Value& v);  // types.cpp

namespace {

// ---- series-like values ----

int64_t LengthOf(const Value& v) {
  if (v.type == T_IMAGE) return ImagePixelCount(v);
  return v.series->length;
}

Value* MoveTo(Value* result, const Value& v, int64_t pos) {
  *result = v;
  result->index = int32_t(pos);
  return result;
}

// An index or offset argument as a number: integers as they are, logic as 1 or 0, decimals
// toward zero, a pair by its x; anything that is not a number of some kind counts as 0.
int64_t Amount(const Value& v) {
  switch (v.type) {
    case T_INTEGER: return v.integer;
    case T_LOGIC: return v.integer ? 1 : 0;
    case T_DECIMAL:
      if (std::isnan(v.decimal)) return 0;
      if (!(v.decimal > -9.2e18 && v.decimal < 9.2e18)) return v.decimal > 0 ? INT64_MAX : INT64_MIN;
      return int64_t(v.decimal);
    case T_PAIR: return v.pair.x;
    default: return HasScalarPayload(v.type) ? v.integer : 0;
  }
}

// A position moved by an amount, kept within 0 .. length.
int64_t Clamp(__int128 pos, int64_t length) { return pos < 0 ? 0 : (pos > length ? length : int64_t(pos)); }

// The element at absolute index i of a series-like value, or none outside 0 .. length - 1.
Value* ElementAt(Value* result, const Value& v, int64_t i) {
  if (i < 0 || i >= LengthOf(v)) return MakeNone(result);
  if (v.type == T_IMAGE) return PickImagePixel(result, v, i);
  if (IsAnyBlock(v.type)) {
    *result = v.series->cells[i];
    return result;
  }
  if (v.type == T_BINARY) return MakeInteger(result, v.series->bytes[i]);
  return MakeChar(result, v.series->bytes[i]);
}

// ---- objects and functions ----

bool IsSelf(Sym name) {
  static const Sym self = Intern("self");
  return name == self;
}

Value* BoundWord(Value* out, int type, Sym name, Context* ctx) {
  MakeWord(out, type, name);
  BindWordCell(out, ctx);
  return out;
}

// first: self, then every other word of the object's context.
Value* ObjectWords(Value* result, Context* ctx) {
  MakeBlock(result, ctx->count + 1);
  Value w;
  AppendValue(result->series, *BoundWord(&w, T_WORD, Intern("self"), ctx));
  for (int32_t i = 0; i < ctx->count; ++i)
    if (!IsSelf(ctx->names[i])) AppendValue(result->series, *BoundWord(&w, T_WORD, ctx->names[i], ctx));
  return result;
}

// second: the object itself, then the value of every word but self.
Value* ObjectValues(Value* result, const Value& object) {
  Context* ctx = object.object;
  MakeBlock(result, ctx->count + 1);
  AppendValue(result->series, object);
  for (int32_t i = 0; i < ctx->count; ++i)
    if (!IsSelf(ctx->names[i])) AppendValue(result->series, ctx->values[i]);
  return result;
}

// third: set-word and value for every word but self.
Value* ObjectBody(Value* result, Context* ctx) {
  MakeBlock(result, 2 * ctx->count);
  Value w;
  for (int32_t i = 0; i < ctx->count; ++i) {
    if (IsSelf(ctx->names[i])) continue;
    AppendValue(result->series, *BoundWord(&w, T_SET_WORD, ctx->names[i], ctx));
    AppendValue(result->series, ctx->values[i]);
  }
  return result;
}

bool IsCallable(int t) { return t == T_FUNCTION || t == T_NATIVE || t == T_OP || t == T_ROUTINE; }

// ---- components of scalars, by 1-based index; none where there is no such component ----

Value* Component(Value* result, const Value& v, int64_t n) {
  switch (v.type) {
    case T_TUPLE:
      if (n < 1 || n > v.len) return MakeNone(result);
      return MakeInteger(result, v.tuple[n - 1]);
    case T_PAIR:
      if (n == 1) return MakeInteger(result, v.pair.x);
      if (n == 2) return MakeInteger(result, v.pair.y);
      return MakeNone(result);
    case T_TIME:
      if (n == 1) return MakeInteger(result, v.time.secs / 3600);
      if (n == 2) return MakeInteger(result, (v.time.secs % 3600) / 60);
      if (n == 3) return MakeDecimal(result, double(v.time.secs % 60) + v.time.nanos / 1e9);
      return MakeNone(result);
    case T_DATE: {
      if (n < 1 || n > 3) return MakeNone(result);
      CivilDate c = CivilFromDays(v.date.day);
      return MakeInteger(result, n == 1 ? c.year : (n == 2 ? c.month : c.day));
    }
    default: return MakeNone(result);
  }
}

// The ordinals: offset 0 is first, 1 second ... 9 tenth.
Value* Ordinal(Value* result, const Value& v, int offset) {
  if (IsSeriesType(v.type)) {
    int64_t pos = v.index;
    if (offset == 0 && v.type != T_IMAGE && pos == LengthOf(v)) RaiseError("past-end");
    return ElementAt(result, v, pos + offset);
  }
  if (v.type == T_OBJECT) {
    if (offset == 0 && IsPortObject(v) && g_portAccess.first && g_portAccess.first(result, v)) return result;
    if (offset == 0) return ObjectWords(result, v.object);
    if (offset == 1) return ObjectValues(result, v);
    if (offset == 2) return ObjectBody(result, v.object);
    return MakeNone(result);
  }
  if (IsCallable(v.type)) {
    if (offset > 1 || !v.func) return MakeNone(result);
    *result = offset == 0 ? v.func->spec : v.func->body;
    return result;
  }
  switch (v.type) {
    case T_TUPLE:
    case T_PAIR:
    case T_TIME:
    case T_DATE: return Component(result, v, offset + 1);
    default:
      if (offset != 0) return MakeNone(result);
      *result = v;  // first of any other value is the value itself
      return result;
  }
}

// The new byte that poke writes into a string or binary: the code of a char, the low byte of an
// integer; false when the value has no such byte.
bool ByteOf(const Value& v, uint8_t* byte) {
  switch (v.type) {
    case T_CHAR:
    case T_INTEGER:
    case T_LOGIC: *byte = uint8_t(v.integer); return true;
    default: return false;
  }
}

}  // namespace

// ---- navigation ----

Value* N_head(Value* result, Value* args, int) {
  if (!IsSeriesType(args[0].type)) return *result = args[0], result;
  return MoveTo(result, args[0], 0);
}

Value* N_tail(Value* result, Value* args, int) {
  if (!IsSeriesType(args[0].type)) return *result = args[0], result;
  return MoveTo(result, args[0], LengthOf(args[0]));
}

Value* N_next(Value* result, Value* args, int) {
  const Value& v = args[0];
  if (!IsSeriesType(v.type)) return *result = v, result;
  return MoveTo(result, v, v.index < LengthOf(v) ? int64_t(v.index) + 1 : v.index);
}

Value* N_back(Value* result, Value* args, int) {
  const Value& v = args[0];
  if (!IsSeriesType(v.type)) return *result = v, result;
  return MoveTo(result, v, v.index > 0 ? int64_t(v.index) - 1 : v.index);
}

Value* N_skip(Value* result, Value* args, int) {
  const Value& v = args[0];
  if (!IsSeriesType(v.type)) return *result = v, result;
  return MoveTo(result, v, Clamp(__int128(v.index) + Amount(args[1]), LengthOf(v)));
}

// at counts from the head, not from the current position: at s 0 and at s 1 are both the head.
Value* N_at(Value* result, Value* args, int) {
  const Value& v = args[0];
  if (!IsSeriesType(v.type)) return *result = v, result;
  return MoveTo(result, v, Clamp(__int128(Amount(args[1])) - 1, LengthOf(v)));
}

// ---- questions about the position ----

Value* N_index_q(Value* result, Value* args, int) {
  const Value& v = args[0];
  return MakeInteger(result, IsSeriesType(v.type) ? int64_t(v.index) + 1 : 1);
}

Value* N_length_q(Value* result, Value* args, int) {
  const Value& v = args[0];
  if (v.type == T_IMAGE) return MakeInteger(result, LengthOf(v));
  if (IsSeriesType(v.type)) return MakeInteger(result, LengthOf(v) - v.index);
  switch (v.type) {
    case T_TUPLE: return MakeInteger(result, v.len);
    case T_OBJECT:
      if (IsPortObject(v) && g_portAccess.length && g_portAccess.length(result, v)) return result;
      return MakeInteger(result, v.object->count);
    case T_FUNCTION:
    case T_NATIVE:
    case T_OP: return MakeInteger(result, 2);
    default: return MakeInteger(result, 1);
  }
}

Value* N_head_q(Value* result, Value* args, int) {
  return MakeLogic(result, IsSeriesType(args[0].type) && args[0].index <= 0);
}

Value* N_tail_q(Value* result, Value* args, int) {
  const Value& v = args[0];
  return MakeLogic(result, !IsSeriesType(v.type) || v.index >= LengthOf(v));
}

Value* N_empty_q(Value* result, Value* args, int count) { return N_tail_q(result, args, count); }

// ---- elements ----

Value* N_first(Value* result, Value* args, int) { return Ordinal(result, args[0], 0); }
Value* N_second(Value* result, Value* args, int) { return Ordinal(result, args[0], 1); }
Value* N_third(Value* result, Value* args, int) { return Ordinal(result, args[0], 2); }
Value* N_fourth(Value* result, Value* args, int) { return Ordinal(result, args[0], 3); }
Value* N_fifth(Value* result, Value* args, int) { return Ordinal(result, args[0], 4); }
Value* N_sixth(Value* result, Value* args, int) { return Ordinal(result, args[0], 5); }
Value* N_seventh(Value* result, Value* args, int) { return Ordinal(result, args[0], 6); }
Value* N_eighth(Value* result, Value* args, int) { return Ordinal(result, args[0], 7); }
Value* N_ninth(Value* result, Value* args, int) { return Ordinal(result, args[0], 8); }
Value* N_tenth(Value* result, Value* args, int) { return Ordinal(result, args[0], 9); }

// The last element of the whole series (not of the part after the position), none at the tail.
Value* N_last(Value* result, Value* args, int) {
  const Value& v = args[0];
  if (v.type == T_TUPLE) return v.len ? MakeInteger(result, v.tuple[v.len - 1]) : MakeNone(result);
  if (!IsSeriesType(v.type) || v.type == T_IMAGE) return MakeNone(result);
  int64_t length = LengthOf(v);
  if (v.index >= length) return MakeNone(result);
  return ElementAt(result, v, length - 1);
}

namespace {

// A pick or poke index: true is 1 and false 2 (the second of a pair of alternatives).
int64_t PickIndex(const Value& index) {
  if (index.type == T_LOGIC) return index.integer ? 1 : 2;
  return Amount(index);
}

}  // namespace

Value* N_pick(Value* result, Value* args, int) {
  const Value &v = args[0], &index = args[1];
  if (v.type == T_OBJECT) {
    if (IsPortObject(v) && g_portAccess.pick && g_portAccess.pick(result, v, index)) return result;
    if (index.type != T_WORD) return MakeNone(result);
    Value* field = ContextFind(v.object, index.sym);
    if (!field) return MakeNone(result);
    *result = *field;
    return result;
  }
  int64_t n = PickIndex(index);
  if (n <= 0) return MakeNone(result);
  if (v.type == T_IMAGE) return ElementAt(result, v, n - 1);  // counted from the first pixel
  if (IsSeriesType(v.type)) return ElementAt(result, v, int64_t(v.index) + n - 1);
  return Component(result, v, n);
}

Value* N_poke(Value* result, Value* args, int) {
  const Value &v = args[0], &index = args[1], &value = args[2];
  int64_t n = IsAnyString(v.type) ? Amount(index) : PickIndex(index);
  switch (v.type) {
    case T_TUPLE:
    case T_PAIR:
    case T_TIME:
    case T_DATE:  // immediate values cannot change: answer what pick answers
      if (n <= 0) return MakeNone(result);
      return Component(result, v, n);
    case T_IMAGE:  // pixel n counted from the first pixel
      if (n <= 0 || !PokeImagePixel(v, n - 1, value)) return MakeNone(result);
      *result = value;
      return result;
    default: break;
  }
  if (!IsSeriesType(v.type)) return MakeNone(result);
  int64_t remaining = LengthOf(v) - v.index;
  if (n < 1 || n > remaining) return MakeNone(result);
  int64_t at = int64_t(v.index) + n - 1;
  if (IsAnyBlock(v.type)) {
    v.series->cells[at] = value;
    NoteCellSet(v.series, int32_t(at));
  } else {
    uint8_t byte;
    if (!ByteOf(value, &byte)) return MakeNone(result);
    v.series->bytes[at] = byte;
    NoteEdit(v.series);
  }
  *result = value;
  return result;
}
