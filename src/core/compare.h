// Equality and ordering of any two values.
#pragma once
#include "core/value.h"

bool ValuesEqual(const Value& a, const Value& b, bool strict);

inline uint8_t FoldCase(uint8_t c) { return c >= 'A' && c <= 'Z' ? uint8_t(c + 32) : c; }

// Whether element e of a searched series matches value v (find, select, replace, the set
// operations): a datatype matches elements of its type; chars and strings ignore ASCII case
// unless caseSensitive; anything else is ValuesEqual.
bool SearchEqual(const Value& e, const Value& v, bool caseSensitive);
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
