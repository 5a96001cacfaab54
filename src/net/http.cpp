// HTTP and HTTPS reads: one GET through the libcurl module (http_fetch.cpp). The reply status is
// not examined, so an error page's body is what read gives.
#include <strings.h>

#include <cstdint>
#include <string>

#include "core/host_module.h"
#include "core/series.h"
#include "net/dialogue.h"
#include "net/protocols.h"

namespace {

constexpr size_t kHttpUrlMax = 2048;

bool IsHttpUrl(std::string_view text) {
  return (text.size() > 7 && strncasecmp(text.data(), "http://", 7) == 0) ||
         (text.size() > 8 && strncasecmp(text.data(), "https://", 8) == 0);
}

// A GET through the libcurl module; false when it fails or the module cannot be loaded.
bool HttpGet(const std::string& url, std::string* bytes) {
  using Fetch = bool (*)(const char*, int64_t, std::string*, std::string*);
  static auto fetch = reinterpret_cast<Fetch>(HostModuleSymbol("quirb-curl.so", "QuirbHttpGet"));
  if (!fetch) return false;
  std::string note;
  bool ok = fetch(url.c_str(), kTransferMax, bytes, &note);
  if (DialogueTraceOn()) TraceDialogue("http", "<", note);
  return ok;
}

}  // namespace

Value* HttpRead(Value* result, const Value& url, Value* args, int count) {
  std::string text(TextView(url));
  if (text.size() > kHttpUrlMax || !IsHttpUrl(text) || text.find('\0') != std::string::npos) return MakeNone(result);
  if (DialogueTraceOn()) TraceDialogue("http", "> GET", UrlWithoutCredentials(text));
  std::string bytes;
  if (!HttpGet(text, &bytes) || bytes.empty()) return MakeNone(result);
  return DeliverBytes(result, bytes, args, count);
}
