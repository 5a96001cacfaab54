// Object creation: the shared spec evaluation, cloning a prototype (deep copies of its series,
// functions re-created over the clone), with, and the reflection blocks.
#include "eval/object.h"

#include <unordered_map>

#include "core/gc.h"
#include "core/series.h"
#include "core/stack.h"
#include "eval/eval.h"
#include "eval/function.h"
#include "syntax/source_lines.h"

namespace {

// Deep copies of series. A memo maps each series met to its copy, so a block that holds itself
// (or one series reached twice) is copied once and the copy keeps that shape.
struct DeepCopier {
  bool paths = false;  // function bodies: paths are copied too, their words get rebound
  bool texts = true;   // strings and binaries are copied too
  // Rebinding: words bound to fromFrame go to toFrame, words bound to fromObject to toObject.
  Context* fromFrame = nullptr;
  Context* toFrame = nullptr;
  Context* fromObject = nullptr;
  Context* toObject = nullptr;
  std::unordered_map<Series*, Series*, std::hash<Series*>, std::equal_to<Series*>,
                     gc_allocator<std::pair<Series* const, Series*>>>
      memo;

  bool Copies(int t) const {
    return (texts && (t == T_STRING || t == T_BINARY)) || IsAnyBlock(t) || (paths && IsAnyPath(t));
  }

  Series* Copy(Series* s) {
    auto found = memo.find(s);
    if (found != memo.end()) return found->second;
    CheckStack();
    Series* c = NewSeries(SeriesKind(s->kind), s->length);
    c->flags = s->flags;
    memo.emplace(s, c);
    if (s->kind != SK_VALUES) {
      AppendBytes(c, s->bytes, size_t(s->length));
      return c;
    }
    for (int32_t i = 0; i < s->length; ++i) {
      Value v = s->cells[i];
      int t = v.type;
      if (t == T_WORD || t == T_SET_WORD || t == T_GET_WORD) {
        Context* b = v.word.binding;
        if (b && b == fromFrame)
          BindWordCell(&v, toFrame);
        else if (b && b == fromObject)
          BindWordCell(&v, toObject);
      } else if (Copies(t) && v.series) {
        v.series = Copy(v.series);
      }
      AppendValue(c, v);
    }
    if (paths) CopySourceLines(s, c);  // code keeps the lines it was loaded from
    return c;
  }
};

// A user function re-created for a clone: the definer becomes the clone's context, the frame is a
// fresh copy, and the body a deep copy rebound from the old frame and the prototype.
FunctionRecord* CloneFunction(const FunctionRecord* f, Context* proto, Context* clone) {
  FunctionRecord* c = CopyRecord(f);
  c->definer = clone;
  Context* frame = NewContext(clone, f->frame ? f->frame->capacity : 16);
  if (f->frame)
    for (int32_t i = 0; i < f->frame->count; ++i) ContextAppend(frame, f->frame->names[i], f->frame->values[i]);
  c->frame = frame;
  if (HasValueSeries(f->body.type) && f->body.series) {
    DeepCopier copier;
    copier.paths = true;
    copier.fromFrame = f->frame;
    copier.toFrame = frame;
    copier.fromObject = proto;
    copier.toObject = clone;
    c->body.series = copier.Copy(f->body.series);
  }
  return c;
}

// Stores a value under a name in the object's own context, overwriting or appending.
void StoreField(Context* ctx, Sym name, const Value& v) { ContextSet(ctx, name, v); }

// Evaluates an object spec: binds it to the context, adds its top-level set-words (make and
// construct), then walks it with the context current. Each top-level set-word's expression is
// stored under its name; other expressions are evaluated for their effects. An error leaves the
// context current for the trap that catches it to restore.
void EvalObjectSpec(Context* ctx, const Value& spec, bool addSetWords) {
  BindSpec(spec, ctx);
  Series* s = spec.series;
  if (addSetWords) {
    Value none;
    MakeNone(&none);
    for (int32_t i = 0; i < s->length; ++i)
      if (s->cells[i].type == T_SET_WORD && !ContextFind(ctx, s->cells[i].sym))
        ContextAppend(ctx, s->cells[i].sym, none);
  }
  Context* saved = g_current;
  g_current = ctx;
  int32_t pos = 0;
  // A pending break or return stops the spec as it stops any block.
  while (pos < s->length && g_exitState == EXIT_NONE) {
    Value v;
    if (s->cells[pos].type == T_SET_WORD) {
      Sym name = s->cells[pos].sym;
      ++pos;
      EvalNext(&v, spec, &pos);
      StoreField(ctx, name, v);
    } else {
      EvalNext(&v, spec, &pos);
    }
  }
  g_current = saved;
}

// Fields a spec adds to a prototype: its top-level set-words the prototype lacks.
int32_t NewFields(Context* proto, const Value& spec) {
  if (spec.type != T_BLOCK) return 0;
  int32_t n = 0;
  for (int32_t i = 0; i < spec.series->length; ++i)
    if (spec.series->cells[i].type == T_SET_WORD && !ContextFind(proto, spec.series->cells[i].sym)) ++n;
  return n;
}

Context* NewObjectContext(Context* proto, Value* self, const Value& spec) {
  Context* ctx = proto ? CloneContext(proto, g_current, NewFields(proto, spec)) : NewContext(g_current);
  MakeObject(self, ctx);
  StoreField(ctx, SelfSymbol(), *self);  // the copied self is overwritten in place
  return ctx;
}

}  // namespace

