// Small helpers shared by the unit tests.
#pragma once
#include <string>

#include "core/series.h"
#include "syntax/loader.h"
#include "syntax/mold.h"

// The values of a source text, each molded, joined by single spaces.
inline std::string Remold(const char* text) {
  Value block;
  LoadText(&block, text);
  std::string out;
  for (int32_t i = 0; i < block.series->length; ++i) {
    if (i) out += ' ';
    out += MoldText(block.series->cells[i]);
  }
  return out;
}

// The first value of a source text (none when it has none).
inline Value First(const char* text) {
  Value block;
  LoadText(&block, text);
  Value v;
  MakeNone(&v);
  if (block.series->length > 0) v = block.series->cells[0];
  return v;
}

inline int32_t CountOf(const char* text) {
  Value block;
  LoadText(&block, text);
  return block.series->length;
}
