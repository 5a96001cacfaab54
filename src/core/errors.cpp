// RaiseError and the process-wide last error.
#include "core/errors.h"

#include <cstdio>
#include <cstdlib>

// Records each raised error in the single shared ErrorInfo, then ends the process when no trap is
// installed or throws ScriptError for the innermost trap to catch.
int g_trapDepth = 0;
void (*g_errorTraceHook)(const ErrorInfo&) = nullptr;

ErrorInfo& LastError() {
  static ErrorInfo* info = new ErrorInfo;
  return *info;
}

void RaiseError(const char* id, const char* arg1, const char* arg2) {
  ErrorInfo& e = LastError();
  e.id = id ? id : "";
  // The flags tell a missing argument from an empty one, since both are stored as empty strings.
  e.hasArg1 = arg1 != nullptr;
  e.hasArg2 = arg2 != nullptr;
  e.arg1 = arg1 ? arg1 : "";
  e.arg2 = arg2 ? arg2 : "";
  if (g_errorTraceHook && std::getenv("Q2_TRACE")) g_errorTraceHook(e);
  if (g_trapDepth <= 0) {
    std::fflush(stdout);
    std::fprintf(stderr, "** Script error: %s %s %s\n", e.id.c_str(), e.arg1.c_str(), e.arg2.c_str());
    std::fflush(stderr);
    std::exit(1);
  }
  throw ScriptError{};
}
