// Series modification: insert, append, change, remove, clear, copy, reverse, new-line,
// new-line?, as-string and as-binary, with the conversions used when a value goes into text or
// into a binary. Every edit works on the shared series, so it is seen through every value that
// refers to it.
#include "natives/series_modify.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "core/context.h"
#include "core/errors.h"
#include "core/gc.h"
#include "core/series.h"
#include "core/stack.h"
#include "eval/natives.h"
#include "syntax/mold.h"

Value* (*g_portSeriesHook)(PortSeriesOp op, Value* result, Value* args, int count) = nullptr;

namespace {

using CellVector = GcVector<Value>;

bool IsBlockLike(int t) { return t == T_BLOCK || t == T_PAREN; }
bool IsTextLike(int t) { return IsAnyString(t); }
// The targets remove, clear and reverse edit: paren! is left alone by them.
bool IsEditable(int t) { return t == T_BLOCK || t == T_BINARY || IsTextLike(t); }

// Hands a port (or port-like object) to the port layer; null when the value is not one.
Value* TryPort(PortSeriesOp op, Value* result, Value* args, int count) {
  if (args[0].type != T_OBJECT || !g_portSeriesHook) return nullptr;
  return g_portSeriesHook(op, result, args, count);
}

// The number of rounds /dup asks for: the low 32 bits of an integer, negative as 0; any other
// count leaves one round.
int64_t DupRounds(const Value* args, int count, int flagSlot) {
  if (!RefUsed(args, count, flagSlot)) return 1;
  const Value& n = args[flagSlot + 1];
  if (n.type != T_INTEGER) return 1;
  int32_t low = int32_t(uint32_t(uint64_t(n.integer)));
  return low < 0 ? 0 : low;
}

// Makes room for `added` more elements before anything moves. A request the series cannot
// hold, or memory the collector cannot find, raises out-of-memory rather than failing later.
void Reserve(Series* s, int64_t added) {
  if (added > kMaxSeriesLength - s->length) RaiseError("out-of-memory");
  int64_t needed = s->length + added;
  if (needed <= s->capacity) return;
  int64_t cap = std::max<int64_t>(needed, std::min<int64_t>(int64_t(s->capacity) * 2, kMaxSeriesLength));
  bool cells = s->kind == SK_VALUES;
  size_t elem = cells ? sizeof(Value) : 1;
  void* fresh = cells ? GcAlloc(elem * size_t(cap)) : GcAllocAtomic(size_t(cap) + 1);
  if (!fresh) RaiseError("out-of-memory");
  std::memcpy(fresh, s->bytes, elem * size_t(s->length) + (cells ? 0 : 1));
  s->bytes = static_cast<uint8_t*>(fresh);
  s->capacity = int32_t(cap);
}

// What an edit puts in: a run of bytes or cells. It is read in place when it lives in another
// series, and copied first when it lives in the series being edited, which moves under the edit.
struct ByteRun {
  const uint8_t* bytes = nullptr;
  int64_t n = 0;
  uint8_t one = 0;
};

void PointAt(ByteRun* run, const Value& v, const Series* target) {
  run->n = RemainingLength(v);
  run->bytes = reinterpret_cast<const uint8_t*>(TextAt(v));
  if (v.series == target) {
    Series* own = NewSeries(SK_BYTES, run->n);
    AppendBytes(own, run->bytes, size_t(run->n));
    run->bytes = own->bytes;
  }
}

void FormInto(ByteRun* run, const Value& v, bool textRule) {
  Series* own = NewSeries(SK_TEXT, 16);
  if (textRule)
    AppendFormedText(own, v);
  else
    WriteValue(own, v, false);
  run->bytes = own->bytes;
  run->n = own->length;
}

void OneByte(ByteRun* run, const Value& v) {
  run->one = uint8_t(v.integer & 0xFF);
  run->bytes = &run->one;
  run->n = 1;
}

// The text a value puts into a string: its formed text. Strings, files, urls, emails and issues
// form as their own characters and chars as themselves, so those are read directly.
void TextToInsert(ByteRun* run, const Value& v, const Series* target) {
  switch (v.type) {
    case T_STRING:
    case T_FILE:
    case T_URL:
    case T_EMAIL:
    case T_ISSUE: PointAt(run, v, target); break;
    case T_CHAR: OneByte(run, v); break;
    default: FormInto(run, v, true); break;
  }
}

// The bytes a value puts into a binary: a binary's bytes, a char's code, the characters of a
// string, file, url, email or tag, and the formed text of anything else.
void BytesToInsert(ByteRun* run, const Value& v, const Series* target) {
  switch (v.type) {
    case T_BINARY:
    case T_STRING:
    case T_FILE:
    case T_URL:
    case T_EMAIL:
    case T_TAG: PointAt(run, v, target); break;
    case T_CHAR: OneByte(run, v); break;
    default: FormInto(run, v, false); break;
  }
}

// Inserts a run of bytes `rounds` times at pos, moving the tail once.
int64_t InsertRepeatedBytes(Series* s, int64_t pos, const ByteRun& run, int64_t rounds) {
  int64_t n = run.n;
  if (n == 0 || rounds <= 0) return 0;
  if (rounds > kMaxSeriesLength / n) RaiseError("out-of-memory");
  int64_t total = n * rounds;
  Reserve(s, total);
  pos = std::clamp<int64_t>(pos, 0, s->length);
  std::memmove(s->bytes + pos + total, s->bytes + pos, size_t(s->length - pos));
  for (int64_t r = 0; r < rounds; ++r) std::memcpy(s->bytes + pos + r * n, run.bytes, size_t(n));
  NoteEdit(s);
  s->length += int32_t(total);
  s->bytes[s->length] = 0;
  return total;
}

struct CellRun {
  const Value* cells = nullptr;
  int64_t n = 0;
  Value single;
  CellVector own;
};

// The cells a value puts into a block: the values of a block from its position (unless only),
// else the value itself.
void CellsToInsert(CellRun* run, const Value& value, bool only, const Series* target) {
  if (value.type == T_BLOCK && !only) {
    run->cells = CellsAt(value);
    run->n = RemainingLength(value);
    if (value.series == target) {
      run->own.assign(run->cells, run->cells + run->n);
      run->cells = run->own.data();
    }
  } else {
    run->single = value;
    run->cells = &run->single;
    run->n = 1;
  }
}

int64_t InsertRepeatedCells(Series* s, int64_t pos, const CellRun& run, int64_t rounds) {
  int64_t n = run.n;
  if (n == 0 || rounds <= 0) return 0;
  if (rounds > kMaxSeriesLength / n) RaiseError("out-of-memory");
  int64_t total = n * rounds;
  Reserve(s, total);
  pos = std::clamp<int64_t>(pos, 0, s->length);
  std::memmove(static_cast<void*>(s->cells + pos + total), s->cells + pos, sizeof(Value) * size_t(s->length - pos));
  for (int64_t r = 0; r < rounds; ++r)
    std::memcpy(static_cast<void*>(s->cells + pos + r * n), run.cells, sizeof(Value) * size_t(n));
  bool atTail = pos == s->length;
  s->length += int32_t(total);
  if (atTail) NoteAppended(s, int32_t(pos));
  else NoteEdit(s);
  return total;
}

// ---- copy ----

// Deep copies keep one copy per block and position, so a block that holds itself (or one block
// held twice) comes out with the same shape instead of recursing for ever.
struct CopyKey {
  Series* series;
  int32_t index;
  bool operator==(const CopyKey& o) const { return series == o.series && index == o.index; }
};
struct CopyKeyHash {
  size_t operator()(const CopyKey& k) const {
    return std::hash<Series*>()(k.series) ^ size_t(k.index) * 0x9E3779B97F4A7C15ull;
  }
};
using CopyMap = std::unordered_map<CopyKey, Series*, CopyKeyHash, std::equal_to<CopyKey>,
                                   gc_allocator<std::pair<const CopyKey, Series*>>>;

Value* CopyObject(Value* result, const Value& v) {
  Context* from = v.object;
  Context* ctx = NewContext(from->parent, from->count > 0 ? from->count : 1);
  MakeObject(result, ctx);
  Sym self = Intern("self");
  for (int32_t i = 0; i < from->count; ++i) {
    // The copy's own self names the copy, not the object it was made from.
    if (from->names[i] == self && from->values[i].type == T_OBJECT && from->values[i].object == from)
      ContextAppend(ctx, from->names[i], *result);
    else
      ContextAppend(ctx, from->names[i], from->values[i]);
  }
  return result;
}

Value* CopyPart(Value* result, const Value& v, int32_t part) {
  int32_t from = ClampedIndex(v);
  int32_t n = RemainingLength(v);
  if (part >= 0 && part < n) n = part;
  Series* s = NewSeries(static_cast<SeriesKind>(v.series->kind), n);
  if (IsBlockLike(v.type))
    InsertCells(s, 0, v.series->cells + from, n);
  else
    AppendBytes(s, v.series->bytes + from, size_t(n));
  return MakeSeriesValue(result, v.type, s);
}

// A block copied with every nested series and object copied too, all the way down.
Value* CopyDeep(Value* result, const Value& v, int32_t part, CopyMap& done) {
  CheckStack();
  CopyPart(result, v, part);
  if (part < 0) done[CopyKey{v.series, ClampedIndex(v)}] = result->series;
  Series* s = result->series;
  for (int32_t i = 0; i < s->length; ++i) {
    Value& cell = s->cells[i];
    int t = cell.type;
    if (t == T_OBJECT) {
      Value copy;
      CopyObject(&copy, cell);
      s->cells[i] = copy;
    } else if (IsTextLike(t) || t == T_BINARY) {
      Value copy;
      CopyPart(&copy, cell, -1);
      s->cells[i] = copy;
    } else if (IsBlockLike(t)) {
      auto found = done.find(CopyKey{cell.series, ClampedIndex(cell)});
      Value copy;
      if (found != done.end())
        MakeSeriesValue(&copy, t, found->second);
      else
        CopyDeep(&copy, cell, -1, done);
      s->cells[i] = copy;
    }
  }
  return result;
}

}  // namespace

