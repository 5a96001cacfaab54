// The banner and the command line.
#include "boot/entry.h"

#include <cstdio>
#include <cstring>

int RunEntry(int argc, char** argv) {
  std::printf("QUIRB 2 clone -- %s (%s)\n", kVersion, kBuildTag);
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (a[0] != '-') break;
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
