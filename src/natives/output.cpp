// Writing values out: print, prin, probe, mold, form, reform.
#include <cstdio>

#include "core/series.h"
#include "eval/eval.h"
#include "eval/natives.h"
#include "syntax/mold.h"

namespace {

// A block goes through ReduceBlock before it is formed; any other value is formed as it is.
void Write(const Value& v, bool newline) {
  Value text;
  if (v.type == T_BLOCK) {
    Value reduced;
    ReduceBlock(&reduced, v);
    Form(&text, reduced);
  } else {
    Form(&text, v);
  }
  std::fwrite(text.series->text, 1, size_t(text.series->length), stdout);
  if (newline) std::fputc('\n', stdout);
  // Flushed after every write, so print and prin output shows up immediately.
  std::fflush(stdout);
}

}  // namespace

Value* N_print(Value* result, Value* args, int) {
  Write(args[0], true);
  return MakeNone(result);
}

Value* N_prin(Value* result, Value* args, int) {
  Write(args[0], false);
  return MakeNone(result);
}

Value* N_probe(Value* result, Value* args, int) {
  Value text;
  Mold(&text, args[0]);
  std::fwrite(text.series->text, 1, size_t(text.series->length), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
  *result = args[0];
  return result;
}

Value* N_mold(Value* result, Value* args, int count) {
  Mold(result, args[0]);
  Series* s = result->series;
  // With refinement 1 on any block, the first and last characters of the molded text are dropped,
  // so "[1 2]" becomes "1 2". The length check keeps shorter text intact.
  if (RefUsed(args, count, 1) && IsAnyBlock(args[0].type) && s->length > 1) {
    RemoveAt(s, s->length - 1, 1);
    RemoveAt(s, 0, 1);
  }
  return result;
}

Value* N_form(Value* result, Value* args, int) { return Form(result, args[0]); }

Value* N_reform(Value* result, Value* args, int) {
  // Only blocks are reduced; other values are formed directly.
  if (!IsAnyBlock(args[0].type)) return Form(result, args[0]);
  Value reduced;
  ReduceBlock(&reduced, args[0]);
  return Form(result, reduced);
}
