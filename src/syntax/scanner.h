// The scanner: source text (8-bit, zero-terminated) to value cells. It never raises an error:
// malformed input always gives some value and scanning goes on.
#pragma once
#include <cstdint>

#include "core/value.h"

struct LineRecorder;

// Reads the next value at the cursor and leaves the cursor just after it. Returns false at the
// end marker: the end of the text or a stray ")" or "]" (which is consumed). A scanned
// #[unset] is a value like any other and returns true. With a recorder, each value's line is
// noted and every block and paren read gets its line table.
bool ScanValue(Value* out, const char** cursor, LineRecorder* lines = nullptr);

// True when the text ends inside a block, a paren or a braced string: the console reads more
// lines before it runs such an entry.
bool TextLeavesOpen(const char* text);

// Skips white space (tab, line feed, carriage return, space) and ";" comments.
void SkipSpace(const char** cursor);

// Decodes one possibly "^"-escaped character of a string or char literal. Returns false when a
// "^" is the last character of the text (no character; the literal ends there).
bool ScanEscape(const char** cursor, uint8_t* out);

// A double read the way literals are read, whatever the process locale.
double ParseDecimal(const char* text, const char** end);
