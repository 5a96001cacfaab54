// Sockets for ports: TCP clients (IPv4 candidates tried in turn, each connect bounded by ten
// seconds), listeners, accepting, UDP endpoints, socket modes and readiness tests.
#include "net/sockets.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/errors.h"
#include "net/port_object.h"

namespace {

constexpr int kConnectTimeoutMs = 10000;
constexpr int kAcceptTimeoutMs = 10000;
constexpr int kListenBacklog = 16;

// "%u.%u.%u.%u" for IPv4, eight "%x" groups in host order for IPv6, else "0.0.0.0".
void AddressText(const sockaddr* sa, char* out, size_t size) {
  if (sa->sa_family == AF_INET) {
    const auto* b = reinterpret_cast<const uint8_t*>(&reinterpret_cast<const sockaddr_in*>(sa)->sin_addr);
    std::snprintf(out, size, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
  } else if (sa->sa_family == AF_INET6) {
    const auto* b = reinterpret_cast<const uint8_t*>(&reinterpret_cast<const sockaddr_in6*>(sa)->sin6_addr);
    unsigned g[8];
    // Each group joins two address bytes high byte first, so the bytes 0x20,0x01 become the group
    // 2001. Groups are printed without zero compression.
    for (int i = 0; i < 8; ++i) g[i] = unsigned(b[2 * i]) << 8 | b[2 * i + 1];
    std::snprintf(out, size, "%x:%x:%x:%x:%x:%x:%x:%x", g[0], g[1], g[2], g[3], g[4], g[5], g[6], g[7]);
  } else {
    std::snprintf(out, size, "0.0.0.0");
  }
}

int PortNumber(const sockaddr* sa) {
  // The port is converted from network to host order. AF_UNSPEC and other families give 0, which
  // callers store as the port number.
  if (sa->sa_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in*>(sa)->sin_port);
  if (sa->sa_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6*>(sa)->sin6_port);
  return 0;
}

bool SetBlocking(int fd, bool blocking) {
  int flags = fcntl(fd, F_GETFL, 0);
  if (flags < 0) return false;
  // Only O_NONBLOCK changes; the other status flags read by F_GETFL are written back unchanged.
  flags = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
  return fcntl(fd, F_SETFL, flags) == 0;
}

void SetIntOption(int fd, int level, int name, int value) { setsockopt(fd, level, name, &value, sizeof value); }

int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// poll that goes on after a signal with the time that is left.
int PollFor(pollfd* fds, nfds_t n, int milliseconds) {
  // The deadline is fixed before the first poll, so each retry after EINTR waits only for what is
  // left of the original time rather than the full time again.
  int64_t deadline = NowMs() + (milliseconds < 0 ? 0 : milliseconds);
  for (;;) {
    int r = ::poll(fds, n, milliseconds);
    if (r >= 0 || errno != EINTR) return r;
    int64_t left = deadline - NowMs();
    milliseconds = left > 0 ? int(left) : 0;
  }
}

// Connects a non-blocking socket; done at once or when it turns writable in time without error.
bool ConnectWithin(int fd, const sockaddr* addr, socklen_t len, int milliseconds) {
  if (!SetBlocking(fd, false)) return false;
  // An immediate success skips the wait. The socket is set back to blocking because reads and
  // writes on client sockets block.
  if (::connect(fd, addr, len) == 0) return SetBlocking(fd, true);
  // EINTR is treated like EINPROGRESS because an interrupted connect goes on in the background,
  // and its result is still learned from writability.
  if (errno != EINPROGRESS && errno != EINTR) return false;
  pollfd p{fd, POLLOUT, 0};
  if (PollFor(&p, 1, milliseconds) <= 0) return false;
  int error = 0;
  socklen_t size = sizeof error;
  // Writability alone also signals a failed connect, so SO_ERROR must be read. A nonzero value,
  // such as a refused connection, makes the attempt fail.
  if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) return false;
  return SetBlocking(fd, true);
}

// This owns the getaddrinfo result and frees it on every path out of the caller, including when
// RaiseError unwinds.
struct AddrInfoList {
  addrinfo* list = nullptr;
  ~AddrInfoList() {
    if (list) freeaddrinfo(list);
  }
};

// Fills the local and remote texts of a connected socket and the matching port fields.
void DescribeConnection(const Value& port, PortStream* s) {
  sockaddr_storage local{}, peer{};
  socklen_t localLen = sizeof local, peerLen = sizeof peer;
  bool haveLocal = getsockname(s->socket, reinterpret_cast<sockaddr*>(&local), &localLen) == 0;
  bool havePeer = getpeername(s->socket, reinterpret_cast<sockaddr*>(&peer), &peerLen) == 0;
  if (!haveLocal) local.ss_family = AF_UNSPEC;
  if (!havePeer) peer.ss_family = AF_UNSPEC;
  AddressText(reinterpret_cast<sockaddr*>(&local), s->local, sizeof s->local);
  AddressText(reinterpret_cast<sockaddr*>(&peer), s->remote, sizeof s->remote);
  int peerPort = PortNumber(reinterpret_cast<sockaddr*>(&peer));
  SetIntegerField(port, "port-id", peerPort);
  SetIntegerField(port, "remote-port", peerPort);
  // The local port is taken only for an IPv4 local address; any other family records 0. The remote
  // port fills both port-id and remote-port.
  SetIntegerField(port, "local-port", local.ss_family == AF_INET ? PortNumber(reinterpret_cast<sockaddr*>(&local)) : 0);
  SetAddressField(port, "local-ip", s->local);
  SetAddressField(port, "remote-ip", s->remote);
  SetAddressField(port, "host", s->remote);
  s->connected = true;
  s->remoteKnown = true;
  MakePortState(port, kStateConnection, 3, "\r\n", 0, 0);
}

void OpenClient(const Value& port, PortStream* s, const PortSpec& spec) {
  const char* host = spec.host.c_str();
  // Without a positive port number the service defaults to "80". For example, portId 8080 looks up
  // "8080".
  std::string service = spec.portId > 0 ? std::to_string(spec.portId) : "80";
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  AddrInfoList found;
  if (getaddrinfo(host, service.c_str(), &hints, &found.list) != 0 || !found.list) RaiseError("cannot-connect", host);
  int fd = -1;
  for (addrinfo* ai = found.list; ai; ai = ai->ai_next) {
    // Only IPv4 results are tried, in resolver order. The first one that connects within ten
    // seconds wins, and each failed socket is closed before the next try.
    if (ai->ai_family != AF_INET) continue;
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) continue;
    if (ConnectWithin(fd, ai->ai_addr, ai->ai_addrlen, kConnectTimeoutMs)) break;
    ::close(fd);
    fd = -1;
  }
  if (fd < 0) RaiseError("cannot-connect", host);
  // The receive time-out of 12000 ms splits into 12 seconds and 0 microseconds.
  timeval tv{kReceiveTimeoutMs / 1000, (kReceiveTimeoutMs % 1000) * 1000};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  s->socket = fd;
  DescribeConnection(port, s);
}

