// HTTP and HTTPS: read of a url (a GET, or with /custom [post data] a POST), write of a url (a
// POST of the data), both with the request headers of /custom [header [Name: value ...]], through
// the libcurl module (http_fetch.cpp). The reply status is not examined, so an error page's body
// is what read and write give.
#include <strings.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/host_module.h"
#include "core/series.h"
#include "core/symbols.h"
#include "eval/natives.h"
#include "net/dialogue.h"
#include "net/http_request.h"
#include "net/protocols.h"
#include "syntax/mold.h"

namespace {

constexpr size_t kHttpUrlMax = 2048;

bool IsHttpUrl(std::string_view text) {
  return (text.size() > 7 && strncasecmp(text.data(), "http://", 7) == 0) ||
         (text.size() > 8 && strncasecmp(text.data(), "https://", 8) == 0);
}

bool IsWord(const Value& v, const char* name) { return v.type == T_WORD && SameName(v.sym, Intern(name)); }

// The bytes a value stands for in a request: a string or binary from its position, anything else
// formed.
std::string TextOf(const Value& v) {
  if (IsAnyString(v.type) || v.type == T_BINARY) return std::string(TextAt(v), size_t(RemainingLength(v)));
  return MoldText(v, false);
}

// A header name is an HTTP token: nothing that could end the line or the name early.
bool IsHeaderName(std::string_view name) {
  if (name.empty()) return false;
  for (unsigned char c : name)
    if (!std::isalnum(c) && !std::strchr("!#$%&'*+-.^_`|~", c)) return false;
  return true;
}

// The "Name: value" lines of a header block of names (set-words, words or strings) and values.
// False when a name or value could smuggle in a line of its own (CR, LF or a zero byte); such a
// request is refused like a url holding them. A block that is not pairs of a name and a value
// raises invalid-arg.
bool HeaderLines(const Value& block, std::vector<std::string>* lines) {
  const Value* cells = CellsAt(block);
  int32_t n = RemainingLength(block);
  if (n % 2 != 0) RaiseError("invalid-arg", "header");
  for (int32_t i = 0; i < n; i += 2) {
    const Value& key = cells[i];
    std::string name;
    if (IsAnyWord(key.type))
      name = SymName(key.sym);
    else if (IsAnyString(key.type))
      name = TextOf(key);
    else
      RaiseError("invalid-arg", "header");
    std::string value = TextOf(cells[i + 1]);
    if (!IsHeaderName(name) || value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) return false;
    // "Name;" is how the library sends a header with an empty value ("Name:" would drop it).
    lines->push_back(value.empty() ? name + ";" : name + ": " + value);
  }
  return true;
}

// The /custom block: `post` and the data to send, `header` and a block of request headers, `get`.
// Anything else raises invalid-arg; false when the request is refused (see HeaderLines).
bool ApplyCustom(const Value& custom, HttpRequest* request) {
  if (custom.type != T_BLOCK) return true;
  const Value* cells = CellsAt(custom);
  int32_t n = RemainingLength(custom);
  for (int32_t i = 0; i < n; ++i) {
    if (IsWord(cells[i], "get")) {
      request->post = false;
    } else if (IsWord(cells[i], "post") && i + 1 < n) {
      request->post = true;
      request->body = TextOf(cells[++i]);
    } else if (IsWord(cells[i], "header") && i + 1 < n && cells[i + 1].type == T_BLOCK) {
      if (!HeaderLines(cells[++i], &request->headers)) return false;
    } else {
      RaiseError("invalid-arg", "custom");
    }
  }
  return true;
}

// Sends the request through the libcurl module; false when it fails, the module cannot be loaded,
// or the url is refused (not http or https, too long, or holding a zero byte).
bool Fetch(HttpRequest* request, std::string* bytes) {
  const std::string& url = request->url;
  if (url.size() > kHttpUrlMax || !IsHttpUrl(url) || url.find('\0') != std::string::npos) return false;
  static auto fetch = reinterpret_cast<HttpFetchFn>(HostModuleSymbol("quirb-curl.so", "QuirbHttpFetch"));
  if (!fetch) return false;
  request->limit = kTransferMax;
  if (DialogueTraceOn()) TraceDialogue("http", request->post ? "> POST" : "> GET", UrlWithoutCredentials(url));
  std::string note;
  bool ok = fetch(*request, bytes, &note);
  if (DialogueTraceOn()) TraceDialogue("http", "<", note);
  return ok;
}

}  // namespace

Value* HttpRead(Value* result, const Value& url, Value* args, int count) {
  HttpRequest request;
  request.url = TextView(url);
  if (RefUsed(args, count, kUrlReadCustom) && !ApplyCustom(args[kUrlReadParams], &request)) return MakeNone(result);
  std::string bytes;
  if (!Fetch(&request, &bytes) || bytes.empty()) return MakeNone(result);
  return DeliverBytes(result, bytes, args, count);
}

Value* HttpWrite(Value* result, const Value& url, Value* args, int count) {
  HttpRequest request;
  request.url = TextView(url);
  if (RefUsed(args, count, kUrlWriteCustom) && !ApplyCustom(args[kUrlWriteParams], &request)) return MakeNone(result);
  // What is written is what is posted, whatever the custom block said.
  request.post = true;
  request.body = BytesToWrite(args[1], args, count);
  std::string bytes;
  if (!Fetch(&request, &bytes) || bytes.empty()) return MakeNone(result);
  if (RefUsed(args, count, kUrlWriteBinary)) return MakeBinary(result, bytes.data(), bytes.size());
  return MakeStringOfType(result, T_STRING, bytes.data(), bytes.size());
}
