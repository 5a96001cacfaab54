// Trapping and non-local exits: try, attempt, disarm, error, catch, throw, break, return, exit,
// comment.
#include <strings.h>

#include <cstring>
#include <string>

#include "core/context.h"
#include "core/errors.h"
#include "core/gc.h"
#include "core/series.h"
#include "eval/eval.h"
#include "eval/natives.h"
#include "natives/construction.h"
#include "syntax/mold.h"

// Number of catch blocks now running; throw raises no-catch while it is zero.
int g_catchDepth = 0;
// Holds a thrown value from throw until the catch that takes it resets it to none.
static Value g_thrownValue;  // static storage: the collector sees what it holds

namespace {

// Copies the text, terminator included, into collector memory, so error records can keep it after
// the string is gone.
const char* GcString(const std::string& s) {
  char* p = static_cast<char*>(GcAllocAtomic(s.size() + 1));
  std::memcpy(p, s.c_str(), s.size() + 1);
  return p;
}

// The error! value that try gives for the last raised error.
Value* MakeTrappedError(Value* out, const Value& block) {
  const ErrorInfo& e = LastError();
  auto* r = GcNew<ErrorRecord>();
  r->near = block.series;
  // Maps a raised id to the code, category and id shown. args selects how the raised arguments
  // fill arg1 to arg3.
  struct Row {
    const char* raised;
    int code;
    const char* type;
    const char* id;
    int args;  // 0 none, 1 arg1 word, 2 expect-arg, 3 generic, 4 arg1+arg2 words, 5 arg1 string
  };
  static const Row rows[] = {
      {"divide-by-zero", 400, "math", "zero-divide", 0}, {"overflow", 401, "math", "overflow", 0},
      {"not-defined", 300, "script", "no-value", 1},
      {"expect-arg", 303, "script", "expect-arg", 2},    {"no-arg", 302, "script", "no-arg", 3},
      {"out-of-range", 300, "script", "out-of-range", 3}, {"no-field", 305, "script", "no-field", 3},
      {"invalid-arg", 305, "script", "invalid-arg", 1},   {"cannot-use", 312, "script", "cannot-use", 4},
      {"past-end", 315, "script", "past-end", 0},         {"cannot-open", 500, "access", "cannot-open", 5},
  };
  const Row* row = nullptr;
  // Raised ids not listed here get no row.
  for (const Row& candidate : rows)
    if (e.id == candidate.raised) row = &candidate;
  auto set = [&](int i, const std::string& text, int kind) {
    r->args[i] = GcString(text);
    r->kinds[i] = kind;
  };
  if (row) {
    r->code = row->code;
    r->type = row->type;
    r->id = row->id;
  } else {
    r->code = 800;
    r->type = "user";
    r->id = e.id.empty() ? "error" : GcString(e.id);
  }
  // Unlisted ids use layout 3, whose arg1 is the id itself. For example, "no-arg" raised with arg1
  // "x" gives the strings "no-arg" and "x".
  switch (row ? row->args : 3) {
    case 1:
      if (e.hasArg1) set(0, e.arg1, EARG_WORD);
      break;
    case 2:
      if (e.hasArg1) set(0, e.arg1, EARG_WORD);
      if (e.hasArg2) set(1, e.arg2, EARG_WORD);
      if (!e.expectedTypes.empty()) set(2, e.expectedTypes, EARG_TYPES);
      break;
    case 3:
      set(0, e.id, EARG_STRING);
      if (e.hasArg1) set(1, e.arg1, EARG_STRING);
      if (e.hasArg2) set(2, e.arg2, EARG_STRING);
      break;
    case 4:
      if (e.hasArg1) set(0, e.arg1, EARG_WORD);
      if (e.hasArg2) set(1, e.arg2, EARG_WORD);
      break;
    case 5:
      if (e.hasArg1) set(0, e.arg1, EARG_STRING);
      break;
    default:
      break;
  }
  // Clears the types so that a later error raised without them does not show these.
  LastError().expectedTypes.clear();
  ClearCell(out)->type = T_ERROR;
  out->error = r;
  return out;
}

// A block of the datatypes named by a space-separated list.
Value* TypesBlock(Value* out, const char* text) {
  // Names match datatype names case-insensitively, and "any-string!" and "series!" stand for
  // string! and block!. Unknown names are skipped, so "integer! foo" gives [integer!].
  MakeBlock(out);
  std::string names(text);
  size_t at = 0;
  while (at < names.size()) {
    size_t end = names.find(' ', at);
    if (end == std::string::npos) end = names.size();
    std::string name = names.substr(at, end - at);
    // Moves past the space; repeated spaces give empty names, which are skipped.
    at = end + 1;
    if (name.empty()) continue;
    int code = -1;
    for (int c = 0; c <= T_LIT_PATH; ++c)
      if (strcasecmp(name.c_str(), DatatypeName(c)) == 0) code = c;
    if (strcasecmp(name.c_str(), "any-string!") == 0) code = T_STRING;
    if (strcasecmp(name.c_str(), "series!") == 0) code = T_BLOCK;
    if (code < 0) continue;
    Value dt;
    AppendValue(out->series, *MakeDatatype(&dt, code));
  }
  return out;
}

Value* ErrorArg(Value* out, const ErrorRecord* r, int i) {
  const char* text = r->args[i];
  // A missing text or EARG_NONE gives none; otherwise the kind chooses a word, a lit-word, a types
  // block or a string.
  if (!text || r->kinds[i] == EARG_NONE) return MakeNone(out);
  switch (r->kinds[i]) {
    case EARG_LIT_WORD: return MakeWord(out, T_LIT_WORD, text);
    case EARG_WORD: return MakeWord(out, T_WORD, text);
    case EARG_TYPES: return TypesBlock(out, text);
    default: return MakeString(out, text);
  }
}

}  // namespace

