// Client connections and line dialogues for the socket clients. Replies are read through a
// small buffer rather than a byte per system call; every wait is bounded by kClientTimeoutMs and
// every connection by kTransferMax bytes, so a peer that stalls or talks without end costs a
// time-out or a refused reply, never a hung interpreter or all of memory.
#include "net/dialogue.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

// Room for the protocol lines around the largest transfer.
constexpr int64_t kConnectionMax = kTransferMax + (int64_t(1) << 20);
// Bytes read per recv; Fill also compacts the buffer once more than four chunks (65536 bytes) of
// it have been consumed.
constexpr size_t kReceiveChunk = 16384;

int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// poll that goes on after a signal with the time that is left.
int PollFor(int fd, short events, int milliseconds) {
  int64_t deadline = NowMs() + milliseconds;
  pollfd p{fd, events, 0};
  for (;;) {
    int r = ::poll(&p, 1, milliseconds);
    // Only an interrupted poll is retried, with the time left: a 5000 ms wait interrupted after
    // 1200 ms polls again for 3800, and a passed deadline polls with 0.
    if (r >= 0 || errno != EINTR) return r;
    int64_t left = deadline - NowMs();
    milliseconds = left > 0 ? int(left) : 0;
  }
}

bool SetBlocking(int fd, bool blocking) {
  int flags = fcntl(fd, F_GETFL, 0);
  if (flags < 0) return false;
  flags = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
  return fcntl(fd, F_SETFL, flags) == 0;
}

// A blocking connect that gives up after the client time-out.
bool ConnectWithin(int fd, const sockaddr* addr, socklen_t len) {
  // Non-blocking so that connect returns EINPROGRESS at once; writability then signals completion
  // and SO_ERROR holds its outcome.
  if (!SetBlocking(fd, false)) return false;
  if (::connect(fd, addr, len) != 0) {
    if (errno != EINPROGRESS && errno != EINTR) return false;
    if (PollFor(fd, POLLOUT, kClientTimeoutMs) <= 0) return false;
    int error = 0;
    socklen_t size = sizeof error;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) return false;
  }
  if (!SetBlocking(fd, true)) return false;
  // Back in blocking mode, later send and recv calls are bounded by the same time-out, e.g. 2500
  // ms becomes {2, 500000}; failures to set these are ignored.
  timeval tv{kClientTimeoutMs / 1000, (kClientTimeoutMs % 1000) * 1000};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
  return true;
}

bool ConnectResolved(ClientConn* c, const char* host, int port, int flags) {
  // Any previous connection is closed first, so a failure leaves fd at -1.
  CloseClient(c);
  if (!host[0] || port < 1 || port > 65535) return false;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  // ConnectAddress passes AI_NUMERICHOST here so a literal address is never resolved by name.
  hints.ai_flags = flags;
  addrinfo* list = nullptr;
  if (getaddrinfo(host, std::to_string(port).c_str(), &hints, &list) != 0 || !list) return false;
  // Resolved addresses are tried in order and the first that connects is kept; each failed socket
  // is closed.
  for (addrinfo* a = list; a; a = a->ai_next) {
    int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    if (ConnectWithin(fd, a->ai_addr, a->ai_addrlen)) {
      c->fd = fd;
      break;
    }
    ::close(fd);
  }
  freeaddrinfo(list);
  if (c->fd >= 0 && DialogueTraceOn()) {
    TraceDialogue(c->proto, "connected to", std::string(host) + ":" + std::to_string(port));
  }
  return c->fd >= 0;
}

// Receives what the peer has sent, waiting up to the time-out. False when the connection ended,
// failed or went silent, or when it has carried all it may.
bool Fill(ClientConn* c) {
  if (c->ended || c->fd < 0) return false;
  // Fully consumed input is dropped; a consumed prefix over four chunks is erased, and otherwise
  // the bytes stay put rather than being moved on each call.
  if (c->head > 0 && c->head == c->in.size()) {
    c->in.clear();
    c->head = 0;
  } else if (c->head > kReceiveChunk * 4) {
    c->in.erase(0, c->head);
    c->head = 0;
  }
  // ended stays set until CloseClient: once the cap is reached, or one wait times out, every later
  // Fill fails at once.
  if (c->received >= kConnectionMax || PollFor(c->fd, POLLIN, kClientTimeoutMs) <= 0) {
    c->ended = true;
    return false;
  }
  size_t old = c->in.size();
  // The buffer is grown so recv writes straight into its tail, which is then cut back to the bytes
  // received.
  c->in.resize(old + kReceiveChunk);
  ssize_t n;
  do {
    n = ::recv(c->fd, &c->in[old], kReceiveChunk, 0);
  } while (n < 0 && errno == EINTR);
  // Zero means the peer closed, negative an error; both end the connection.
  if (n <= 0) {
    c->in.resize(old);
    c->ended = true;
    return false;
  }
  c->in.resize(old + size_t(n));
  c->received += n;
  return true;
}

