// Loading the host-library modules with dlopen, from beside the executable (a build tree) or from
// the library folder of an installed tree, found relative to the executable so that an installed
// tree can be moved.
#include "core/host_module.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <map>

// The module folder relative to the installed executable's folder; the build sets it from the
// install layout (for example "../lib/quirb").
#ifndef QUIRB_MODULE_SUBDIR
#define QUIRB_MODULE_SUBDIR "../lib/quirb"
#endif

namespace {

std::string ExecutableDirectory() {
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  std::string p(path, size_t(n));
  size_t slash = p.rfind('/');
  return slash == std::string::npos ? "." : p.substr(0, slash);
}

// The first folder that holds the module wins; when none does, the reason names every place tried.
void* OpenModule(const char* module, std::string* why) {
  std::string dir = ExecutableDirectory();
  std::string tried;
  for (const std::string& path : {dir + "/" + module, dir + "/" QUIRB_MODULE_SUBDIR "/" + module}) {
    if (access(path.c_str(), F_OK) != 0) {
      tried += (tried.empty() ? "" : ", ") + path;
      continue;
    }
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) *why = dlerror();
    return handle;
  }
  *why = std::string(module) + " not found (looked for " + tried + ")";
  return nullptr;
}

}  // namespace

void* HostModuleSymbol(const char* module, const char* symbol, std::string* why) {
  // A module that failed to load is not tried again; its reason is kept.
  static std::map<std::string, std::pair<void*, std::string>> modules;
  auto it = modules.find(module);
  if (it == modules.end()) {
    std::string reason;
    void* handle = OpenModule(module, &reason);
    it = modules.emplace(module, std::make_pair(handle, reason)).first;
  }
  if (!it->second.first) {
    if (why) *why = it->second.second;
    return nullptr;
  }
  void* address = dlsym(it->second.first, symbol);
  if (!address && why) *why = std::string("no ") + symbol + " in " + module;
  return address;
}
