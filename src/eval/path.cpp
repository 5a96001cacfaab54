// Path walks: each element selects from the value before it; set-paths change the container or
// the cell that holds a pair, tuple or date.
#include "eval/path.h"

#include <cmath>
#include <string>

#include "core/calendar.h"
#include "core/compare.h"
#include "core/context.h"
#include "core/errors.h"
#include "core/series.h"
#include "eval/eval.h"
#include "eval/function.h"
#include "syntax/mold.h"

namespace {

constexpr int kMaxPathRefinements = 32;

PathHandler g_handlers[kTypeCount];

// How one selection step went; a path! raises the matching error, a get-path keeps its value.
enum PathSelect { PATH_OK, PATH_NO_FIELD, PATH_OUT_OF_RANGE, PATH_INVALID, PATH_HANDLER };

// Canon ids of the part names that pairs, dates and times answer to.
struct PartNames {
  Sym x, y, year, month, day, date, time, weekday, yearday, zone, hour, minute, second;
};
const PartNames& Parts() {
  static const PartNames names = [] {
    auto c = [](const char* n) { return SymCanon(Intern(n)); };
    return PartNames{c("x"),       c("y"),       c("year"), c("month"), c("day"),    c("date"),  c("time"),
                     c("weekday"), c("yearday"), c("zone"), c("hour"),  c("minute"), c("second")};
  }();
  return names;
}

inline bool Is(const Value& e, Sym canon) { return e.type == T_WORD && SymCanon(e.sym) == canon; }

// An element as it is used: a get-word gives its word's value (itself when not found), a lit-word
// becomes a word. Lookups go through the path's own cells, which keep their lookup caches.
Value Element(Value* e) {
  Value v = *e;
  if (e->type == T_GET_WORD) {
    if (Value* found = LookupWord(e)) v = *found;
  } else if (e->type == T_LIT_WORD) {
    v.type = T_WORD;
  }
  return v;
}

// The name an element selects an object field by: a word's name, else the element's formed text.
Sym ElementName(const Value& e) { return IsAnyWord(e.type) ? e.sym : Intern(MoldText(e, false)); }

[[noreturn]] void InvalidPath(const Value& e) {
  if (e.type == T_WORD) RaiseError("invalid-path", SymName(e.sym));
  RaiseError("invalid-path", "path");
}

[[noreturn]] void RaiseSelect(PathSelect r, const Value& e) {
  if (r == PATH_NO_FIELD) RaiseError("no-field", IsAnyWord(e.type) ? SymName(e.sym) : "?");
  if (r == PATH_OUT_OF_RANGE) RaiseError("out-of-range");
  InvalidPath(e);
}

// The head's value: a word is looked up (holder is then its cell), anything else is evaluated as
// a single value. A word not found raises "not-defined", or gives none when missingIsNone.
void ResolveHead(Value* out, Value** holder, Value* headCell, bool missingIsNone) {
  *holder = nullptr;
  const Value head = *headCell;
  switch (head.type) {
    case T_WORD:
    case T_GET_WORD: {
      Value* v = LookupWord(headCell);
      if (!v) {
        if (missingIsNone) {
          MakeNone(out);
          return;
        }
        RaiseError("not-defined", SymName(head.sym));
      }
      *out = *v;
      *holder = v;
      return;
    }
    case T_LIT_WORD:
      *out = head;
      out->type = T_WORD;
      return;
    case T_PAREN: EvalBlock(out, head, 0, g_current); return;
    default: *out = head; return;
  }
}

// Calls a function reached by a path: the word! elements from `from` on are its refinements.
Value* CallThroughPath(Value* result, FunctionRecord* f, const Series* path, int32_t from, const Value& block,
                       int32_t* pos) {
  Sym refs[kMaxPathRefinements];
  int n = 0;
  for (int32_t k = from; k < path->length && n < kMaxPathRefinements; ++k)
    if (path->cells[k].type == T_WORD) refs[n++] = path->cells[k].sym;
  return CallFromBlock(result, f, block, pos, refs, n);
}

// Position of the value after the first element equal to the word, from the block's index on;
// -1 when the word is missing or last.
int32_t FindAfter(const Value& block, const Value& word) {
  int32_t n = RemainingLength(block);
  const Value* cells = CellsAt(block);
  for (int32_t i = 0; i < n; ++i)
    if (ValuesEqual(cells[i], word, false)) return i + 1 < n ? ClampedIndex(block) + i + 1 : -1;
  return -1;
}

// Position of element n (1-based) of a series from its index, or -1 outside the series.
int32_t SeriesSlot(const Value& series, const Value& e) {
  if (e.type != T_INTEGER || e.integer < 1 || e.integer > RemainingLength(series)) return -1;
  return ClampedIndex(series) + int32_t(e.integer - 1);
}

PathSelect SelectDate(Value* out, const Value& d, const Value& e) {
  if (e.type != T_WORD) return PATH_INVALID;
  const PartNames& p = Parts();
  Sym name = SymCanon(e.sym);
  CivilDate c = CivilFromDays(d.date.day);
  if (name == p.year)
    MakeInteger(out, c.year);
  else if (name == p.month)
    MakeInteger(out, c.month);
  else if (name == p.day)
    MakeInteger(out, c.day);
  else if (name == p.date)
    MakeDate(out, d.date.day, false, 0, 0, 0);
  else if (name == p.time)
    (d.flags & VF_HAS_TIME) ? MakeTime(out, d.date.secs, d.date.nanos) : MakeNone(out);
  else if (name == p.weekday) {
    int64_t w = d.date.day % 7 + 3;  // (day + 3) mod 7 without overflow, then into 0..6
    w %= 7;
    MakeInteger(out, (w < 0 ? w + 7 : w) + 1);
  } else if (name == p.yearday)
    MakeInteger(out, d.date.day - DaysFromCivil(c.year, 1, 1) + 1);
  else if (name == p.zone)
    MakeTime(out, int64_t(d.date.zone) * 60, 0);
  else
    return PATH_NO_FIELD;
  return PATH_OK;
}

PathSelect SelectTime(Value* out, const Value& t, const Value& e) {
  if (e.type != T_WORD) return PATH_INVALID;
  const PartNames& p = Parts();
  Sym name = SymCanon(e.sym);
  if (name == p.hour)
    MakeInteger(out, t.time.secs / 3600);
  else if (name == p.minute)
    MakeInteger(out, (t.time.secs % 3600) / 60);
  else if (name == p.second)
    MakeDecimal(out, double(t.time.secs % 60) + t.time.nanos / 1e9);
  else
    return PATH_NO_FIELD;
  return PATH_OK;
}

// file/url/email joined with an element: one "/" between the two texts.
PathSelect JoinFile(Value* out, const Value& base, const Value& e) {
  std::string text(TextView(base));
  if (!text.empty() && text.back() != '/') text += '/';
  if (e.type == T_INTEGER)
    text += std::to_string(e.integer);
  else if (e.type == T_WORD)
    text += SymName(e.sym);
  else if (e.type == T_STRING || e.type == T_FILE)
    text += TextView(e);
  else
    return PATH_INVALID;
  MakeStringOfType(out, base.type, text.data(), text.size());
  return PATH_OK;
}

// One selection step from any value but an object (objects may call, so the walks serve them).
PathSelect Select(Value* out, const Value& cur, const Value& e) {
  switch (cur.type) {
    case T_STRING:
    case T_BINARY:
    case T_BLOCK: {
      if (e.type == T_INTEGER) {
        int32_t at = SeriesSlot(cur, e);
        if (at < 0) return PATH_OUT_OF_RANGE;
        if (cur.type == T_BLOCK)
          *out = cur.series->cells[at];
        else
          MakeChar(out, cur.series->bytes[at]);
        return PATH_OK;
      }
      if (cur.type == T_BLOCK && e.type == T_WORD) {
        int32_t at = FindAfter(cur, e);
        if (at < 0) return PATH_NO_FIELD;
        *out = cur.series->cells[at];
        return PATH_OK;
      }
      return PATH_INVALID;
    }
    case T_FILE:
    case T_URL:
    case T_EMAIL: return JoinFile(out, cur, e);
    case T_TUPLE: {
      if (e.type != T_INTEGER) return PATH_INVALID;
      int count = cur.len == 0 ? 3 : (cur.len > 10 ? 10 : cur.len);
      if (e.integer < 1 || e.integer > count) return PATH_OUT_OF_RANGE;
      MakeInteger(out, cur.tuple[e.integer - 1]);
      return PATH_OK;
    }
    case T_PAIR: {
      const PartNames& p = Parts();
      if (e.type == T_INTEGER)
        MakeInteger(out, e.integer == 1 ? cur.pair.x : (e.integer == 2 ? cur.pair.y : 0));
      else if (Is(e, p.x))
        MakeInteger(out, cur.pair.x);
      else if (Is(e, p.y))
        MakeInteger(out, cur.pair.y);
      else
        return e.type == T_WORD ? PATH_NO_FIELD : PATH_INVALID;
      return PATH_OK;
    }
    case T_DATE: return SelectDate(out, cur, e);
    case T_TIME: return SelectTime(out, cur, e);
    case T_IMAGE:
    case T_STRUCT: {
      const PathHandler& h = g_handlers[cur.type];
      if (!h.select || (cur.type == T_STRUCT && e.type != T_WORD)) return PATH_INVALID;
      return PATH_HANDLER;  // the caller runs the handler, which raises its own errors
    }
    default: return PATH_INVALID;
  }
}

// A handler's selection for a get-path: an error it raises leaves the value as it was.
bool SelectQuietly(Value* out, const Value& cur, const Value& e) {
  ContextGuard context;
  try {
    TrapGuard trap;
    g_handlers[cur.type].select(out, cur, e);
    return true;
  } catch (const ScriptError&) {
    return false;
  }
}

// ---- set-path assignments ----

// Rounded half away from zero; values beyond the integer range give the smallest integer.
int64_t RoundAway(double d) {
  double r = std::round(d);
  if (!(r > -9.2233720368547758e18) || r >= 9.2233720368547758e18) return INT64_MIN;
  return int64_t(r);
}

// The integer a year, month or day is set from.
int64_t DatePartValue(const Value& v, const char* part) {
  if (v.type == T_INTEGER) return v.integer;
  if (v.type == T_DECIMAL && std::isfinite(v.decimal) && std::fabs(v.decimal) < 9.2e18) return int64_t(v.decimal);
  RaiseError("invalid-arg", part);
}

void AssignDateTime(Value* d, const Value& v) {
  switch (v.type) {
    case T_NONE:
      d->date.secs = 0;
      d->date.nanos = 0;
      d->date.zone = 0;
      d->flags &= uint8_t(~VF_HAS_TIME);
      return;
    case T_TIME:
      d->date.secs = v.time.secs;
      d->date.nanos = v.time.nanos;
      break;
    case T_DATE:
      d->date.secs = v.date.secs;
      d->date.nanos = v.date.nanos;
      break;
    case T_INTEGER:
      d->date.secs = v.integer;
      d->date.nanos = 0;
      break;
    case T_DECIMAL: {
      if (!std::isfinite(v.decimal) || std::fabs(v.decimal) >= 9.2e18) RaiseError("invalid-arg", "time");
      double whole = std::floor(v.decimal);
      int64_t secs = int64_t(whole);
      int64_t nanos = RoundAway((v.decimal - whole) * 1e9);
      if (nanos >= 1000000000) ++secs, nanos -= 1000000000;  // 0.9999999999 rounds up to a second
      d->date.secs = secs;
      d->date.nanos = int32_t(nanos);
      break;
    }
    default: RaiseError("invalid-arg", "time");
  }
  d->flags |= VF_HAS_TIME;
}

void AssignDate(Value* d, const Value& e, const Value& v) {
  if (e.type != T_WORD) return;
  const PartNames& p = Parts();
  Sym name = SymCanon(e.sym);
  if (name == p.year || name == p.month || name == p.day) {
    CivilDate c = CivilFromDays(d->date.day);
    int64_t y = c.year, m = c.month, day = c.day;
    if (name == p.year)
      y = DatePartValue(v, "year");
    else if (name == p.month)
      m = DatePartValue(v, "month");
    else
      day = DatePartValue(v, "day");
    d->date.day = DaysFromCivil(y, m, day);
  } else if (name == p.date) {
    if (v.type != T_DATE) RaiseError("invalid-arg", "date");
    d->date.day = v.date.day;
  } else if (name == p.zone) {
    if (v.type == T_TIME)
      d->date.zone = int32_t(v.time.secs / 60);
    else if (v.type == T_DATE)
      d->date.zone = v.date.zone;
    else if (v.type == T_INTEGER)
      d->date.zone = int32_t(v.integer * 60);
    else
      RaiseError("invalid-arg", "zone");
  } else if (name == p.time) {
    AssignDateTime(d, v);
  } else {
    RaiseError("no-field", SymName(e.sym));
  }
}

// The last step of a set-path. holder is the cell that holds the container (a variable or an
// object field), or null when the container was computed; pairs, tuples and dates change there.
void Assign(Value* holder, const Value& container, const Value& e, const Value& v) {
  switch (container.type) {
    case T_OBJECT:
      if (IsAnyWord(e.type)) ContextSet(container.object, e.sym, v);
      return;
    case T_BLOCK:
      if (e.type == T_WORD) {
        int32_t at = FindAfter(container, e);
        if (at >= 0) {
          container.series->cells[at] = v;
          NoteCellSet(container.series, at);
        } else {
          AppendValue(container.series, e);
          AppendValue(container.series, v);
        }
      } else if (e.type == T_INTEGER) {
        int32_t at = SeriesSlot(container, e);
        if (at < 0) RaiseError("out-of-range");
        container.series->cells[at] = v;
        NoteCellSet(container.series, at);
      }
      return;
    case T_STRING:
    case T_BINARY: {
      if (e.type != T_INTEGER) return;
      int32_t at = SeriesSlot(container, e);
      if (at < 0) RaiseError("out-of-range");
      if (v.type == T_CHAR || v.type == T_INTEGER) {
        container.series->bytes[at] = uint8_t(v.integer & 0xFF);
      } else {
        std::string f = MoldText(v, false);
        if (!f.empty()) container.series->bytes[at] = uint8_t(f[0]);  // an empty form changes nothing
      }
      NoteEdit(container.series);
      return;
    }
    case T_PAIR: {
      if (!holder || e.type != T_WORD) return;
      const PartNames& p = Parts();
      int64_t n = v.type == T_INTEGER ? v.integer : (v.type == T_DECIMAL ? RoundAway(v.decimal) : 0);
      if (Is(e, p.x))
        holder->pair.x = n;
      else if (Is(e, p.y))
        holder->pair.y = n;
      else
        RaiseError("no-field", SymName(e.sym));
      return;
    }
    case T_TUPLE:
      if (!holder || e.type != T_INTEGER) return;
      if (e.integer < 1 || e.integer > 10) RaiseError("out-of-range");
      holder->tuple[e.integer - 1] = uint8_t(v.type == T_INTEGER ? v.integer & 0xFF : 0);
      // A tuple grows to show an element set past its end (the bytes between are zero).
      if (holder->len == 0) holder->len = 3;
      if (e.integer > holder->len) holder->len = uint8_t(e.integer);
      return;
    case T_DATE:
      if (holder) AssignDate(holder, e, v);
      return;
    case T_IMAGE:
    case T_STRUCT: {
      const PathHandler& h = g_handlers[container.type];
      if (!h.assign || (container.type == T_STRUCT && e.type != T_WORD)) return;
      Value copy = container;
      h.assign(holder ? holder : &copy, e, v);
      return;
    }
    default: return;
  }
}

}  // namespace

