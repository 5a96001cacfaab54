// The banner, the command line, the console loop and the console trap.
#include "boot/entry.h"

#include <editline/readline.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "boot/startup.h"
#include "core/errors.h"
#include "core/series.h"
#include "eval/eval.h"
#include "syntax/loader.h"
#include "syntax/mold.h"

namespace {

constexpr size_t kLineMax = 8191;

// Runs code under the console trap: a raised error is printed, and the answer is false.
template <class Code>
bool UnderConsoleTrap(Code code) {
  try {
    TrapGuard trap;
    code();
    return true;
  } catch (const ScriptError&) {
    const ErrorInfo& e = LastError();
    std::fflush(stdout);
    std::fprintf(stderr, "** Script error: %s %s %s\n", e.id.c_str(), e.arg1.c_str(), e.arg2.c_str());
    std::fflush(stderr);
    return false;
  }
}

// Evaluates a block under the console trap: a raised error is printed and gives none.
Value* ConsoleEval(Value* result, const Value& block) {
  if (!UnderConsoleTrap([&] { EvalBlock(result, block, 0, g_current); })) MakeNone(result);
  return result;
}

void ConsoleLine(const char* text) {
  Value block, result;
  // Loading raises too (a time too long to hold), and must not end the session.
  if (!UnderConsoleTrap([&] { LoadText(&block, text); })) return;
  ConsoleEval(&result, block);
  // A break, return or exit left pending, or a context left current by an error, must not
  // carry over to the next line.
  g_exitState = EXIT_NONE;
  g_current = g_global;
  if (result.type >= T_LOGIC) {
    std::string text = MoldText(result);
    std::printf("== %s\n", text.c_str());
  }
  std::fflush(stdout);
}

void EvalPiece(const std::string& line) {
  if (line.empty() || line[0] == '\n') return;
  ConsoleLine(line.c_str());
}

void RunConsole() {
  if (isatty(0)) {
    for (;;) {
      char* line = readline(">> ");
      if (!line) return;
      std::string text(line);
      std::free(line);
      if (!text.empty()) add_history(text.c_str());
      for (size_t at = 0; at < text.size(); at += kLineMax) EvalPiece(text.substr(at, kLineMax));
    }
  }
  char buf[kLineMax + 1];
  for (;;) {
    std::fputs(">> ", stdout);
    std::fflush(stdout);
    if (!std::fgets(buf, sizeof buf, stdin)) return;
    EvalPiece(buf);
  }
}

int RunScript(const char* path) {
  Value header, body, result;
  LoadFile(&body, path, &header);
  if (header.type == T_BLOCK) RecordScriptHeader(header);
  ConsoleEval(&result, body);
  return 0;
}

int RunDo(const char* code) {
  Value block, result;
  LoadText(&block, code);
  ConsoleEval(&result, block);
  return 0;
}

}  // namespace

int RunEntry(int argc, char** argv) {
  StartUp();
  std::printf("QUIRB 2 clone -- %s (%s)\n", kVersion, kBuildTag);
  std::fflush(stdout);
  if (argc <= 1) {
    RunConsole();
    return 0;
  }
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (a[0] != '-') return RunScript(a);
    if (!std::strcmp(a, "-s")) return i + 1 < argc ? RunScript(argv[i + 1]) : 0;
    if (!std::strcmp(a, "--do")) return i + 1 < argc ? RunDo(argv[i + 1]) : 0;
    if (!std::strcmp(a, "-v") || !std::strcmp(a, "--version")) {
      std::printf("QUIRB/View %s (%s)\n", kVersion, kBuildTag);
      return 0;
    }
    if (!std::strcmp(a, "-h") || !std::strcmp(a, "--help")) {
      std::printf("Usage: quirb-view [options] [script]\n  -s file   run script\n  -q        quiet\n  --do code run code\n");
      return 0;
    }
  }
  return 0;
}
