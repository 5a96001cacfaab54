// Path walks: each element selects from the value before it; set-paths change the container or
// the cell that holds a pair, tuple or date.
#include "eval/path.h"

#include <cmath>
#include <cstdio>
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

bool Is(const Value& v, const char* name) { return IsAnyWord(v.type) && SymCanon(v.sym) == Intern(name); }

// An element as it is used: a get-word gives its word's value, a lit-word becomes a word.
Value Element(const Value& e) {
  Value v = e;
  if (e.type == T_GET_WORD) {
    Value w = e;
    if (Value* found = LookupWord(&w)) v = *found;
  } else if (e.type == T_LIT_WORD) {
    v.type = T_WORD;
  }
  return v;
}

std::string NameOf(const Value& e) { return IsAnyWord(e.type) ? SymName(e.sym) : MoldText(e, false); }

[[noreturn]] void InvalidPath(const Value& e) {
  if (e.type == T_WORD) RaiseError("invalid-path", SymName(e.sym));
  RaiseError("invalid-path", "path");
}

// The head's value: a word is looked up, anything else evaluated as a single value.
bool ResolveHead(Value* out, Value** holder, const Value& head, bool missingIsNone) {
  *holder = nullptr;
  switch (head.type) {
    case T_WORD: {
      Value w = head;
      Value* v = LookupWord(&w);
      if (!v) {
        if (missingIsNone) return MakeNone(out), true;
        RaiseError("not-defined", SymName(head.sym));
      }
      *out = *v;
      *holder = v;
      return true;
    }
    case T_GET_WORD: {
      Value w = head;
      Value* v = LookupWord(&w);
      if (!v) RaiseError("not-defined", SymName(head.sym));
      *out = *v;
      return true;
    }
    case T_LIT_WORD:
      *out = head;
      out->type = T_WORD;
      return true;
    case T_PAREN:
      EvalBlock(out, head, 0, g_current);
      return true;
    default:
      *out = head;
      return true;
  }
}

// Index of the element after the first one equal to the word, or -1.
int32_t FindAfter(const Value& block, const Value& word) {
  int32_t n = RemainingLength(block);
  const Value* cells = CellsAt(block);
  for (int32_t i = 0; i < n; ++i)
    if (ValuesEqual(cells[i], word, false)) return i + 1 < n ? ClampedIndex(block) + i + 1 : -1;
  return -1;
}

Value* SelectDate(Value* out, const Value& d, const Value& e) {
  if (e.type != T_WORD) InvalidPath(e);
  CivilDate c = CivilFromDays(d.date.day);
  if (Is(e, "year")) return MakeInteger(out, c.year);
  if (Is(e, "month")) return MakeInteger(out, c.month);
  if (Is(e, "day")) return MakeInteger(out, c.day);
  if (Is(e, "date")) return MakeDate(out, d.date.day, false, 0, 0, 0);
  if (Is(e, "time")) {
    if (!(d.flags & VF_HAS_TIME)) return MakeNone(out);
    return MakeTime(out, d.date.secs, d.date.nanos);
  }
  if (Is(e, "weekday")) {
    int64_t w = (d.date.day + 3) % 7;
    return MakeInteger(out, (w < 0 ? w + 7 : w) + 1);
  }
  if (Is(e, "yearday")) return MakeInteger(out, d.date.day - DaysFromCivil(c.year, 1, 1) + 1);
  if (Is(e, "zone")) return MakeTime(out, int64_t(d.date.zone) * 60, 0);
  RaiseError("no-field", SymName(e.sym));
}

Value* SelectTime(Value* out, const Value& t, const Value& e) {
  if (e.type != T_WORD) InvalidPath(e);
  if (Is(e, "hour")) return MakeInteger(out, t.time.secs / 3600);
  if (Is(e, "minute")) return MakeInteger(out, (t.time.secs % 3600) / 60);
  if (Is(e, "second")) return MakeDecimal(out, double(t.time.secs % 60) + t.time.nanos / 1e9);
  RaiseError("no-field", SymName(e.sym));
}

Value* JoinFile(Value* out, const Value& base, const Value& e) {
  std::string text(TextAt(base), size_t(RemainingLength(base)));
  if (!text.empty() && text.back() != '/') text += '/';
  if (e.type == T_INTEGER) text += std::to_string(e.integer);
  else if (IsAnyWord(e.type)) text += SymName(e.sym);
  else text.append(TextAt(e), size_t(RemainingLength(e)));
  return MakeStringOfType(out, base.type, text.data(), text.size());
}

// One selection step of a path! walk. Returns false when the walk ended in a call (the result
// is then the call's value).
enum class Step { Selected, Called };

