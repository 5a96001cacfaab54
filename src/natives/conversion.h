// Conversion between datatypes: the rules behind `to`, shared with make for the targets where
// both natives convert the same way.
#pragma once
#include "core/value.h"

// `to` with a target datatype code: the converted value, written into *result. Raises
// "invalid-arg" (to-integer of text without digits, a date block that is no date) and
// "out-of-range" (a tuple of more than ten values).
Value* ConvertTo(Value* result, int target, const Value& v);

// A date from a block or paren of three to five values (day month year or year month day, then
// an optional time of day and zone). False, and *out untouched, when the values are no date.
bool DateFromBlock(Value* out, const Value& block);

// An element of a block that stands for a number (tuple, pair, date and time blocks): an
// integer, a decimal rounded (halves away from zero), a char's code; 0 for anything else.
int64_t ElementNumber(const Value& v);

// A new series of the given string type holding the formed text of v.
Value* FormedAs(Value* out, int type, const Value& v);

