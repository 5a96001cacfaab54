// Search equality, shared by find, select, replace and the set operations.
#pragma once
#include <cstdint>

#include "core/value.h"

inline uint8_t FoldCase(uint8_t c) { return c >= 'A' && c <= 'Z' ? uint8_t(c + 32) : c; }

// Whether element e of a searched series matches value v: a datatype matches elements of its
// type; chars and strings ignore ASCII case unless caseSensitive; anything else is ValuesEqual.
bool SearchEqual(const Value& e, const Value& v, bool caseSensitive);