Step SelectStep(Value* cur, const Value& path, int32_t i, const Value& block, int32_t* pos, bool get) {
  Value e = Element(path.series->cells[i]);
  Value out;
  switch (cur->type) {
    case T_OBJECT: {
      Sym name = IsAnyWord(e.type) ? e.sym : Intern(NameOf(e));
      Value* field = ContextFind(cur->object, name);
      if (!field) {
        if (get) return MakeNone(cur), Step::Selected;
        RaiseError("no-field", SymName(name));
      }
      if (!get && IsAnyFunction(field->type)) {
        Sym refs[kMaxPathRefinements];
        int n = 0;
        for (int32_t k = i + 1; k < path.series->length && n < kMaxPathRefinements; ++k)
          if (path.series->cells[k].type == T_WORD) refs[n++] = path.series->cells[k].sym;
        FunctionRecord* f = field->func;
        CallFromBlock(cur, f, block, pos, refs, n);
        return Step::Called;
      }
      *cur = *field;
      return Step::Selected;
    }
    case T_STRING:
    case T_BINARY:
    case T_BLOCK:
      if (e.type == T_INTEGER) {
        int64_t n = e.integer;
        if (n < 1 || n > RemainingLength(*cur)) {
          if (get) return Step::Selected;
          RaiseError("out-of-range");
        }
        int32_t at = ClampedIndex(*cur) + int32_t(n) - 1;
        if (cur->type == T_BLOCK) *cur = cur->series->cells[at];
        else MakeChar(cur, cur->series->bytes[at]);
        return Step::Selected;
      }
      if (cur->type == T_BLOCK && e.type == T_WORD) {
        int32_t at = FindAfter(*cur, e);
        if (at < 0) {
          if (get) return MakeNone(cur), Step::Selected;
          RaiseError("no-field", SymName(e.sym));
        }
        *cur = cur->series->cells[at];
        return Step::Selected;
      }
      if (get) return Step::Selected;
      InvalidPath(e);
    default:
      break;
  }
  if (get) {
    if (g_handlers[cur->type].select && e.type == T_WORD && cur->type == T_STRUCT)
      g_handlers[cur->type].select(cur, *cur, e);
    return Step::Selected;
  }
  switch (cur->type) {
    case T_FILE:
    case T_URL:
    case T_EMAIL:
      if (e.type == T_INTEGER || e.type == T_STRING || e.type == T_FILE || e.type == T_WORD || e.type == T_LIT_WORD) {
        JoinFile(cur, Value(*cur), e);
        return Step::Selected;
      }
      RaiseError("invalid-path", "path");
    case T_TUPLE:
      if (e.type == T_INTEGER) {
        if (e.integer < 1 || e.integer > cur->len) RaiseError("out-of-range");
        MakeInteger(cur, cur->tuple[e.integer - 1]);
        return Step::Selected;
      }
      InvalidPath(e);
    case T_PAIR:
      if (e.type == T_INTEGER) {
        MakeInteger(cur, e.integer == 1 ? cur->pair.x : (e.integer == 2 ? cur->pair.y : 0));
        return Step::Selected;
      }
      if (e.type == T_WORD) {
        if (Is(e, "x")) return MakeInteger(cur, cur->pair.x), Step::Selected;
        if (Is(e, "y")) return MakeInteger(cur, cur->pair.y), Step::Selected;
        RaiseError("no-field", SymName(e.sym));
      }
      RaiseError("invalid-path", "path");
    case T_DATE:
      SelectDate(&out, *cur, e);
      *cur = out;
      return Step::Selected;
    case T_TIME:
      SelectTime(&out, *cur, e);
      *cur = out;
      return Step::Selected;
    default:
      if (g_handlers[cur->type].select) {
        g_handlers[cur->type].select(&out, *cur, e);
        *cur = out;
        return Step::Selected;
      }
      InvalidPath(e);
  }
}

int64_t RoundAway(double d) {
  double r = std::round(d);
  if (!(r > -9.2233720368547758e18) || r >= 9.2233720368547758e18) return INT64_MIN;
  return int64_t(r);
}

void AssignDate(Value* d, const Value& e, const Value& v) {
  if (e.type != T_WORD) return;
  CivilDate c = CivilFromDays(d->date.day);
  if (Is(e, "year") || Is(e, "month") || Is(e, "day")) {
    int64_t n = v.type == T_INTEGER ? v.integer : 0;
    int64_t y = c.year, m = c.month, day = c.day;
    if (Is(e, "year")) y = n;
    else if (Is(e, "month")) m = n;
    else day = n;
    d->date.day = DaysFromCivil(y, m, day);
  } else if (Is(e, "date")) {
    if (v.type != T_DATE) RaiseError("invalid-arg", "date");
    d->date.day = v.date.day;
  } else if (Is(e, "zone")) {
    if (v.type == T_TIME) d->date.zone = int32_t(v.time.secs / 60);
    else if (v.type == T_DATE) d->date.zone = v.date.zone;
    else if (v.type == T_INTEGER) d->date.zone = int32_t(v.integer * 60);
    else RaiseError("invalid-arg", "zone");
  } else if (Is(e, "time")) {
    if (v.type == T_NONE) {
      d->date.secs = 0;
      d->date.nanos = 0;
      d->date.zone = 0;
      d->flags &= uint8_t(~VF_HAS_TIME);
      return;
    }
    if (v.type == T_TIME) {
      d->date.secs = v.time.secs;
      d->date.nanos = v.time.nanos;
    } else if (v.type == T_DATE) {
      d->date.secs = v.date.secs;
      d->date.nanos = v.date.nanos;
    } else if (v.type == T_INTEGER) {
      d->date.secs = v.integer;
      d->date.nanos = 0;
    } else if (v.type == T_DECIMAL) {
      double f = std::floor(v.decimal);
      d->date.secs = int64_t(f);
      d->date.nanos = int32_t(RoundAway((v.decimal - f) * 1e9));
    } else {
      RaiseError("invalid-arg", "time");
    }
    d->flags |= VF_HAS_TIME;
  } else {
    RaiseError("no-field", SymName(e.sym));
  }
}

