// HTTP and HTTPS GET through libcurl, in a module of its own (quirb-curl.so) so that start-up does
// not load libcurl and the TLS libraries behind it: our user agent, redirects followed (http and
// https only), 15-second connect and receive time-outs, certificates checked (a test CA file may be
// named by CURL_CA_BUNDLE).
#include <curl/curl.h>
#include <signal.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/host_module.h"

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

}  // namespace

// The body of a GET (at most limit bytes), or false when any step fails; *note says what the
// server answered, for the dialogue trace.
QUIRB_MODULE_EXPORT bool QuirbHttpGet(const char* url, int64_t limit, std::string* bytes, std::string* note) {
  Body body0;
  body0.limit = limit;
  Body* body = &body0;
  if (!CurlReady()) return false;
  EasyHandle easy;
  CURL* h = easy.h;
  if (!h) return false;
  curl_easy_setopt(h, CURLOPT_URL, url);
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_USERAGENT, kUserAgent);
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
