// The console trap and the module runner's trap: a block evaluated so that an error stops it,
// is reported, and says where it happened.
#pragma once
#include <cstdint>

#include "core/value.h"

// Evaluates a block in the current context under an error trap, one top-level expression at a
// time. After a raised error: false, with *stopped the position of the expression that was
// running (the place to name when the error's own position is not in a loaded file).
bool EvalTrapped(Value* result, const Value& block, int32_t* stopped);

// The lines that follow an error report: the file and line where the error was raised, or, when
// that code was not loaded from a file, where the top-level expression that stopped came from,
// and the code near it. Nothing when neither is known.
void PrintErrorWhere(const Value& block, int32_t stopped);

// The console trap, for console lines, --do code and scripts: after a raised error it prints
// "** Script error: ..." and where, gives none and returns false.
bool ConsoleEval(Value* result, const Value& block);
// Loads console text under the console trap: a literal the scanner refuses (a time too long to
// hold) is reported as any error and gives false, so the session goes on.
bool ConsoleLoad(Value* block, const char* text);
