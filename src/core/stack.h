// Guarding the machine stack: deep recursion raises "stack-overflow" instead of crashing.
#pragma once

// The lowest stack address the interpreter may use (set when the interpreter thread starts).
extern char* g_stackLimit;

[[noreturn]] void RaiseStackOverflow();

// Call at every place that recurses on input: evaluation, calls, molding, binding, PARSE.
inline void CheckStack() {
  char here;
  if (&here < g_stackLimit) RaiseStackOverflow();
}
