// The console trap and the lines that say where an error stopped the code.
#include "boot/trap.h"

#include <cstdio>
#include <string>

#include "core/errors.h"
#include "core/series.h"
#include "eval/eval.h"
#include "syntax/loader.h"
#include "syntax/source_lines.h"

namespace {

// A function body molded next to the failing expression must not flood the report.
constexpr size_t kNearMax = 200;

}  // namespace

bool EvalTrapped(Value* result, const Value& block, int32_t* stopped) {
  MakeUnset(result);
  Value b = block;
  ContextGuard context;
  try {
    TrapGuard trap;
    for (int32_t pos = 0; pos < b.series->length && g_exitState == EXIT_NONE;) {
      *stopped = pos;
      EvalNext(result, b, &pos);
    }
    return true;
  } catch (const ScriptError&) {
    return false;
  }
}

void PrintErrorWhere(const Value& block, int32_t stopped) {
  // The trace position still holds where the error was raised: nothing has been evaluated since.
  SourceLine where;
  Value near;
  int32_t at;
  if (SourceLineOf(g_traceSeries, g_tracePos, &where)) {
    MakeSeriesValue(&near, T_BLOCK, g_traceSeries);
    at = g_tracePos;
  } else if (HasValueSeries(block.type) && SourceLineOf(block.series, stopped, &where)) {
    near = block;
    at = stopped;
  } else {
    return;
  }
  std::string text;
  try {
    TrapGuard trap;  // a value that cannot be molded must not end the console
    text = Neighbourhood(near, at);
  } catch (const ScriptError&) {
  }
  if (text.size() > kNearMax) text.replace(kNearMax - 4, std::string::npos, " ...");
  std::fprintf(stderr, "** Where: %s line %d\n** Near:%s\n", where.file.c_str(), where.line, text.c_str());
  std::fflush(stderr);
}

namespace {

void ReportScriptError() {
  const ErrorInfo& e = LastError();
  std::fflush(stdout);
  std::fprintf(stderr, "** Script error: %s %s %s\n", e.id.c_str(), e.arg1.c_str(), e.arg2.c_str());
}

}  // namespace

bool ConsoleEval(Value* result, const Value& block) {
  int32_t stopped = 0;
  if (EvalTrapped(result, block, &stopped)) return true;
  ReportScriptError();
  PrintErrorWhere(block, stopped);
  std::fflush(stderr);
  MakeNone(result);
  return false;
}

bool ConsoleLoad(Value* block, const char* text) {
  try {
    TrapGuard trap;
    LoadText(block, text);
    return true;
  } catch (const ScriptError&) {
    ReportScriptError();
    std::fflush(stderr);
    return false;
  }
}