int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

std::string PercentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    int hi, lo;
    // Only a percent sign followed by two hex digits is decoded: %41b gives Ab, while %4g and a
    // trailing %4 stay as written.
    if (text[i] == '%' && i + 2 < text.size() && (hi = HexDigit(text[i + 1])) >= 0 &&
        (lo = HexDigit(text[i + 2])) >= 0) {
      out.push_back(char(hi * 16 + lo));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

bool HasLineBreaks(const std::string& text) {
  // The explicit length keeps the NUL in the set of three bytes searched.
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos;
}

// Truncates before decoding, so the limits count encoded bytes.
std::string Cut(std::string_view text, size_t limit) { return std::string(text.substr(0, limit)); }

}  // namespace

ClientConn::~ClientConn() { CloseClient(this); }

bool ParseUrlRecord(std::string_view text, UrlRecord* out) {
  *out = UrlRecord();
  size_t mark = text.find("://");
  // The scheme must be 1 to 15 characters before :// and is lowercased.
  if (mark == std::string_view::npos || mark < 1 || mark > 15) return false;
  for (size_t i = 0; i < mark; ++i) out->scheme.push_back(char(std::tolower(static_cast<unsigned char>(text[i]))));
  std::string_view rest = text.substr(mark + 3);
  size_t slash = rest.find('/');
  std::string_view authority = rest.substr(0, slash);
  std::string_view path = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
  // The last @ splits credentials from host, and the first colon splits user from password:
  // u:p@x@host gives user u, password p@x and host host.
  size_t at = authority.rfind('@');
  if (at != std::string_view::npos) {
    std::string_view credentials = authority.substr(0, at);
    authority = authority.substr(at + 1);
    size_t colon = credentials.find(':');
    out->user = PercentDecode(Cut(credentials.substr(0, colon), 255));
    if (colon != std::string_view::npos) out->pass = PercentDecode(Cut(credentials.substr(colon + 1), 255));
    out->hasCredentials = true;
  }
  std::string_view after;
  // A bracketed host loses its brackets: [::1]:8080 gives host ::1 and port 8080.
  if (!authority.empty() && authority[0] == '[') {
    size_t close = authority.find(']');
    if (close == std::string_view::npos) return false;
    out->host = std::string(authority.substr(1, close - 1));
    after = authority.substr(close + 1);
  } else {
    size_t colon = authority.find(':');
    out->host = std::string(authority.substr(0, colon));
    after = colon == std::string_view::npos ? std::string_view() : authority.substr(colon);
  }
  if (!after.empty() && after[0] == ':') {
    int64_t port = 0;
    // Digits are read up to the first non-digit: host: gives port 0 and host:80x gives 80; any
    // value past 65535 fails.
    for (size_t i = 1; i < after.size() && after[i] >= '0' && after[i] <= '9'; ++i) {
      port = port * 10 + (after[i] - '0');
      if (port > 65535) return false;
    }
    out->port = int(port);
  }
  out->path = PercentDecode(Cut(path, 2047));
  if (out->host.empty()) return false;
  // Checked after decoding, so %0D%0A in the user name makes the URL refused.
  if (HasLineBreaks(out->user) || HasLineBreaks(out->pass) || HasLineBreaks(out->path) || HasLineBreaks(out->host))
    return false;
  return true;
}

bool ConnectClient(ClientConn* c, const std::string& host, int port) {
  return ConnectResolved(c, host.c_str(), port, 0);
}

bool ConnectAddress(ClientConn* c, const std::string& address, int port) {
  return ConnectResolved(c, address.c_str(), port, AI_NUMERICHOST);
}

void CloseClient(ClientConn* c) {
  if (c->fd >= 0) ::close(c->fd);
  c->fd = -1;
  c->in.clear();
  c->head = 0;
  c->received = 0;
  c->ended = false;
}

bool SendBytes(ClientConn* c, const void* data, size_t n) {
  if (c->fd < 0) return false;
  const char* p = static_cast<const char*>(data);
  while (n > 0) {
    // MSG_NOSIGNAL turns a closed peer into an error rather than SIGPIPE; partial sends are
    // continued, and a zero send counts as failure.
    ssize_t r = ::send(c->fd, p, n, MSG_NOSIGNAL);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    p += r;
    n -= size_t(r);
  }
  return true;
}

