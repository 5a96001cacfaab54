// HTTP and HTTPS requests (GET, or POST with a body, and the script's own headers) through libcurl,
// in a module of its own (quirb-curl.so) so that start-up does not load libcurl and the TLS
// libraries behind it: our user agent unless a header gives another, redirects followed (http and
// https only), 15-second connect and receive time-outs, certificates checked (a test CA file may be
// named by CURL_CA_BUNDLE).
#include <curl/curl.h>
#include <signal.h>
#include <strings.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/host_module.h"
#include "net/http_request.h"

namespace {

constexpr long kHttpTimeoutMs = 15000;
// A redirect loop ends here instead of going round for ever.
constexpr long kMaxRedirects = 30;
constexpr const char* kUserAgent = "QUIRB2-clone/1.0";

struct Body {
  std::string bytes;
  int64_t limit;
  bool tooLarge = false;
};

size_t CollectBody(char* data, size_t size, size_t n, void* user) {
  Body* body = static_cast<Body*>(user);
  size_t len = size * n;
  if (int64_t(body->bytes.size() + len) > body->limit) {
    body->tooLarge = true;
    return 0;  // fewer bytes than offered ends the transfer
  }
  body->bytes.append(data, len);
  return len;
}

bool CurlReady() {
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

// A peer that closes while TLS writes would otherwise end the process with SIGPIPE.
struct SigpipeIgnored {
  struct sigaction saved {};
  SigpipeIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &saved);
  }
  ~SigpipeIgnored() { sigaction(SIGPIPE, &saved, nullptr); }
};

struct EasyHandle {
  CURL* h = curl_easy_init();
  ~EasyHandle() {
    if (h) curl_easy_cleanup(h);
  }
};

struct HeaderList {
  curl_slist* list = nullptr;
  ~HeaderList() { curl_slist_free_all(list); }
  bool Add(const std::string& line) {
    curl_slist* longer = curl_slist_append(list, line.c_str());
    if (longer) list = longer;
    return longer != nullptr;
  }
};

bool HasHeader(const std::vector<std::string>& headers, const char* name) {
  size_t n = std::strlen(name);
  for (const std::string& line : headers)
    if (line.size() > n && strncasecmp(line.data(), name, n) == 0 && (line[n] == ':' || line[n] == ';')) return true;
  return false;
}

}  // namespace

QUIRB_MODULE_EXPORT bool QuirbHttpFetch(const HttpRequest& request, std::string* bytes, std::string* note) {
  Body body0;
  body0.limit = request.limit;
  Body* body = &body0;
  if (!CurlReady()) return false;
  EasyHandle easy;
  CURL* h = easy.h;
  if (!h) return false;
  HeaderList headers;
  for (const std::string& line : request.headers)
    if (!headers.Add(line)) return false;
  // A body goes at once, without first waiting to hear whether the server wants it.
  if (request.post && !HasHeader(request.headers, "Expect") && !headers.Add("Expect:")) return false;
  curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_USERAGENT, kUserAgent);  // a User-Agent header replaces it
  if (headers.list) curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.list);
  if (request.post) {
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body.data());
  }
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, kHttpTimeoutMs);
  // A receive time-out: less than one byte a second for the whole period ends the transfer.
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, kHttpTimeoutMs / 1000);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  if (const char* ca = std::getenv("CURL_CA_BUNDLE"); ca && *ca) curl_easy_setopt(h, CURLOPT_CAINFO, ca);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, CollectBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, body);
  SigpipeIgnored guard;
  CURLcode rc = curl_easy_perform(h);
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  *note = rc == CURLE_OK ? "status " + std::to_string(status) + ", " + std::to_string(body->bytes.size()) + " bytes"
                         : std::string("failed: ") + curl_easy_strerror(rc);
  bytes->swap(body->bytes);
  return rc == CURLE_OK && !body->tooLarge;
}
