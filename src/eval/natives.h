// The native table: one row per built-in function {name, argument layout, entry}, in a fixed
// order; the row number is the native index. Entries live in src/natives/, one file per subject.
#pragma once
#include "core/value.h"

using NativeFn = Value* (*)(Value* result, Value* args, int count);

struct NativeRow {
  const char* name;
  const char* spec;
  NativeFn fn;
};

extern const NativeRow kNativeTable[];
extern const int kNativeCount;

// The row of that exact name, or -1.
int FindNativeRow(const char* name);

#define ROW(name, spec, fn) Value* fn(Value* result, Value* args, int count);
#include "eval/native_table.inc"
#undef ROW

// ---- helpers for native entries ----

// A refinement's flag slot: true when the refinement was used.
inline bool RefUsed(const Value* args, int count, int slot) {
  return slot < count && IsTruthy(args[slot]);
}

// Raised by the entries of natives that later stages build.
[[noreturn]] void RaiseNotImplemented();
