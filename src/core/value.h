// The value cell: one fixed 32-byte record for every value, its type codes, type classes and
// constructors. Cells are copied whole; series-like values share their series by pointer.
#pragma once
#include <cstdint>
#include <cstring>

#include "core/symbols.h"

struct Series;
struct Context;
struct FunctionRecord;
struct ErrorRecord;
struct ImageBuffer;

enum TypeCode : uint8_t {
  T_NONE = 0,
  T_UNSET = 1,
  T_LOGIC = 2,
  T_INTEGER = 3,
  T_DECIMAL = 4,
  T_CHAR = 5,
  T_TUPLE = 6,
  T_PAIR = 7,
  T_STRING = 8,
  T_BINARY = 9,
  T_BLOCK = 10,
  T_WORD = 11,
  T_SET_WORD = 12,
  T_GET_WORD = 13,
  T_LIT_WORD = 14,
  T_REFINEMENT = 15,
  T_PAREN = 16,
  T_PATH = 17,
  T_FILE = 18,
  T_URL = 19,
  T_EMAIL = 20,
  T_ISSUE = 21,
  T_TAG = 22,
  T_OBJECT = 23,
  T_FUNCTION = 24,
  T_NATIVE = 25,
  T_OP = 26,
  T_DATATYPE = 27,
  T_ERROR = 28,
  T_TIME = 29,
  T_DATE = 30,
  T_MONEY = 31,
  T_IMAGE = 32,
  T_VECTOR = 33,
  T_BITSET = 34,
  T_SET_PATH = 35,
  T_GET_PATH = 36,
  T_LIT_PATH = 37,
  T_LIBRARY = 38,
  T_ROUTINE = 39,
  T_STRUCT = 40,
  T_PORT = 41,  // only ever answered by type?; never stored in a cell
};
constexpr int kTypeCount = 42;

// Small per-type flags kept in the cell header.
enum ValueFlags : uint8_t {
  VF_HAS_TIME = 1,  // date!: carries a time of day (and zone)
  VF_INFIX = 2,     // native!: the record is an infix operator
};

struct Value {
  uint8_t type;
  uint8_t flags;
  uint8_t len;  // tuple!: element count
  uint8_t spare;
  union {
    int32_t index;  // series-like types and images: the position
    Sym sym;        // any-word types: the name as spelled
  };
  union {
    int64_t integer;  // integer!, char! (low byte), logic! (0/1), datatype! (code), money! (1/10000)
    double decimal;
    uint8_t tuple[10];
    struct {
      int64_t x, y;
    } pair;
    Series* series;  // strings, binaries, bitsets, blocks, parens, paths
    struct {
      Context* binding;  // null when unbound
      // Lookup cache (invisible: mold, equality and copying ignore it). Valid while the
      // context the walk started from has id `cache_start` and no watched context changed.
      Value* cache_cell;
      uint32_t cache_start;
      uint32_t cache_epoch;
    } word;
    Context* object;
    FunctionRecord* func;
    ErrorRecord* error;
    struct {
      int64_t secs;
      int32_t nanos;
    } time;
    struct {
      int64_t day;  // days since 1-Jan-1970, proleptic Gregorian
      int64_t secs;  // seconds since midnight
      int32_t nanos;
      int32_t zone;  // minutes east of UTC
    } date;
    ImageBuffer* image;
    void* handle;  // library!, routine! and struct! records
  };
};
static_assert(sizeof(Value) == 32, "Value must stay a 32-byte cell");

