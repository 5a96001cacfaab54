// The banner and the command line: a script, --do code or the console.
#include "boot/entry.h"

#include <cstdio>
#include <cstring>

#include "boot/console.h"
#include "boot/startup.h"
#include "boot/trap.h"
#include "syntax/loader.h"

namespace {

// A script or --do code stopped by an error ends with status 1, so a shell does not take the
// failure for success.
int RunScript(const char* path) {
  Value header, body, result;
  LoadFile(&body, path, &header);
  if (header.type == T_BLOCK) RecordScriptHeader(header);
  return ConsoleEval(&result, body) ? 0 : 1;
}

int RunDo(const char* code) {
  Value block, result;
  LoadText(&block, code);
  return ConsoleEval(&result, block) ? 0 : 1;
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
