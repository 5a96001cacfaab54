// Line tables of loaded code. A block's table lives in the same allocation as its cells, just
// before the first cell (the collector recognises interior pointers, so the cells pointer keeps
// the allocation alive), and is found with GC_base. So it costs no field in every series, most of
// which are not loaded code, and nothing at all while code runs. A block that outgrows its buffer
// gets a fresh one and so loses its table; one whose length changed otherwise keeps it and reports
// the line where it starts.
#include "syntax/source_lines.h"

#include <cstring>
#include <unordered_map>

#include "core/gc.h"
#include "core/series.h"

namespace {

constexpr uint32_t kMagic = 0x4C696E65;  // marks a table in front of the cells

struct LineHeader {
  uint32_t magic;
  uint32_t file;   // index into FileNames()
  int32_t count;   // values when the block was loaded
  int32_t first;   // line of the first value
  uint32_t bytes;  // header and runs, rounded up: the cells start this far from the allocation
  // Then the runs: for each line change, a varint of the values on the line so far and a varint of
  // the lines to the next value.
};

std::vector<std::string>& FileNames() {
  static auto* names = new std::vector<std::string>;
  return *names;
}

uint32_t FileIndex(const char* name) {
  static auto* index = new std::unordered_map<std::string, uint32_t>;
  auto [at, fresh] = index->try_emplace(name, uint32_t(FileNames().size()));
  if (fresh) FileNames().push_back(name);
  return at->second;
}

void PutVarint(std::vector<uint8_t>& out, uint32_t n) {
  while (n >= 0x80) {
    out.push_back(uint8_t(n | 0x80));
    n >>= 7;
  }
  out.push_back(uint8_t(n));
}

uint32_t GetVarint(const uint8_t*& p) {
  uint32_t n = 0;
  for (int shift = 0;; shift += 7) {
    uint8_t b = *p++;
    n |= uint32_t(b & 0x7F) << shift;
    if (!(b & 0x80)) return n;
  }
}

}  // namespace

LineRecorder::LineRecorder(const char* text, const char* fileName) : counted(text), file(FileIndex(fileName)) {}

int32_t LineRecorder::LineAt(const char* p) {
  while (counted < p) {
    const void* nl = std::memchr(counted, '\n', size_t(p - counted));
    if (!nl) {
      counted = p;
      break;
    }
    ++line;
    counted = static_cast<const char*>(nl) + 1;
  }
  return line;
}

void LineRecorder::Attach(Series* block, size_t from) {
  size_t n = lines.size() - from;
  if (n == 0 || size_t(block->length) != n || block->kind != SK_VALUES) {
    lines.resize(from);
    return;
  }
  std::vector<uint8_t> runs;
  uint32_t onLine = 0;
  for (size_t i = from; i < lines.size(); ++i) {
    if (i > from && lines[i] != lines[i - 1]) {
      PutVarint(runs, onLine);
      PutVarint(runs, uint32_t(lines[i] - lines[i - 1]));
      onLine = 0;
    }
    ++onLine;
  }
  // The table takes whole cells in front of the values: those the buffer has to spare when it
  // starts an allocation of its own (it mostly has, having grown by doubling), else a new buffer.
  size_t headCells = (sizeof(LineHeader) + runs.size() + sizeof(Value) - 1) / sizeof(Value);
  char* base = reinterpret_cast<char*>(block->cells);
  if (size_t(block->capacity) - n >= headCells && GC_base(base) == base) {
    std::memmove(base + headCells * sizeof(Value), base, n * sizeof(Value));
    block->capacity -= int32_t(headCells);
  } else {
    base = static_cast<char*>(GcAlloc((headCells + n) * sizeof(Value)));
    std::memcpy(base + headCells * sizeof(Value), static_cast<void*>(block->cells), n * sizeof(Value));
    block->capacity = int32_t(n);
  }
  LineHeader h{kMagic, file, int32_t(n), lines[from], uint32_t(headCells * sizeof(Value))};
  std::memset(base, 0, h.bytes);
  std::memcpy(base, &h, sizeof h);
  if (!runs.empty()) std::memcpy(base + sizeof h, runs.data(), runs.size());
  block->cells = reinterpret_cast<Value*>(base + h.bytes);
  lines.resize(from);
}

bool SourceLineOf(const Series* s, int32_t pos, SourceLine* out) {
  if (!s || s->kind != SK_VALUES || !s->cells) return false;
  const char* cells = reinterpret_cast<const char*>(s->cells);
  const char* base = static_cast<const char*>(GC_base(const_cast<char*>(cells)));
  if (!base || size_t(cells - base) < sizeof(LineHeader)) return false;
  LineHeader h;
  std::memcpy(&h, base, sizeof h);
  if (h.magic != kMagic || h.bytes != size_t(cells - base) || h.file >= FileNames().size()) return false;
  out->file = FileNames()[h.file];
  out->line = h.first;
  if (s->length != h.count || pos < 0 || pos >= h.count) return true;
  const uint8_t* run = reinterpret_cast<const uint8_t*>(base + sizeof h);
  const uint8_t* end = reinterpret_cast<const uint8_t*>(cells);
  int32_t start = 0;  // index of the first value on out->line
  while (run < end && *run) {
    int32_t onLine = int32_t(GetVarint(run));
    if (pos < start + onLine) break;
    start += onLine;
    out->line += int32_t(GetVarint(run));
  }
  return true;
}

void CopySourceLines(const Series* from, Series* to) {
  if (!from || !to || from->kind != SK_VALUES || to->kind != SK_VALUES || from->length != to->length) return;
  const char* cells = reinterpret_cast<const char*>(from->cells);
  const char* base = static_cast<const char*>(GC_base(const_cast<char*>(cells)));
  if (!base || size_t(cells - base) < sizeof(LineHeader)) return;
  LineHeader h;
  std::memcpy(&h, base, sizeof h);
  if (h.magic != kMagic || h.bytes != size_t(cells - base) || h.count != from->length) return;
  size_t n = size_t(to->length);
  auto* fresh = static_cast<char*>(GcAlloc(h.bytes + n * sizeof(Value)));
  std::memcpy(fresh, base, h.bytes);
  std::memcpy(fresh + h.bytes, static_cast<void*>(to->cells), n * sizeof(Value));
  to->cells = reinterpret_cast<Value*>(fresh + h.bytes);
  to->capacity = int32_t(n);
}