// A passive IPv4 address for a port number, or false when the number names no port.
bool PassiveAddress(int64_t portId, sockaddr_in* out) {
  // Numbers outside 0..65535 are rejected, for example 70000. 0 is allowed and lets the system
  // choose the port at bind.
  if (portId < 0 || portId > 65535) return false;
  std::memset(out, 0, sizeof *out);
  out->sin_family = AF_INET;
  out->sin_addr.s_addr = htonl(INADDR_ANY);
  out->sin_port = htons(uint16_t(portId));
  return true;
}

int BoundPort(int fd, char* text, size_t size) {
  sockaddr_storage local{};
  socklen_t len = sizeof local;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &len) != 0) local.ss_family = AF_UNSPEC;
  AddressText(reinterpret_cast<sockaddr*>(&local), text, size);
  return PortNumber(reinterpret_cast<sockaddr*>(&local));
}

void OpenListener(const Value& port, PortStream* s, const PortSpec& spec) {
  const char* host = spec.host.c_str();
  sockaddr_in addr;
  // A missing or non-positive number becomes 0, so the system picks a free port.
  if (!PassiveAddress(spec.portId > 0 ? spec.portId : 0, &addr)) RaiseError("cannot-open", host);
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) RaiseError("cannot-open", host);
  // SO_REUSEADDR is set before bind so that a listener can bind its port again while old
  // connections on it linger in TIME_WAIT.
  SetIntOption(fd, SOL_SOCKET, SO_REUSEADDR, 1);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, kListenBacklog) != 0) {
    ::close(fd);
    RaiseError("cannot-open", host);
  }
  // Readiness is tested before every accept; a connection that goes away in between must not
  // leave accept blocking.
  SetBlocking(fd, false);
  s->socket = fd;
  s->listening = true;
  // The number actually bound: the one given, or the one the system chose for port 0.
  int bound = BoundPort(fd, s->local, sizeof s->local);
  SetIntegerField(port, "port-id", bound);
  SetIntegerField(port, "local-port", bound);
  SetAddressField(port, "local-ip", "0.0.0.0");
  MakePortState(port, kStateServer, 6, "\n", 0, 0);
}

}  // namespace

