// External libraries: library! (a loaded shared library), routine! (a typed entry point called
// through libffi) and struct! (a packed block of native memory described by a field spec).
#pragma once
#include "core/value.h"

struct Series;

// load/library: loads the library named by a string! or file! (from its position) and makes a
// library! of it; a name without "." is retried with ".so". Raises "cannot-open" with the name.
Value* LoadLibraryValue(Value* result, const Value& name);

// make struct!: the record laid out from a spec block, filled from a block, a binary of the
// struct's size, or nothing. Raises "invalid-arg" "struct!" when the spec is not a block.
Value* MakeStructValue(Value* result, const Value& spec, const Value& init);

// The text of a struct for mold and form: make struct! [fields] [values].
void WriteStruct(Series* out, const Value& v);
