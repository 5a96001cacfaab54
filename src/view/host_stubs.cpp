// The program's side of the host layer: each host operation is forwarded to the GTK module, which
// is loaded by the first HostInit.
#include "core/host_module.h"
#include "view/host_gtk.h"

namespace {

const HostTable* g_table = nullptr;

}  // namespace

bool HostInit(std::string* why) {
  if (!g_table) {
    auto get = reinterpret_cast<const HostTable* (*)()>(HostModuleSymbol("quirb-gtk.so", "QuirbHostTable", why));
    if (!get) return false;
    g_table = get();
  }
  return g_table->init(why);
}

bool HostReady() { return g_table && g_table->ready(); }

// Every other operation is only used once HostInit has succeeded.
#define HOST_FORWARD(ret, name, params, args) \
  ret name params { return g_table->name args; }
HOST_OPERATIONS(HOST_FORWARD)
#undef HOST_FORWARD