void RegisterPathHandler(int type, PathHandler handler) {
  if (type >= 0 && type < kTypeCount) g_handlers[type] = handler;
}

Value* EvalPath(Value* result, const Value& path, const Value& block, int32_t* pos) {
  Series* s = path.series;
  if (!s || s->length == 0) return MakeNone(result);
  Value* holder;
  ResolveHead(result, &holder, &s->cells[0], false);
  if (IsAnyFunction(result->type)) return CallThroughPath(result, result->func, s, 1, block, pos);
  for (int32_t i = 1; i < s->length; ++i) {
    Value e = Element(&s->cells[i]);
    if (result->type == T_OBJECT) {
      Sym name = ElementName(e);
      Value* field = ContextFind(result->object, name);  // the object's own fields only
      if (!field) RaiseError("no-field", SymName(name));
      if (IsAnyFunction(field->type)) return CallThroughPath(result, field->func, s, i + 1, block, pos);
      *result = *field;
      continue;
    }
    Value out;
    PathSelect r = Select(&out, *result, e);
    if (r == PATH_HANDLER)
      g_handlers[result->type].select(&out, *result, e);
    else if (r != PATH_OK)
      RaiseSelect(r, e);
    *result = out;
  }
  return result;
}

Value* GetPath(Value* result, const Value& path) {
  Series* s = path.series;
  if (!s || s->length == 0) return MakeNone(result);
  Value* holder;
  ResolveHead(result, &holder, &s->cells[0], false);
  for (int32_t i = 1; i < s->length; ++i) {
    Value e = Element(&s->cells[i]);
    if (result->type == T_OBJECT) {
      Value* field = ContextFind(result->object, ElementName(e));
      if (field)
        *result = *field;
      else
        MakeNone(result);
      continue;
    }
    if (result->type == T_BLOCK && e.type == T_WORD) {
      int32_t at = FindAfter(*result, e);
      if (at >= 0)
        *result = result->series->cells[at];
      else
        MakeNone(result);
      continue;
    }
    // Every other step selects as a path! does; where that would fail, the value stays.
    Value out;
    PathSelect r = Select(&out, *result, e);
    if (r == PATH_OK || (r == PATH_HANDLER && SelectQuietly(&out, *result, e))) *result = out;
  }
  return result;
}

void SetPath(const Value& path, const Value& value) {
  Series* s = path.series;
  if (!s || s->length == 0) return;
  if (s->length == 1) {
    // A one-element set-path (made by a conversion) assigns like the set-word it molds as.
    Value w = s->cells[0];
    if (IsAnyWord(w.type)) {
      w.type = T_SET_WORD;
      AssignSetWord(&w, value);
    }
    return;
  }
  Value cur;
  Value* holder;
  ResolveHead(&cur, &holder, &s->cells[0], true);
  int32_t last = s->length - 1;
  // The elements between the head and the last walk through objects; a value of any other type
  // ends the walk and takes the last element.
  for (int32_t i = 1; i < last && cur.type == T_OBJECT; ++i) {
    Value e = Element(&s->cells[i]);
    if (!IsAnyWord(e.type)) RaiseError("no-field", "?");
    Value* field = ContextFind(cur.object, e.sym);
    if (!field) RaiseError("no-field", SymName(e.sym));
    holder = field;
    cur = *field;
  }
  Assign(holder, cur, Element(&s->cells[last]), value);
}
