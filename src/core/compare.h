// Equality and ordering of any two values.
#pragma once
#include "core/value.h"

bool ValuesEqual(const Value& a, const Value& b, bool strict);
// -1, 0 or 1; values of types that do not order compare as 0.
int CompareValues(const Value& a, const Value& b);