bool SendLine(ClientConn* c, std::string_view text, std::string_view shown) {
  // shown, when not empty, is traced instead of the line sent, so a command can be logged with a
  // part hidden.
  if (DialogueTraceOn()) TraceDialogue(c->proto, ">", shown.empty() ? text : shown);
  std::string line(text);
  line += "\r\n";
  return SendBytes(c, line.data(), line.size());
}

// CR is dropped wherever it appears and LF ends the line; at max characters the rest waits for the
// next call; data ending without LF still gives a line, and false comes only when nothing was
// read.
bool ReadLine(ClientConn* c, std::string* line, size_t max) {
  line->clear();
  bool any = false;
  for (;;) {
    while (c->head < c->in.size()) {
      char ch = c->in[c->head++];
      any = true;
      if (ch == '\n') goto done;
      if (ch == '\r') continue;
      line->push_back(ch);
      if (line->size() >= max) goto done;
    }
    if (!Fill(c)) {
      if (!any) return false;
      goto done;
    }
  }
done:
  if (c->traceLines && DialogueTraceOn()) TraceDialogue(c->proto, "<", *line);
  return true;
}

bool ReadExact(ClientConn* c, size_t n, std::string* out) {
  out->clear();
  while (out->size() < n) {
    // Bytes copied before the connection ended stay in out, though the result is false.
    if (c->head == c->in.size() && !Fill(c)) return false;
    size_t take = std::min(n - out->size(), c->in.size() - c->head);
    out->append(c->in, c->head, take);
    c->head += take;
  }
  return true;
}

// True only when the peer closes; a time-out, an error, the connection cap or more than limit
// bytes gives false. Buffered bytes go first, then reads pass through a stack chunk that bypasses
// c->in.
bool ReadToEnd(ClientConn* c, std::string* out, int64_t limit) {
  out->clear();
  for (;;) {
    if (c->head < c->in.size()) {
      out->append(c->in, c->head, std::string::npos);
      c->head = c->in.size();
      if (int64_t(out->size()) > limit) return false;
    }
    if (c->fd < 0 || c->ended) return false;
    if (c->received >= kConnectionMax || PollFor(c->fd, POLLIN, kClientTimeoutMs) <= 0) return false;
    char chunk[kReceiveChunk];
    ssize_t n = ::recv(c->fd, chunk, sizeof chunk, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      c->ended = true;
      return true;
    }
    c->received += n;
    out->append(chunk, size_t(n));
    if (int64_t(out->size()) > limit) return false;
  }
}

int ReadNumberedReply(ClientConn* c, std::string* text) {
  std::string line;
  if (!ReadLine(c, &line)) return -1;
  int code = 0;
  // Up to nine leading digits form the code, which is 0 if there are none.
  for (size_t i = 0; i < line.size() && i < 9 && line[i] >= '0' && line[i] <= '9'; ++i)
    code = code * 10 + (line[i] - '0');
  if (text) *text = line;
  // A dash after three characters opens a multi-line reply, read until a line starts with those
  // characters and a space, e.g. 220-Welcome ... 220 Ready; more than kReplyLinesMax lines or a
  // failed read gives -1, and text holds all the lines joined by line feeds.
  if (line.size() > 3 && line[3] == '-') {
    std::string end = line.substr(0, 3) + " ";
    for (int n = 0;; ++n) {
      if (n >= kReplyLinesMax || !ReadLine(c, &line)) return -1;
      if (text) *text += "\n" + line;
      if (line.compare(0, end.size(), end) == 0) break;
    }
  }
  return code;
}

int Command(ClientConn* c, std::string_view text, std::string_view shown) {
  if (!SendLine(c, text, shown)) return -1;
  return ReadNumberedReply(c);
}

bool DialogueTraceOn() {
  // The environment is read once; later changes do not switch tracing on or off.
  static const bool on = std::getenv("Q2_PORT_DEBUG") != nullptr;
  return on;
}

void TraceDialogue(const char* proto, std::string_view direction, std::string_view text) {
  std::fprintf(stderr, "[%s] %.*s %.*s\n", proto, int(direction.size()), direction.data(), int(text.size()),
               text.data());
}

std::string UrlWithoutCredentials(std::string_view url) {
  size_t mark = url.find("://");
  if (mark == std::string_view::npos) return std::string(url);
  size_t start = mark + 3;
  size_t slash = url.find('/', start);
  std::string_view authority =
      url.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
  size_t at = authority.rfind('@');
  if (at == std::string_view::npos) return std::string(url);
  return std::string(url.substr(0, start)) + "***" + std::string(url.substr(start + at));
}
