// What the program does once the interpreter thread runs: banner, command line, console.
#pragma once

constexpr const char* kVersion = "2.7.8.3.1";
constexpr const char* kBuildTag = "demo25-2026-11-14";

// Returns the process exit status.
int RunEntry(int argc, char** argv);
