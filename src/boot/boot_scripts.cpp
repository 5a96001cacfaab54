// Lookup of the embedded boot scripts by name.
#include "boot/boot_scripts.h"

#include <cstring>

const char* BootScriptText(const char* name) {
  for (int i = 0; i < kBootScriptCount; ++i)
    if (std::strcmp(kBootScripts[i].name, name) == 0) return kBootScripts[i].text;
  return nullptr;
}
