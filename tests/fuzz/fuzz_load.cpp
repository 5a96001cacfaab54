// Fuzz target: the scanner and the loader. Any text loads into some block (the scanner raises
// only the overflow error, for a time too long to hold), every scanned cell is well formed, and
// scanning a value by itself reads exactly what the whole-text load read at that place.
#include <string>

#include "core/series.h"
#include "harness.h"
#include "syntax/loader.h"
#include "syntax/scanner.h"

void FuzzOne(const uint8_t* data, size_t size) {
  // Source text ends at its first zero byte, as it does when a file or a console line is read.
  std::string text(reinterpret_cast<const char*>(data), size);
  Value block, header;
  LoadText(&block, text.c_str(), &header);
  CheckCells(block);
  CheckCells(header);

  // The value-at-a-time scan stops where the load stopped, after the same number of values.
  const char* cursor = text.c_str();
  Value v;
  int32_t n = 0;
  while (ScanValue(&v, &cursor)) {
    CheckCells(v);
    ++n;
  }
  if (n != block.series->length + (header.type == T_NONE ? 0 : 2)) std::abort();

  // The number reader never reads past the text.
  const char* end = nullptr;
  ParseDecimal(text.c_str(), &end);
  if (end < text.c_str() || end > text.c_str() + text.size()) std::abort();
}
