// Loading: a whole source text to a block, with the script header separated.
#pragma once
#include "core/value.h"

// A block of all values of the text. When the text starts with the word QUIRB (any case)
// followed by a block, that block is the header: it is stored in *header (when asked for) and
// both values are removed. Without a header, *header is none.
Value* LoadText(Value* out, const char* text, Value* header = nullptr);

// LoadText of a whole file (a first line starting with "#!" is skipped). Raises "cannot-open"
// with the path when the file cannot be read. The blocks read carry line tables naming the path
// (see source_lines.h).
Value* LoadFile(Value* out, const char* path, Value* header = nullptr);

// Records the running script's header in system/script (header and title).
void RecordScriptHeader(const Value& header);