// An error! as an object of its fields (also used when errors are molded).
Value* DisarmError(Value* out, const ErrorRecord* r) {
  // Fields go into a new context in a fixed order. A missing type or id shows as user or error,
  // near is none without a recorded block, and where is always none.
  Context* ctx = NewContext(g_global);
  Value v;
  ContextAppend(ctx, Intern("code"), *MakeInteger(&v, r->code));
  ContextAppend(ctx, Intern("type"), *MakeWord(&v, T_WORD, r->type ? r->type : "user"));
  ContextAppend(ctx, Intern("id"), *MakeWord(&v, T_WORD, r->id ? r->id : "error"));
  ContextAppend(ctx, Intern("arg1"), *ErrorArg(&v, r, 0));
  ContextAppend(ctx, Intern("arg2"), *ErrorArg(&v, r, 1));
  ContextAppend(ctx, Intern("arg3"), *ErrorArg(&v, r, 2));
  if (r->near) MakeSeriesValue(&v, T_BLOCK, r->near);
  else MakeNone(&v);
  ContextAppend(ctx, Intern("near"), v);
  ContextAppend(ctx, Intern("where"), *MakeNone(&v));
  return MakeObject(out, ctx);
}

// Evaluates a block under an error trap that restores the current context. A raised error gives
// false (the block's value is then not in result).
bool TrapBlock(Value* result, const Value& block) {
  // Declared outside the try, so the context is restored on both outcomes. Only ScriptError is
  // caught; other exceptions pass through.
  ContextGuard context;
  try {
    TrapGuard trap;
    DoBlock(result, block);
    return true;
  } catch (const ScriptError&) {
    return false;
  }
}

Value* N_try(Value* result, Value* args, int) {
  Value block = args[0];
  // A non-block argument comes back unchanged.
  if (!IsAnyBlock(block.type)) {
    *result = block;
    return result;
  }
  // On failure the result becomes an error value built from LastError.
  if (!TrapBlock(result, block)) MakeTrappedError(result, block);
  return result;
}

Value* N_attempt(Value* result, Value* args, int) {
  Value block = args[0];
  if (!IsAnyBlock(block.type)) {
    *result = block;
    return result;
  }
  if (!TrapBlock(result, block)) {
    // Clears the types as MakeTrappedError would, since no error value is built here.
    LastError().expectedTypes.clear();
    MakeNone(result);
  }
  return result;
}

Value* N_disarm(Value* result, Value* args, int) {
  if (args[0].type != T_ERROR) {
    *result = args[0];
    return result;
  }
  return DisarmError(result, args[0].error);
}

Value* N_error(Value* result, Value*, int) {
  // Gives an error value holding a fresh record with no fields set here.
  ClearCell(result)->type = T_ERROR;
  result->error = GcNew<ErrorRecord>();
  return result;
}

