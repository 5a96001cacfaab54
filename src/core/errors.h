// Script errors: one raising operation that records the error and unwinds to the innermost trap.
#pragma once
#include <string>

#include "core/context.h"

// Thrown by RaiseError when a trap is installed; the details are in LastError().
struct ScriptError {};

struct ErrorInfo {
  std::string id;
  std::string arg1, arg2;
  bool hasArg1 = false, hasArg2 = false;
  std::string expectedTypes;  // set just before an "expect-arg" raise; cleared by try
};

ErrorInfo& LastError();

// Number of error traps currently installed; with none, a raised error ends the process.
extern int g_trapDepth;

// Installs an error trap for the lifetime of the guard; left by unwinding, it gives the function
// frames the error unwound their values back.
struct TrapGuard {
  FrameSaveMark frames;
  TrapGuard() { ++g_trapDepth; }
  ~TrapGuard() { --g_trapDepth; }
  TrapGuard(const TrapGuard&) = delete;
  TrapGuard& operator=(const TrapGuard&) = delete;
};

// Called by RaiseError before it unwinds, to print the Q2_TRACE lines (set by the evaluator).
extern void (*g_errorTraceHook)(const ErrorInfo&);

[[noreturn]] void RaiseError(const char* id, const char* arg1 = nullptr, const char* arg2 = nullptr);

struct Series;

// The payload of an error! value.
enum ErrorArgKind : int32_t { EARG_NONE = 0, EARG_LIT_WORD = 1, EARG_STRING = 2, EARG_TYPES = 3, EARG_WORD = 4 };
struct ErrorRecord {
  int32_t code;
  const char* type;  // null reads as "user"
  const char* id;    // null reads as "error"
  const char* args[3];
  int32_t kinds[3];
  Series* near;  // the block in which the error happened, or null
};

// Thrown by the throw native; the value is in g_thrownValue.
struct ThrowSignal {};
extern int g_catchDepth;

// Raises the error an error! value describes (do of an error value).
[[noreturn]] void RaiseErrorValue(const ErrorRecord* r);