void OpenTcpPort(const Value& port, PortStream* s, const PortSpec& spec) {
  // An empty host selects a listener; any host text selects a client.
  if (!spec.host.empty())
    OpenClient(port, s, spec);
  else
    OpenListener(port, s, spec);
}

void OpenUdpPort(const Value& port, PortStream* s, const PortSpec& spec) {
  const char* host = spec.host.c_str();
  bool toHost = !spec.host.empty();
  // A sender binds a port of its own choosing: binding the destination's number would collide
  // with a receiver on the same machine.
  sockaddr_in addr;
  // A sender always binds port 0. A receiver binds its positive port number, or 0 when it has
  // none.
  if (!PassiveAddress(toHost || spec.portId <= 0 ? 0 : spec.portId, &addr)) RaiseError("cannot-open", host);
  int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) RaiseError("cannot-open", host);
  SetIntOption(fd, SOL_SOCKET, SO_REUSEADDR, 1);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    RaiseError("cannot-open", host);
  }
  if (toHost) {
    // The destination port defaults to 80, as for TCP clients.
    int64_t remotePort = spec.portId > 0 ? spec.portId : 80;
    std::string service = std::to_string(remotePort);
    addrinfo hints{};
    hints.ai_family = AF_INET;  // the socket is IPv4
    hints.ai_socktype = SOCK_DGRAM;
    AddrInfoList found;
    if (getaddrinfo(host, service.c_str(), &hints, &found.list) != 0 || !found.list) {
      ::close(fd);
      RaiseError("cannot-connect", host);
    }
    // Only the first resolved address is kept; it becomes the target of later sends.
    std::memcpy(&s->remoteAddress, found.list->ai_addr, found.list->ai_addrlen);
    s->addressLength = found.list->ai_addrlen;
    s->remoteKnown = true;
    AddressText(found.list->ai_addr, s->remote, sizeof s->remote);
    std::snprintf(s->local, sizeof s->local, "0.0.0.0");
    // For a sender, port-id is the destination port, while local-port stays 0 even though the
    // system chose a real one at bind.
    SetIntegerField(port, "port-id", PortNumber(found.list->ai_addr));
    SetIntegerField(port, "remote-port", PortNumber(found.list->ai_addr));
    SetAddressField(port, "remote-ip", s->remote);
    SetIntegerField(port, "local-port", 0);
    SetAddressField(port, "local-ip", "0.0.0.0");
  } else {
    int bound = BoundPort(fd, s->local, sizeof s->local);
    SetIntegerField(port, "port-id", bound);
    SetIntegerField(port, "local-port", bound);
    SetAddressField(port, "local-ip", s->local);
  }
  s->socket = fd;
  MakePortState(port, kStateServer, 4, "\n", 0, 0);
}

