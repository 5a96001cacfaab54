// Datatype names and the constructors that allocate.
#include "core/value.h"

#include "core/series.h"

namespace {

// Holds the datatype names, indexed by type code, and the constructors too long to inline. Each
// constructor clears the cell, sets its type and payload, and returns it, so calls can be nested
// as arguments. The text, binary and block constructors allocate a fresh series and wrap it at
// position 0.
const char* const kTypeNames[kTypeCount] = {
    "none!",   "unset!",     "logic!",    "integer!",   "decimal!", "char!",      "tuple!",
    "pair!",   "string!",    "binary!",   "block!",     "word!",    "set-word!",  "get-word!",
    "lit-word!", "refinement!", "paren!", "path!",      "file!",    "url!",       "email!",
    "issue!",  "tag!",       "object!",   "function!",  "native!",  "op!",        "datatype!",
    "error!",  "time!",      "date!",     "money!",     "image!",   "vector!",    "bitset!",
    "set-path!", "get-path!", "lit-path!", "library!",  "routine!", "struct!",    "port!",
};

}  // namespace

// Codes outside 0..kTypeCount-1 give "?" instead of reading past the table.
const char* DatatypeName(int code) { return code >= 0 && code < kTypeCount ? kTypeNames[code] : "?"; }

Value* MakeTuple(Value* v, int r, int g, int b, int a) {
  ClearCell(v)->type = T_TUPLE;
  v->tuple[0] = static_cast<uint8_t>(r);
  v->tuple[1] = static_cast<uint8_t>(g);
  v->tuple[2] = static_cast<uint8_t>(b);
  v->tuple[3] = static_cast<uint8_t>(a);
  // An alpha of 255 hides the fourth element: MakeTuple(v, 1, 2, 3, 255) gives length 3, while
  // alpha 128 gives length 4.
  v->len = (a & 0xFF) == 255 ? 3 : 4;
  return v;
}

Value* MakeTupleBytes(Value* v, const uint8_t* bytes, int count) {
  ClearCell(v)->type = T_TUPLE;
  // The count is clamped to 0..10, the size of the tuple payload, before copying.
  if (count > 10) count = 10;
  if (count < 0) count = 0;
  std::memcpy(v->tuple, bytes, static_cast<size_t>(count));
  if (count <= 3) v->tuple[3] = 255;  // the hidden alpha of a three-element tuple
  v->len = static_cast<uint8_t>(count);
  return v;
}

Value* MakeDate(Value* v, int64_t day, bool hasTime, int64_t secs, int32_t nanos, int32_t zone) {
  ClearCell(v)->type = T_DATE;
  v->date.day = day;
  // Without a time, secs, nanos and zone stay zero from ClearCell, and VF_HAS_TIME stays unset.
  if (hasTime) {
    v->flags = VF_HAS_TIME;
    v->date.secs = secs;
    v->date.nanos = nanos;
    v->date.zone = zone;
  }
  return v;
}

Value* MakeWord(Value* v, int type, Sym sym) {
  ClearCell(v)->type = static_cast<uint8_t>(type);
  v->sym = sym;
  return v;
}

Value* MakeWord(Value* v, int type, const char* name) { return MakeWord(v, type, Intern(name)); }

// The series is shared, not copied, so edits made through any other cell over it are seen through
// this one.
Value* MakeSeriesValue(Value* v, int type, Series* s, int32_t index) {
  ClearCell(v)->type = static_cast<uint8_t>(type);
  v->series = s;
  v->index = index;
  return v;
}

Value* MakeStringOfType(Value* v, int type, const char* text, size_t length) {
  Series* s = NewSeries(SK_TEXT, int64_t(length) + 1);
  AppendBytes(s, text, length);
  return MakeSeriesValue(v, type, s);
}

Value* MakeString(Value* v, const char* text) { return MakeStringOfType(v, T_STRING, text, std::strlen(text)); }

Value* MakeBinary(Value* v, const void* bytes, size_t length) {
  Series* s = NewSeries(SK_BYTES, int64_t(length));
  AppendBytes(s, bytes, length);
  return MakeSeriesValue(v, T_BINARY, s);
}

Value* MakeBlockOfType(Value* v, int type, int32_t capacity) {
  return MakeSeriesValue(v, type, NewSeries(SK_VALUES, capacity));
}

Value* MakeBlock(Value* v, int32_t capacity) { return MakeBlockOfType(v, T_BLOCK, capacity); }

Value* MakeObject(Value* v, Context* ctx) {
  ClearCell(v)->type = T_OBJECT;
  v->object = ctx;
  return v;
}