// ---- shared rules ----

int32_t PartCount(const Value& target, const Value& range) {
  int32_t rem = HasSeries(target.type) ? RemainingLength(target) : 0;
  int64_t n = rem;
  if (range.type == T_INTEGER) {
    n = range.integer;
  } else if (range.type == T_DECIMAL) {
    // Compared before the cast, which is undefined for a double outside the integer range.
    n = !(range.decimal > 0) ? 0 : (range.decimal >= double(rem) ? rem : int64_t(range.decimal));
  } else if (HasSeries(range.type) && range.type != T_BITSET) {
    if (HasSeries(target.type) && range.series == target.series)
      n = int64_t(ClampedIndex(range)) - ClampedIndex(target);
    else
      n = RemainingLength(range);
  }
  return int32_t(std::clamp<int64_t>(n, 0, rem));
}

void AppendFormedText(Series* out, const Value& v) {
  if (v.type == T_BLOCK) {
    // Each value formed, nothing between them. Read by index: a block inside itself is fine.
    for (int32_t i = ClampedIndex(v); i < v.series->length; ++i) {
      Value cell = v.series->cells[i];
      WriteValue(out, cell, false);
    }
  } else {
    WriteValue(out, v, false);
  }
}

Value* InsertIntoSeries(Value* result, const Value& target, const Value& value, bool only, int64_t dup) {
  Value t = target;
  *result = t;
  if (dup <= 0) return result;
  Series* s = t.series;
  if (IsBlockLike(t.type)) {
    CellRun run;
    CellsToInsert(&run, value, only, s);
    int32_t p = ClampedIndex(t);
    result->index = int32_t(p + InsertRepeatedCells(s, p, run, dup));
  } else if (IsTextLike(t.type)) {
    ByteRun run;
    TextToInsert(&run, value, s);
    int32_t p = ClampedIndex(t);
    result->index = int32_t(p + InsertRepeatedBytes(s, p, run, dup));
  } else if (t.type == T_BINARY) {
    ByteRun run;
    BytesToInsert(&run, value, s);
    InsertRepeatedBytes(s, ClampedIndex(t), run, dup);
  }
  return result;
}

