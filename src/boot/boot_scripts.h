// The boot scripts, carried in the program as text (embedded from src/boot/scripts at build time).
#pragma once

struct BootScript {
  const char* name;  // the script's file name without ".q"
  const char* text;
};

extern const BootScript kBootScripts[];
extern const int kBootScriptCount;

// The text of the named boot script, or null.
const char* BootScriptText(const char* name);