Value* N_catch(Value* result, Value* args, int) {
  Value block = args[0];
  if (!IsAnyBlock(block.type)) {
    *result = block;
    return result;
  }
  // Outside the try, so the context is restored after the handler as well.
  ContextGuard context;
  struct CatchGuard {
    FrameSaveMark frames;
    CatchGuard() { ++g_catchDepth; }
    ~CatchGuard() { --g_catchDepth; }
  };
  try {
    // Inside the try, so the depth drops before the handler runs; a throw ends at the innermost
    // catch.
    CatchGuard guard;
    return DoBlock(result, block);
  } catch (const ThrowSignal&) {
    *result = g_thrownValue;
    // Resets the slot so the thrown value is no longer held there.
    MakeNone(&g_thrownValue);
    return result;
  }
}

Value* N_throw(Value*, Value* args, int) {
  // Without an active catch the throw becomes an ordinary error.
  if (g_catchDepth <= 0) RaiseError("no-catch");
  g_thrownValue = args[0];
  throw ThrowSignal{};
}

Value* N_break(Value* result, Value*, int) {
  // Records the exit in g_exitState and returns none without unwinding.
  g_exitState = EXIT_BREAK;
  return MakeNone(result);
}

Value* N_return(Value* result, Value* args, int) {
  g_returnValue = args[0];
  g_exitState = EXIT_RETURN;
  return MakeNone(result);
}

Value* N_exit(Value* result, Value*, int) {
  // exit records a return with none as its value.
  MakeNone(&g_returnValue);
  g_exitState = EXIT_RETURN;
  return MakeNone(result);
}

Value* N_comment(Value* result, Value*, int) { return MakeNone(result); }

// ---- errors made and raised by scripts ----

namespace {

// Categories match case-insensitively; an unknown category counts as user, code 800.
int CategoryCode(const char* type) {
  static const struct {
    const char* name;
    int code;
  } categories[] = {{"throw", 0},    {"note", 100},  {"syntax", 200},  {"script", 300},   {"math", 400},
                    {"access", 500}, {"command", 600}, {"resv700", 700}, {"user", 800}, {"internal", 900}};
  for (const auto& c : categories)
    if (strcasecmp(type, c.name) == 0) return c.code;
  return 800;
}

// make error! "text" gives a user error with that message; make error! [type id arg1 arg2 arg3]
// an error of that category and id. Other specs give the datatype back.
Value* MakeErrorFromSpec(Value* result, Value* args, int) {
  // args[0] is the datatype, given back for specs that are neither strings nor blocks.
  const Value& spec = args[1];
  auto* r = GcNew<ErrorRecord>();
  if (IsAnyString(spec.type)) {
    r->code = 800;
    r->type = "user";
    r->id = "message";
    r->args[0] = GcString(std::string(TextView(spec)));
    r->kinds[0] = EARG_STRING;
  } else if (spec.type == T_BLOCK) {
    // Read from the block's position. For example, [math overflow 1] gives type math, code 400, id
    // overflow and arg1 "1".
    int32_t n = RemainingLength(spec);
    const Value* cells = CellsAt(spec);
    r->type = n > 0 && IsAnyWord(cells[0].type) ? SymName(cells[0].sym) : "user";
    r->id = n > 1 && IsAnyWord(cells[1].type) ? SymName(cells[1].sym) : "message";
    r->code = CategoryCode(r->type);
    // At most three arguments, from cells 2 to 4, each molded to text; further cells are ignored.
    for (int32_t i = 2; i < n && i < 5; ++i) {
      r->args[i - 2] = GcString(MoldText(cells[i], false));
      r->kinds[i - 2] = EARG_STRING;
    }
  } else {
    *result = args[0];
    return result;
  }
  ClearCell(result)->type = T_ERROR;
  result->error = r;
  return result;
}

// Its static instance registers the error maker when the program is initialised.
struct RegisterErrorMaker {
  RegisterErrorMaker() { RegisterMaker(T_ERROR, MakeErrorFromSpec); }
} registerErrorMaker;

}  // namespace

void RaiseErrorValue(const ErrorRecord* r) {
  // Raises with the id and the first two arguments only; the code, category and arg3 are not
  // passed on.
  RaiseError(r->id ? r->id : "error", r->args[0], r->args[1]);
}
