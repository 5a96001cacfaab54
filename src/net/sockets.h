// TCP clients, listeners and accepted connections, UDP endpoints, socket modes and readiness
// tests, on POSIX sockets. Everything blocks except the connect step and the readiness tests,
// and every wait is bounded.
#pragma once
#include <cstdint>

#include "core/value.h"
#include "net/port_object.h"
#include "net/port_stream.h"

// Opens a TCP port into `port` (a new port object of kind tcp): a client when the spec names a
// host, else a listener. Raises cannot-connect (client) or cannot-open (listener).
void OpenTcpPort(const Value& port, PortStream* s, const PortSpec& spec);
// Opens a UDP port; raises cannot-open when the socket cannot be bound.
void OpenUdpPort(const Value& port, PortStream* s, const PortSpec& spec);

// first/pick on a TCP port: the next connection of a listener as a new port, or none when none
// arrives within the port's time-out. Raises invalid-action "first" for a port that is no
// listener.
Value* AcceptConnection(Value* result, const Value& listener, PortStream* s);

// Waits up to `milliseconds` for a socket to become readable (or to report an end or error).
bool SocketReadable(int socket, int milliseconds);
// Tests several sockets together; ready[i] is set for each readable one. False on failure.
bool SocketsReadable(const int* sockets, int n, int milliseconds, bool* ready);

// The socket modes known by name: broadcast, no-delay, keep-alive, reuse-addr.
// SetSocketMode answers false for an unknown name; GetSocketMode sets *known likewise.
bool SetSocketMode(PortStream* s, const char* name, bool on);
bool GetSocketMode(PortStream* s, const char* name, bool* known);

// The receive time-out given to connected client sockets.
constexpr int kReceiveTimeoutMs = 12000;
