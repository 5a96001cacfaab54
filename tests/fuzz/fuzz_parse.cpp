// Fuzz target: PARSE with random rules over random input. The first byte chooses /all, /case
// and the kind of input (string, binary, block, or splitting at a delimiter); the input text runs
// to the first zero byte and the rule text follows. Rule words other than keywords and datatypes
// are renamed onto eight variables holding a charset, a string, a char, the rule block itself (so
// rules recurse), a nested rule block, a datatype, a word and a number; parens run one harmless
// counter. Counts above 100 are cut down and at most two to/thru are kept, since a count or a
// nesting of to/thru is work the rules ask for (as a loop count is), not a fault to find (see
// Tame for recursive rules, and Watchdog). Rules that recurse without consuming input are common
// here, so the stack guard is set to a few megabytes: they fail with stack-overflow as they would
// on the full stack, only sooner.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "core/context.h"
#include "core/series.h"
#include "core/stack.h"
#include "eval/eval.h"
#include "eval/natives.h"
#include "harness.h"
#include "syntax/loader.h"

namespace {

constexpr int kVariables = 8;
constexpr int32_t kRecursiveInput = 10;  // elements of input kept for recursive rules

Sym Variable(int i) {
  static Sym names[kVariables];
  if (!names[0])
    for (int k = 0; k < kVariables; ++k) names[k] = Intern("w" + std::to_string(k));
  return names[i];
}

bool IsKeyword(Sym s) {
  static const char* const keywords[] = {"|",    "end",  "none", "skip", "some", "any", "opt",
                                         "thru", "to",   "copy", "set",  "not",  "and", "into"};
  for (const char* k : keywords)
    if (s == Intern(k)) return true;
  return false;
}

bool IsToOrThru(const Value& v) { return v.type == T_WORD && (v.sym == Intern("to") || v.sym == Intern("thru")); }

bool IsDatatypeWord(const Value& v) {
  const Value* found = FindInChain(g_global, v.sym);
  return found && found->type == T_DATATYPE;
}

// What taming found in the rules.
struct Tamed {
  bool skip = false;       // too many to/thru
  bool recursive = false;  // a rule word names the rule block or the nested block
};

// Renames, cuts and counts as described above. Recursion turns to/thru, counts and alternatives
// that fail late into searches exponential in the input's length (as with any backtracking
// matcher), so recursive rules get no to/thru, counts of at most 3 and a short input.
Tamed Tame(const Value& rules, const Value& counter) {
  GcVector<Value> blocks;
  CollectBlocks(rules, &blocks, 1000);
  Tamed t;
  int toThru = 0;
  for (const Value& b : blocks) {
    for (int32_t i = 0; i < b.series->length; ++i) {
      Value& cell = b.series->cells[i];
      if (cell.type == T_PAREN) {
        cell = counter;
      } else if (cell.type == T_INTEGER) {
        if (cell.integer > 100) cell.integer %= 101;
      } else if (IsAnyWord(cell.type)) {
        if (IsToOrThru(cell)) ++toThru;
        if (cell.type == T_WORD && (IsKeyword(cell.sym) || IsDatatypeWord(cell))) continue;
        int variable = int(SymCanon(cell.sym) % kVariables);
        if (cell.type == T_WORD && (variable == 3 || variable == 4)) t.recursive = true;
        Value renamed;
        MakeWord(&renamed, cell.type, Variable(variable));
        cell = renamed;
      }
    }
  }
  t.skip = toThru > (t.recursive ? 0 : 2);
  if (t.recursive)
    for (const Value& b : blocks)
      for (int32_t i = 0; i < b.series->length; ++i)
        if (Value& cell = b.series->cells[i]; cell.type == T_INTEGER && cell.integer > 3) cell.integer %= 4;
  return t;
}

// Rules may ask for work exponential in their size (counts multiply, alternatives backtrack,
// recursion) and that is what the dialect means, not a fault. So an input still matching after a
// few seconds is stopped through the stack guard: its next check raises stack-overflow. Real hangs
// (loops that never check the stack) still run into libFuzzer's time-out.
constexpr auto kBudget = std::chrono::seconds(3);
std::atomic<uint64_t> g_running{0};  // odd while an input runs; counts inputs

void Watchdog() {
  uint64_t watched = 0;
  auto since = std::chrono::steady_clock::now();
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    uint64_t running = g_running.load();
    if (running != watched) {
      watched = running;
      since = std::chrono::steady_clock::now();
    } else if ((running & 1) && std::chrono::steady_clock::now() - since > kBudget) {
      g_stackLimit = reinterpret_cast<char*>(UINTPTR_MAX);
    }
  }
}

}  // namespace

void FuzzOne(const uint8_t* data, size_t size) {
  static char* const fullLimit = g_stackLimit;
  static std::once_flag watchdog;
  std::call_once(watchdog, [] { std::thread(Watchdog).detach(); });
  struct Budget {
    Budget() {
      char here;
      g_stackLimit = std::max(fullLimit, &here - (size_t(4) << 20));
      ++g_running;
    }
    ~Budget() {
      ++g_running;
      g_stackLimit = fullLimit;
    }
  } budget;
  static Value setup, counter;
  if (setup.type == T_NONE) {
    LoadText(&setup, "w0: charset \"abc \" w1: \"ab\" w2: #\"a\" w5: integer! w6: 'a w7: 3 hits: 0");
    Value paren;
    LoadText(&paren, "(hits: hits + 1)");
    counter = paren.series->cells[0];
  }
  FuzzReader in{data, size};
  uint8_t flags = in.Byte();
  std::string inputText = in.Until(0);
  std::string rulesText = in.Rest();

  // Variables live in a context of their own, made afresh for every input.
  g_current = NewContext(g_global);
  Value ignored;
  DoBlock(&ignored, setup);

  Value args[4];
  switch ((flags >> 2) & 3) {
    case 0: MakeString(&args[0], inputText.c_str()); break;
    case 1: MakeBinary(&args[0], inputText.data(), inputText.size()); break;
    default: LoadText(&args[0], inputText.c_str()); break;
  }
  if (flags & 0x10 && args[0].series->length > 0) args[0].index = int32_t(flags >> 5) % args[0].series->length;

  if (((flags >> 2) & 3) == 3) {
    // Splitting: the rule text is the delimiter (a char when it is one character, none when empty).
    if (rulesText.empty())
      MakeNone(&args[1]);
    else if (rulesText.size() == 1)
      MakeChar(&args[1], uint8_t(rulesText[0]));
    else
      MakeString(&args[1], rulesText.c_str());
    MakeString(&args[0], inputText.c_str());
  } else {
    LoadText(&args[1], rulesText.c_str());
    Tamed tamed = Tame(args[1], counter);
    if (tamed.skip) return;
    if (tamed.recursive) RemoveAt(args[0].series, kRecursiveInput, args[0].series->length);
    GcVector<Value> nested;
    CollectBlocks(args[1], &nested, 2);
    ContextSet(g_current, Variable(3), args[1]);
    ContextSet(g_current, Variable(4), nested.back());
  }
  MakeLogic(&args[2], flags & 1);
  MakeLogic(&args[3], flags & 2);
  Value result;
  N_parse(&result, args, 4);
  CheckCells(result);
  CheckCells(args[0]);
}