Value* AppendToSeries(Value* result, const Value& target, const Value& value, bool only) {
  Value t = target;
  if (!(IsBlockLike(t.type) || IsTextLike(t.type) || t.type == T_BINARY)) {
    *result = t;
    return result;
  }
  Value atTail = t;
  atTail.index = t.series->length;
  InsertIntoSeries(result, atTail, value, only, 1);
  *result = t;
  result->index = 0;
  return result;
}

Value* ChangeSeries(Value* result, const Value& target, const Value& value, int64_t part, bool only, int64_t dup) {
  Value t = target;
  *result = t;
  int64_t take = part < 0 ? 1 : part;
  if (IsBlockLike(t.type)) {
    if (dup <= 0) return result;
    Series* s = t.series;
    CellRun run;
    CellsToInsert(&run, value, only, s);
    int32_t p = ClampedIndex(t);
    // Each round takes out `take` values just after what the previous rounds put in, which
    // adds up to taking take * rounds values of the old tail at p.
    int64_t left = s->length - p;
    RemoveAt(s, p, std::min<int64_t>(take * dup, left));
    result->index = int32_t(p + InsertRepeatedCells(s, p, run, dup));
  } else if (IsTextLike(t.type) || t.type == T_BINARY) {
    Series* s = t.series;
    ByteRun run;
    if (t.type == T_BINARY)
      BytesToInsert(&run, value, s);
    else
      TextToInsert(&run, value, s);
    int32_t p = ClampedIndex(t);
    RemoveAt(s, p, std::min<int64_t>(take, s->length - p));
    result->index = int32_t(p + InsertRepeatedBytes(s, p, run, 1));
  }
  return result;
}

