// The native table and lookup of rows by name.
#include <string>
#include <unordered_map>

#include "eval/natives.h"

const NativeRow kNativeTable[] = {
#define ROW(name, spec, fn) {name, spec, fn},
#include "eval/native_table.inc"
#undef ROW
};
const int kNativeCount = int(sizeof kNativeTable / sizeof kNativeTable[0]);

int FindNativeRow(const char* name) {
  static const std::unordered_map<std::string, int> rows = [] {
    std::unordered_map<std::string, int> m;
    for (int i = kNativeCount - 1; i >= 0; --i) m[kNativeTable[i].name] = i;  // the first row wins
    return m;
  }();
  auto it = rows.find(name);
  return it == rows.end() ? -1 : it->second;
}
