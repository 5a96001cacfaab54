// The name table: interned word names. A symbol id names one exact spelling; its canon id names
// the lower-cased spelling, so case-insensitive comparison of words is an integer compare.
#pragma once
#include <cstdint>
#include <string_view>

using Sym = uint32_t;  // 0 is "no name"

enum SymbolFlags : uint32_t {
  SYMF_INFIX = 1,  // some context may bind this name to an infix operator
};

struct Symbol {
  const char* name;  // zero-terminated, never freed
  uint32_t length;
  Sym canon;
  uint32_t flags;
};

Sym Intern(std::string_view text);
inline Sym Intern(const char* text) { return Intern(std::string_view(text)); }

// The table's storage (it moves when the table grows; read it through SymInfo).
extern const Symbol* g_symbolTable;
inline const Symbol& SymInfo(Sym s) { return g_symbolTable[s]; }
inline const char* SymName(Sym s) { return SymInfo(s).name; }
inline Sym SymCanon(Sym s) { return SymInfo(s).canon; }
inline bool SameName(Sym a, Sym b) { return a == b || SymCanon(a) == SymCanon(b); }
void SetSymFlag(Sym s, uint32_t flag);
uint32_t SymbolCount();
