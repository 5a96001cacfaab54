// Mold and form: values back to text. Molded text reads back through the scanner for most
// types; formed text is for display. Both are one recursive writer with a mold flag.
#pragma once
#include <string>

#include "core/value.h"

struct Series;

// Appends the text of one value to a text series.
void WriteValue(Series* out, const Value& v, bool mold);

Value* Mold(Value* out, const Value& v);  // a new string!
Value* Form(Value* out, const Value& v);  // a new string!
// The text of a value, for callers that print.
std::string MoldText(const Value& v, bool mold = true);

// Appends text through the character-escape rule of molded strings, chars and files.
void AppendEscaped(Series* out, const char* text, size_t n);

// The fields every port object carries, in order.
constexpr int kPortFieldCount = 45;
extern const char* const kPortFields[kPortFieldCount];
