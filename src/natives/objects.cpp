// Objects and reflection: construct, with, words-of, values-of, body-of, spec-of, help.
#include <cstdio>
#include <string>

#include "core/context.h"
#include "core/series.h"
#include "eval/function.h"
#include "eval/natives.h"
#include "eval/object.h"
#include "syntax/mold.h"

namespace {

// The fallback result of words-of, values-of, body-of and spec-of for any argument they cannot
// describe.
Value* EmptyBlock(Value* result) { return MakeBlock(result, 1); }

void Say(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  // Flushed at once, so help text appears before anything printed later by other code.
  std::fflush(stdout);
}

// "USAGE:" with the argument names of a native, then that it is a native.
std::string NativeUsage(const char* name, const FunctionRecord* f) {
  std::string out = "USAGE:\n\t";
  out += name;
  // The positional argument names follow the native's name, each after one space.
  for (int i = 0; i < f->argCount; ++i) out += std::string(" ") + SymName(f->argNames[i]);
  // arg walks refinementArgNames, one flat list for all refinements: each refinement takes the
  // next refinementArgCounts[r] names. With /a taking 1 and /b taking 2, /a gets index 0 and /b
  // gets 1 and 2.
  int arg = 0;
  for (int r = 0; r < f->refinementCount; ++r) {
    out += std::string(" /") + SymName(f->refinementNames[r]);
    for (int k = 0; k < f->refinementArgCounts[r]; ++k) out += std::string(" ") + SymName(f->refinementArgNames[arg++]);
  }
  out += "\nDESCRIPTION:\n\t";
  out += name;
  out += " is a native value.\n";
  return out;
}

}  // namespace

// construct block /with object: the block is evaluated as make object! does; /with is ignored.
Value* N_construct(Value* result, Value* args, int) { return MakeObjectFromSpec(result, nullptr, args[0]); }

// with prototype spec
Value* N_with(Value* result, Value* args, int) {
  // Anything other than an object prototype with a block spec gives the first argument back
  // unchanged.
  if (args[0].type != T_OBJECT || args[1].type != T_BLOCK) {
    *result = args[0];
    return result;
  }
  return MakeObjectWith(result, args[0].object, args[1]);
}

Value* N_words_of(Value* result, Value* args, int) {
  const Value& v = args[0];
  if (v.type == T_OBJECT) return ObjectWordsBlock(result, v.object, false);
  // For a function, the answer is its stored spec value, and only when that spec holds a series;
  // otherwise the empty block.
  if (v.type == T_FUNCTION && v.func && HasValueSeries(v.func->spec.type)) return &(*result = v.func->spec);
  return EmptyBlock(result);
}

Value* N_values_of(Value* result, Value* args, int) {
  if (args[0].type == T_OBJECT) return ObjectValuesBlock(result, args[0].object, false);
  return EmptyBlock(result);
}

Value* N_body_of(Value* result, Value* args, int) {
  const Value& v = args[0];
  if (v.type == T_OBJECT) return ObjectBodyBlock(result, v.object);
  // Same rule as words-of, but with the function's stored body.
  if (v.type == T_FUNCTION && v.func && HasValueSeries(v.func->body.type)) return &(*result = v.func->body);
  return EmptyBlock(result);
}

Value* N_spec_of(Value* result, Value* args, int) {
  const Value& v = args[0];
  // Only functions are described here; objects and all other values give the empty block.
  if (v.type == T_FUNCTION && v.func && HasValueSeries(v.func->spec.type)) return &(*result = v.func->spec);
  return EmptyBlock(result);
}

// help :word: the argument comes unevaluated.
Value* N_help(Value* result, Value* args, int) {
  const Value& arg = args[0];
  // Called with no word, help prints its own usage text.
  if (arg.type == T_NONE || arg.type == T_UNSET) {
    Say("QUIRB 2 clone -- help\n"
        "  help word        show information about a word\n"
        "  help             this message\n"
        "  Type  help print  to try it.\n");
  } else if (arg.type == T_WORD) {
    const char* name = SymName(arg.sym);
    // The word is looked up through the context chain that begins at g_current.
    Value* v = FindInChain(g_current, arg.sym);
    if (!v)
      Say(std::string(name) + ": undefined\n");
    else if (v->type == T_NATIVE && v->func)
      Say(NativeUsage(name, v->func));
    else if (v->type == T_FUNCTION)
      Say(std::string(name) + " is a function value.\n");
    else
      Say(std::string(name) + " is a " + DatatypeName(v->type) + " value: " + MoldText(*v) + "\n");
  } else {
    // Any argument that is not a word is simply shown molded.
    Say(MoldText(arg) + "\n");
  }
  // help always returns none.
  return MakeNone(result);
}
