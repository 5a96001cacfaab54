// Loading the host-library modules with dlopen from the executable's directory.
#include "core/host_module.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <map>

namespace {

std::string ExecutableDirectory() {
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  std::string p(path, size_t(n));
  size_t slash = p.rfind('/');
  return slash == std::string::npos ? "." : p.substr(0, slash);
}

}  // namespace

void* HostModuleSymbol(const char* module, const char* symbol, std::string* why) {
  // A module that failed to load is not tried again; its reason is kept.
  static std::map<std::string, std::pair<void*, std::string>> modules;
  auto it = modules.find(module);
  if (it == modules.end()) {
    std::string path = ExecutableDirectory() + "/" + module;
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    const char* error = handle ? nullptr : dlerror();
    it = modules.emplace(module, std::make_pair(handle, error ? std::string(error) : std::string())).first;
  }
  if (!it->second.first) {
    if (why) *why = it->second.second;
    return nullptr;
  }
  void* address = dlsym(it->second.first, symbol);
  if (!address && why) *why = std::string("no ") + symbol + " in " + module;
  return address;
}