// ---- type classes ----
inline bool IsAnyWord(int t) { return t >= T_WORD && t <= T_REFINEMENT; }
inline bool IsAnyPath(int t) { return t == T_PATH || t == T_SET_PATH || t == T_GET_PATH || t == T_LIT_PATH; }
inline bool IsAnyString(int t) { return t == T_STRING || (t >= T_FILE && t <= T_TAG); }
inline bool IsAnyBlock(int t) { return t == T_BLOCK || t == T_PAREN; }
inline bool IsAnyFunction(int t) { return t == T_FUNCTION || t == T_NATIVE || t == T_ROUTINE; }
inline bool IsNumber(int t) { return t == T_INTEGER || t == T_DECIMAL; }
// The types that head, tail, next, back, skip and at move (paths are not among them).
inline bool IsSeriesType(int t) { return IsAnyString(t) || IsAnyBlock(t) || t == T_BINARY || t == T_IMAGE; }
// Storage classes: which cells hold a Series pointer and of what kind.
inline bool HasValueSeries(int t) { return IsAnyBlock(t) || IsAnyPath(t); }
inline bool HasByteSeries(int t) { return IsAnyString(t) || t == T_BINARY || t == T_BITSET; }
inline bool HasSeries(int t) { return HasValueSeries(t) || HasByteSeries(t); }

const char* DatatypeName(int code);  // "integer!" ...; "?" for an unknown code

// ---- constructors: each clears the cell, fills it and returns it ----
inline Value* ClearCell(Value* v) {
  std::memset(static_cast<void*>(v), 0, sizeof(Value));
  return v;
}
inline Value* MakeNone(Value* v) { return ClearCell(v); }
inline Value* MakeUnset(Value* v) {
  ClearCell(v)->type = T_UNSET;
  return v;
}
inline Value* MakeLogic(Value* v, bool flag) {
  ClearCell(v)->type = T_LOGIC;
  v->integer = flag ? 1 : 0;
  return v;
}
inline Value* MakeInteger(Value* v, int64_t n) {
  ClearCell(v)->type = T_INTEGER;
  v->integer = n;
  return v;
}
inline Value* MakeDecimal(Value* v, double d) {
  ClearCell(v)->type = T_DECIMAL;
  v->decimal = d;
  return v;
}
inline Value* MakeChar(Value* v, int c) {
  ClearCell(v)->type = T_CHAR;
  v->integer = c & 0xFF;
  return v;
}
inline Value* MakeMoney(Value* v, int64_t tenThousandths) {
  ClearCell(v)->type = T_MONEY;
  v->integer = tenThousandths;
  return v;
}
Value* MakeTuple(Value* v, int r, int g, int b, int a);
Value* MakeTupleBytes(Value* v, const uint8_t* bytes, int count);
inline Value* MakePair(Value* v, int64_t x, int64_t y) {
  ClearCell(v)->type = T_PAIR;
  v->pair.x = x;
  v->pair.y = y;
  return v;
}
inline Value* MakeDatatype(Value* v, int code) {
  ClearCell(v)->type = T_DATATYPE;
  v->integer = code;
  return v;
}
inline Value* MakeTime(Value* v, int64_t secs, int32_t nanos) {
  ClearCell(v)->type = T_TIME;
  v->time.secs = secs;
  v->time.nanos = nanos;
  return v;
}
Value* MakeDate(Value* v, int64_t day, bool hasTime, int64_t secs, int32_t nanos, int32_t zone);
Value* MakeWord(Value* v, int type, Sym sym);
Value* MakeWord(Value* v, int type, const char* name);
// A series-like cell over an existing series, at a position.
Value* MakeSeriesValue(Value* v, int type, Series* s, int32_t index = 0);
Value* MakeString(Value* v, const char* text);
Value* MakeStringOfType(Value* v, int type, const char* text, size_t length);
Value* MakeBinary(Value* v, const void* bytes, size_t length);
Value* MakeBlock(Value* v, int32_t capacity = 8);
Value* MakeBlockOfType(Value* v, int type, int32_t capacity = 8);
Value* MakeObject(Value* v, Context* ctx);

inline bool IsTruthy(const Value& v) {
  if (v.type == T_NONE || v.type == T_UNSET) return false;
  if (v.type == T_LOGIC) return v.integer != 0;
  return true;
}
