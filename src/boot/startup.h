// Building the language world before the banner: global context, natives, operators, datatype
// words, constants, charsets and the system object.
#pragma once

void StartUp();

#include "core/value.h"

// Evaluates a block as a named module: an error stops only the module and prints
// "** module NAME stopped: ..."; the pending exit is cleared. Returns false after an error.
bool RunModule(const char* name, const Value& block);