Value* CopyValue(Value* result, const Value& v, int32_t part, bool deep) {
  if (v.type == T_OBJECT) return CopyObject(result, v);
  if (!(IsBlockLike(v.type) || IsTextLike(v.type) || v.type == T_BINARY)) {
    *result = v;
    return result;
  }
  if (deep && IsBlockLike(v.type)) {
    CopyMap done;
    return CopyDeep(result, v, part, done);
  }
  return CopyPart(result, v, part);
}

// ---- natives ----

Value* N_insert(Value* result, Value* args, int count) {
  if (Value* r = TryPort(PORT_OP_INSERT, result, args, count)) return r;
  // /part is accepted and has no effect on insertion.
  return InsertIntoSeries(result, args[0], args[1], RefUsed(args, count, 4), DupRounds(args, count, 5));
}

Value* N_append(Value* result, Value* args, int count) {
  if (Value* r = TryPort(PORT_OP_APPEND, result, args, count)) return r;
  return AppendToSeries(result, args[0], args[1], RefUsed(args, count, 2));
}

Value* N_change(Value* result, Value* args, int count) {
  if (Value* r = TryPort(PORT_OP_CHANGE, result, args, count)) return r;
  int64_t part = RefUsed(args, count, 2) ? PartCount(args[0], args[3]) : -1;
  return ChangeSeries(result, args[0], args[1], part, RefUsed(args, count, 4), DupRounds(args, count, 5));
}

Value* N_remove(Value* result, Value* args, int count) {
  if (Value* r = TryPort(PORT_OP_REMOVE, result, args, count)) return r;
  Value t = args[0];
  *result = t;
  if (!IsEditable(t.type)) return result;
  int32_t n = RefUsed(args, count, 1) ? PartCount(t, args[2]) : 1;
  RemoveAt(t.series, ClampedIndex(t), n);
  return result;
}

Value* N_clear(Value* result, Value* args, int count) {
  if (Value* r = TryPort(PORT_OP_CLEAR, result, args, count)) return r;
  Value t = args[0];
  *result = t;
  if (!IsEditable(t.type)) return result;
  int32_t p = ClampedIndex(t);
  RemoveAt(t.series, p, t.series->length - p);
  return result;
}

Value* N_copy(Value* result, Value* args, int count) {
  if (Value* r = TryPort(PORT_OP_COPY, result, args, count)) return r;
  int32_t part = RefUsed(args, count, 1) ? PartCount(args[0], args[2]) : -1;
  return CopyValue(result, args[0], part, RefUsed(args, count, 3));
}

Value* N_reverse(Value* result, Value* args, int count) {
  Value t = args[0];
  if (t.type == T_PAIR) return MakePair(result, t.pair.y, t.pair.x);
  *result = t;
  if (!IsEditable(t.type)) return result;
  Series* s = t.series;
  int64_t from = ClampedIndex(t), end = s->length;
  if (RefUsed(args, count, 1)) {
    const Value& range = args[2];
    if (range.type == T_INTEGER)
      end = from + range.integer;
    else if (range.type == T_DECIMAL && !std::isnan(range.decimal))
      end = from + int64_t(std::max(-1e18, std::min(1e18, range.decimal)));
    else if (HasSeries(range.type) && range.type != T_BITSET)
      end = range.index;
    end = std::min<int64_t>(end, s->length);
  }
  if (end <= from) return result;
  NoteEdit(s);
  if (s->kind == SK_VALUES)
    std::reverse(s->cells + from, s->cells + end);
  else
    std::reverse(s->bytes + from, s->bytes + end);
  return result;
}

// Blocks carry no per-value line-break markers here, so new-line records nothing.
Value* N_new_line(Value* result, Value* args, int) {
  *result = args[0];
  return result;
}

Value* N_new_line_q(Value* result, Value*, int) { return MakeLogic(result, false); }

Value* N_as_string(Value* result, Value* args, int) {
  if (args[0].type != T_BINARY) {
    *result = args[0];
    return result;
  }
  return MakeSeriesValue(result, T_STRING, args[0].series, 0);
}

Value* N_as_binary(Value* result, Value* args, int) {
  if (args[0].type != T_STRING) {
    *result = args[0];
    return result;
  }
  return MakeSeriesValue(result, T_BINARY, args[0].series, 0);
}
