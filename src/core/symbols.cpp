// Interning: a hash map from spelling to id; names live for the whole run.
#include "core/symbols.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

// Interns word names: a hash map from each spelling to its id indexes a vector of Symbol records,
// and g_symbolTable is pointed again at the vector's storage whenever the vector may have moved. A
// spelling with an upper-case ASCII letter also interns its lower-cased form as its canon.
const Symbol* g_symbolTable = nullptr;

namespace {

struct NameTable {
  std::vector<Symbol> symbols{Symbol{"", 0, 0, 0}};  // id 0 is the empty name
  std::unordered_map<std::string_view, Sym> ids;
};

NameTable& Table() {
  static NameTable* table = new NameTable;
  return *table;
}

// Keeps the exported table pointer on the vector's current storage.
struct TablePointer {
  TablePointer() { g_symbolTable = Table().symbols.data(); }
} initTablePointer;

Sym Add(std::string_view text) {
  NameTable& t = Table();
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = 0;
  Sym id = static_cast<Sym>(t.symbols.size());
  t.symbols.push_back(Symbol{copy, static_cast<uint32_t>(text.size()), id, 0});
  // The map key views the malloc'd copy, not the caller's text, so the key stays valid after the
  // argument is gone.
  t.ids.emplace(std::string_view(copy, text.size()), id);
  g_symbolTable = t.symbols.data();
  return id;
}

}  // namespace

Sym Intern(std::string_view text) {
  NameTable& t = Table();
  auto it = t.ids.find(text);
  if (it != t.ids.end()) return it->second;
  Sym id = Add(text);
  std::string lower(text);
  bool folded = false;
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c + 32);
      folded = true;
    }
  }
  // Intern("Foo") adds id n with canon n, then interns "foo" and sets n's canon to that id.
  if (folded) {
    Sym canon = Intern(std::string_view(lower));
    t.symbols[id].canon = canon;
  }
  return id;
}


void SetSymFlag(Sym s, uint32_t flag) {
  NameTable& t = Table();
  g_symbolTable = t.symbols.data();
  t.symbols[s].flags |= flag;
  t.symbols[t.symbols[s].canon].flags |= flag;
}

uint32_t SymbolCount() { return static_cast<uint32_t>(Table().symbols.size()); }
