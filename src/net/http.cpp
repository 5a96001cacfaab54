// HTTP and HTTPS reads through libcurl: one GET with our user agent, redirects followed, 15-second
// connect and receive time-outs, certificates checked (a test CA file may be named by
// CURL_CA_BUNDLE). The reply status is not examined, so an error page's body is what read gives.
#include <curl/curl.h>
#include <signal.h>
#include <strings.h>

#include <cstdlib>
#include <string>

#include "core/series.h"
#include "net/dialogue.h"
#include "net/protocols.h"

namespace {

constexpr long kHttpTimeoutMs = 15000;
constexpr size_t kHttpUrlMax = 2048;
// A redirect loop ends here instead of going round for ever.
constexpr long kMaxRedirects = 30;
constexpr const char* kUserAgent = "QUIRB2-clone/1.0";

struct Body {
  std::string bytes;
  bool tooLarge = false;
};

size_t CollectBody(char* data, size_t size, size_t n, void* user) {
  Body* body = static_cast<Body*>(user);
  size_t len = size * n;
  if (int64_t(body->bytes.size() + len) > kTransferMax) {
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

bool IsHttpUrl(std::string_view text) {
  return (text.size() > 7 && strncasecmp(text.data(), "http://", 7) == 0) ||
         (text.size() > 8 && strncasecmp(text.data(), "https://", 8) == 0);
}

// The body of a GET, or false when any step fails.
bool HttpGet(const std::string& url, Body* body) {
  if (!CurlReady()) return false;
  EasyHandle easy;
  CURL* h = easy.h;
  if (!h) return false;
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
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
  if (DialogueTraceOn()) {
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    std::string note = rc == CURLE_OK
                           ? "status " + std::to_string(status) + ", " + std::to_string(body->bytes.size()) + " bytes"
                           : std::string("failed: ") + curl_easy_strerror(rc);
    TraceDialogue("http", "<", note);
  }
  return rc == CURLE_OK && !body->tooLarge;
}

}  // namespace

Value* HttpRead(Value* result, const Value& url, Value* args, int count) {
  std::string text(TextView(url));
  if (text.size() > kHttpUrlMax || !IsHttpUrl(text) || text.find('\0') != std::string::npos) return MakeNone(result);
  if (DialogueTraceOn()) TraceDialogue("http", "> GET", UrlWithoutCredentials(text));
  Body body;
  if (!HttpGet(text, &body) || body.bytes.empty()) return MakeNone(result);
  return DeliverBytes(result, body.bytes, args, count);
}