void Assign(Value* holder, Value* container, const Value& e, const Value& v) {
  switch (container->type) {
    case T_OBJECT: {
      Sym name = IsAnyWord(e.type) ? e.sym : Intern(NameOf(e));
      ContextSet(container->object, name, v);
      return;
    }
    case T_BLOCK:
      if (e.type == T_WORD) {
        int32_t at = FindAfter(*container, e);
        if (at >= 0) {
          container->series->cells[at] = v;
        } else {
          AppendValue(container->series, e);
          AppendValue(container->series, v);
        }
        return;
      }
      if (e.type == T_INTEGER) {
        if (e.integer < 1 || e.integer > RemainingLength(*container)) RaiseError("out-of-range");
        container->series->cells[ClampedIndex(*container) + e.integer - 1] = v;
      }
      return;
    case T_STRING:
    case T_BINARY:
      if (e.type == T_INTEGER) {
        if (e.integer < 1 || e.integer > RemainingLength(*container)) RaiseError("out-of-range");
        uint8_t b;
        if (v.type == T_CHAR || v.type == T_INTEGER) {
          b = uint8_t(v.integer & 0xFF);
        } else {
          std::string f = MoldText(v, false);
          b = f.empty() ? 0 : uint8_t(f[0]);
        }
        container->series->bytes[ClampedIndex(*container) + e.integer - 1] = b;
      }
      return;
    case T_PAIR: {
      if (!holder || e.type != T_WORD) return;
      int64_t n = v.type == T_INTEGER ? v.integer : (v.type == T_DECIMAL ? RoundAway(v.decimal) : 0);
      if (Is(e, "x")) holder->pair.x = n;
      else if (Is(e, "y")) holder->pair.y = n;
      else RaiseError("no-field", SymName(e.sym));
      return;
    }
    case T_TUPLE:
      if (!holder || e.type != T_INTEGER) return;
      if (e.integer < 1 || e.integer > 10) RaiseError("out-of-range");
      holder->tuple[e.integer - 1] = uint8_t(v.type == T_INTEGER ? v.integer & 0xFF : 0);
      if (e.integer > holder->len) holder->len = uint8_t(e.integer);
      return;
    case T_DATE:
      if (holder) AssignDate(holder, e, v);
      return;
    default:
      if (g_handlers[container->type].assign) g_handlers[container->type].assign(holder ? holder : container, e, v);
      return;
  }
}

}  // namespace

void RegisterPathHandler(int type, PathHandler handler) { g_handlers[type] = handler; }

Value* EvalPath(Value* result, const Value& path, const Value& block, int32_t* pos) {
  Series* s = path.series;
  if (RemainingLength(path) == 0 || s->length == 0) return MakeNone(result);
  Value* holder;
  ResolveHead(result, &holder, s->cells[0], false);
  if (IsAnyFunction(result->type)) {
    Sym refs[kMaxPathRefinements];
    int n = 0;
    for (int32_t k = 1; k < s->length && n < kMaxPathRefinements; ++k)
      if (s->cells[k].type == T_WORD) refs[n++] = s->cells[k].sym;
    FunctionRecord* f = result->func;
    return CallFromBlock(result, f, block, pos, refs, n);
  }
  for (int32_t i = 1; i < s->length; ++i)
    if (SelectStep(result, path, i, block, pos, false) == Step::Called) break;
  return result;
}

Value* GetPath(Value* result, const Value& path) {
  Series* s = path.series;
  if (s->length == 0) return MakeNone(result);
  Value* holder;
  ResolveHead(result, &holder, s->cells[0], false);
  Value dummy;
  int32_t pos = 0;
  MakeBlock(&dummy, 1);
  for (int32_t i = 1; i < s->length; ++i) SelectStep(result, path, i, dummy, &pos, true);
  return result;
}

void SetPath(const Value& path, const Value& value) {
  Series* s = path.series;
  if (s->length == 0) return;
  Value cur;
  Value* holder;
  ResolveHead(&cur, &holder, s->cells[0], true);
  if (s->length == 1) {
    if (holder) *holder = value;
    return;
  }
  int32_t last = s->length - 1;
  for (int32_t i = 1; i < last && cur.type == T_OBJECT; ++i) {
    Value e = Element(s->cells[i]);
    if (!IsAnyWord(e.type)) RaiseError("no-field", "?");
    Value* field = ContextFind(cur.object, e.sym);
    if (!field) RaiseError("no-field", SymName(e.sym));
    holder = field;
    cur = *field;
  }
  Assign(holder, &cur, Element(s->cells[last]), value);
}
