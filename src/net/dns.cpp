// dns:// reads: a name becomes the numeric text of its first address (IPv4 asked for first),
// and "dns://" alone gives the local host name. Lookups go through the host's resolver.
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "core/series.h"
#include "net/dialogue.h"
#include "net/protocols.h"

namespace {

constexpr size_t kHostNameMax = 511;

// The first address of the name for that family, as numeric text; empty when there is none.
std::string FirstAddress(const std::string& name, int family) {
  addrinfo hints{};
  hints.ai_family = family;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  if (getaddrinfo(name.c_str(), nullptr, &hints, &list) != 0 || !list) return "";
  char text[NI_MAXHOST] = "";
  int rc = getnameinfo(list->ai_addr, list->ai_addrlen, text, sizeof text, nullptr, 0, NI_NUMERICHOST);
  freeaddrinfo(list);
  return rc == 0 ? std::string(text) : std::string();
}

}  // namespace

Value* DnsRead(Value* result, const Value& url, Value*, int) {
  std::string_view text = TextView(url);
  std::string name(text.substr(6));  // after "dns://"
  // A trailing "/..." is no part of the name.
  if (size_t slash = name.find('/'); slash != std::string::npos) name.resize(slash);
  if (name.empty()) {
    char host[kHostNameMax + 1] = "";
    if (gethostname(host, sizeof host) != 0) return MakeNone(result);
    host[kHostNameMax] = 0;
    return MakeString(result, host);
  }
  if (name.find('\0') != std::string::npos) return MakeNone(result);
  std::string address = FirstAddress(name, AF_INET);
  if (address.empty()) address = FirstAddress(name, AF_UNSPEC);
  if (DialogueTraceOn()) TraceDialogue("dns", name, address.empty() ? "(none)" : address);
  if (address.empty()) return MakeNone(result);
  return MakeString(result, address.c_str());
}
