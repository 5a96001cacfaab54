// Object creation: the shared spec evaluation and cloning.
#include "eval/object.h"

#include "core/series.h"
#include "eval/eval.h"

namespace {

// Binds the spec to the context, adds its set-words, and evaluates it with the context current.
void EvalObjectSpec(Context* ctx, const Value& spec, bool addSetWords) {
  BindSpec(spec, ctx);
  Series* s = spec.series;
  Value none;
  MakeNone(&none);
  if (addSetWords)
    for (int32_t i = 0; i < s->length; ++i)
      if (s->cells[i].type == T_SET_WORD && !ContextFind(ctx, s->cells[i].sym)) ContextAppend(ctx, s->cells[i].sym, none);
  Context* saved = g_current;
  g_current = ctx;
  int32_t pos = 0;
  while (pos < s->length) {
    const Value& cell = s->cells[pos];
    if (cell.type == T_SET_WORD) {
      Sym name = cell.sym;
      ++pos;
      Value v;
      EvalNext(&v, spec, &pos);
      ContextSet(ctx, name, v);
    } else {
      Value v;
      EvalNext(&v, spec, &pos);
    }
  }
  g_current = saved;
}

}  // namespace

Value* MakeObjectFromSpec(Value* result, Context* proto, const Value& spec) {
  Context* ctx = NewContext(g_current);
  Value self;
  MakeObject(&self, ctx);
  ContextAppend(ctx, Intern("self"), self);
  (void)proto;
  if (spec.type == T_BLOCK) EvalObjectSpec(ctx, spec, true);
  *result = self;
  return result;
}
