// Where the values of code loaded from a file came from: the file and the line of each value,
// recorded by the scanner and read only when an error is reported.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Series;

// Collects the lines of the values of one text as the scanner reads them; the scanner attaches a
// table to each block and paren when it closes, the loader to the whole text's block.
struct LineRecorder {
  LineRecorder(const char* text, const char* fileName);

  // The line of a position of the text; positions must not go backwards.
  int32_t LineAt(const char* p);
  // Attaches lines[from..] to a block series and drops them from `lines`.
  void Attach(Series* block, size_t from);

  const char* counted;  // lines are counted up to here
  int32_t line = 1;
  uint32_t file;
  std::vector<int32_t> lines;  // one per value read and not yet attached, in order
};

struct SourceLine {
  std::string file;
  int32_t line;
};

// The file and line of the value at pos of a block loaded from a file. A block changed in length
// since it was loaded gives the line where it starts. False for any other series.
bool SourceLineOf(const Series* s, int32_t pos, SourceLine* out);

// A copy of a loaded block (a function's body) keeps its lines: to (same length) gets from's table.
void CopySourceLines(const Series* from, Series* to);