Value* AcceptConnection(Value* result, const Value& listener, PortStream* s) {
  if (!s->listening || s->socket < 0) RaiseError("invalid-action", "first");
  RefreshTimeout(listener, s);
  // A port time-out of zero or less falls back to ten seconds.
  int wait = s->timeout > 0 ? s->timeout : kAcceptTimeoutMs;
  // Readiness is checked first, so an empty queue returns none instead of blocking.
  if (!SocketReadable(s->socket, wait)) return MakeNone(result);
  sockaddr_storage peer{};
  socklen_t len = sizeof peer;
  int fd;
  do {
    // accept is retried when a signal interrupts it. Any other failure, such as EAGAIN on the
    // non-blocking listener after a connection went away, returns none.
    fd = ::accept4(s->socket, reinterpret_cast<sockaddr*>(&peer), &len, SOCK_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return MakeNone(result);
  PortStream* c = NewPortStream(PORT_TCP);
  c->socket = fd;
  // The new connection inherits the listener's binary and lines settings.
  c->binary = s->binary;
  c->lines = s->lines;
  // The port object must exist before DescribeConnection, because it writes the address and port
  // fields into *result.
  NewPortObject(result, c);
  DescribeConnection(*result, c);
  return result;
}

bool SocketReadable(int socket, int milliseconds) {
  bool ready = false;
  // False both on time-out and on poll failure.
  return SocketsReadable(&socket, 1, milliseconds, &ready) && ready;
}

bool SocketsReadable(const int* sockets, int n, int milliseconds, bool* ready) {
  pollfd fds[64];
  // Only the first 64 sockets are tested; the ready entries beyond that are left untouched.
  if (n > 64) n = 64;
  for (int i = 0; i < n; ++i) {
    fds[i] = pollfd{sockets[i], POLLIN, 0};
    ready[i] = false;
  }
  int r = PollFor(fds, nfds_t(n), milliseconds);
  // On time-out or failure, every tested ready entry stays false because all were cleared above.
  if (r <= 0) return false;
  // Any returned event counts as ready, including hang-up or error, so a closed peer wakes the
  // waiter.
  for (int i = 0; i < n; ++i) ready[i] = fds[i].revents != 0;
  return true;
}

namespace {

struct ModeOption {
  const char* name;
  int level, option;
};
const ModeOption kModes[] = {{"broadcast", SOL_SOCKET, SO_BROADCAST},
                             {"no-delay", IPPROTO_TCP, TCP_NODELAY},
                             {"keep-alive", SOL_SOCKET, SO_KEEPALIVE},
                             {"reuse-addr", SOL_SOCKET, SO_REUSEADDR}};

// Names match case-insensitively against the four entries of kModes, so "No-Delay" finds
// TCP_NODELAY.
const ModeOption* FindMode(const char* name) {
  for (const ModeOption& m : kModes)
    if (!strcasecmp(m.name, name)) return &m;
  return nullptr;
}

}  // namespace

bool SetSocketMode(PortStream* s, const char* name, bool on) {
  const ModeOption* m = FindMode(name);
  if (!m) return false;
  // A known name on a port without a socket reports success without setting anything.
  if (!s || s->socket < 0) return true;  // ports without a socket are left alone
  if (m->level == SOL_SOCKET && m->option == SO_BROADCAST && std::getenv("Q2_PORT_DEBUG"))
    std::fprintf(stderr, "[port] broadcast=%d\n", on ? 1 : 0);
  SetIntOption(s->socket, m->level, m->option, on ? 1 : 0);
  return true;
}

bool GetSocketMode(PortStream* s, const char* name, bool* known) {
  const ModeOption* m = FindMode(name);
  *known = m != nullptr;
  if (!m || !s || s->socket < 0) return false;
  int value = 0;
  socklen_t size = sizeof value;
  if (getsockopt(s->socket, m->level, m->option, &value, &size) != 0) return false;
  return value != 0;
}
