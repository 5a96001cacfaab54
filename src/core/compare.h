// Equality and ordering of any two values.
#pragma once
#include "core/value.h"

bool ValuesEqual(const Value& a, const Value& b, bool strict);
// -1, 0 or 1; values of types that do not order compare as 0.
int CompareValues(const Value& a, const Value& b);

// True for the types whose payload is a number of some kind rather than a reference to storage,
// so that reading it as an integer or a double is meaningful (and never shows an address).
inline bool HasScalarPayload(int t) {
  switch (t) {
    case T_NONE:
    case T_UNSET:
    case T_LOGIC:
    case T_INTEGER:
    case T_DECIMAL:
    case T_CHAR:
    case T_TUPLE:
    case T_PAIR:
    case T_DATATYPE:
    case T_TIME:
    case T_DATE:
    case T_MONEY: return true;
    default: return false;
  }
}