Series* CopyCode(Series* s, Context* from, Context* to) {
  DeepCopier copier;
  copier.paths = true;
  copier.texts = false;
  copier.fromFrame = from;
  copier.toFrame = to;
  return copier.Copy(s);
}

Sym SelfSymbol() {
  static const Sym self = Intern("self");
  return self;
}

Context* CloneContext(Context* proto, Context* parent, int32_t extra) {
  Context* ctx = NewContext(parent, proto->count + extra);
  for (int32_t i = 0; i < proto->count; ++i) {
    Value v = proto->values[i];
    if ((v.type == T_STRING || v.type == T_BINARY) && v.series) {
      Series* copy = NewSeries(SeriesKind(v.series->kind), v.series->length);
      AppendBytes(copy, v.series->bytes, size_t(v.series->length));
      v.series = copy;
    } else if (IsAnyBlock(v.type) && v.series) {
      DeepCopier copier;  // each field its own copy
      v.series = copier.Copy(v.series);
    } else if (v.type == T_FUNCTION && v.func) {
      MakeFunctionValue(&v, CloneFunction(v.func, proto, ctx));
    }
    ContextAppend(ctx, proto->names[i], v);
  }
  return ctx;
}

Value* MakeObjectFromSpec(Value* result, Context* proto, const Value& spec) {
  Value self;
  Context* ctx = NewObjectContext(proto, &self, spec);
  if (spec.type == T_BLOCK) EvalObjectSpec(ctx, spec, true);
  *result = self;
  return result;
}

Value* MakeObjectWith(Value* result, Context* proto, const Value& spec) {
  Value self;
  Context* ctx = NewObjectContext(proto, &self, spec);
  BindSpec(spec, ctx);
  Series* s = spec.series;
  Context* saved = g_current;
  g_current = ctx;
  int32_t pos = 0;
  while (pos < s->length && g_exitState == EXIT_NONE) {
    const Value cell = s->cells[pos++];
    Value v;
    if (cell.type == T_SET_WORD) {
      EvalNext(&v, spec, &pos);
    } else if (cell.type == T_WORD) {
      if (pos >= s->length) {
        MakeNone(&v);
      } else {
        Value next = s->cells[pos++];
        if (next.type == T_PAREN)
          EvalBlock(&v, next, 0, g_current);
        else
          v = next;
      }
    } else {
      continue;
    }
    StoreField(ctx, cell.sym, v);
  }
  g_current = saved;
  *result = self;
  return result;
}

Value* ObjectWordsBlock(Value* result, const Context* ctx, bool withSelf) {
  MakeBlock(result, ctx->count + 1);
  Value w;
  if (withSelf) AppendValue(result->series, *MakeWord(&w, T_WORD, SelfSymbol()));
  for (int32_t i = 0; i < ctx->count; ++i)
    if (!IsSelfName(ctx->names[i])) AppendValue(result->series, *MakeWord(&w, T_WORD, ctx->names[i]));
  return result;
}

Value* ObjectValuesBlock(Value* result, Context* ctx, bool withObject) {
  MakeBlock(result, ctx->count + 1);
  if (withObject) {
    Value obj;
    AppendValue(result->series, *MakeObject(&obj, ctx));
  }
  for (int32_t i = 0; i < ctx->count; ++i)
    if (!IsSelfName(ctx->names[i])) AppendValue(result->series, ctx->values[i]);
  return result;
}

Value* ObjectBodyBlock(Value* result, const Context* ctx) {
  MakeBlock(result, ctx->count * 2 + 1);
  Value w;
  for (int32_t i = 0; i < ctx->count; ++i) {
    if (IsSelfName(ctx->names[i])) continue;
    AppendValue(result->series, *MakeWord(&w, T_SET_WORD, ctx->names[i]));
    AppendValue(result->series, ctx->values[i]);
  }
  return result;
}

const Value* ObjectField(const Value& obj, const char* name) {
  if (obj.type != T_OBJECT || !obj.object) return nullptr;
  return ContextFind(obj.object, Intern(name));
}

const Value* ObjectFieldOfType(const Value& obj, const char* name, int type) {
  const Value* v = ObjectField(obj, name);
  return v && v->type == type ? v : nullptr;
}
