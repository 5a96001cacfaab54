// PortStream: the operating-system side of a port (a socket, a stdio file or the console) and
// the table that maps the integer handle kept in a port object's __sys field back to its record.
#pragma once
#include <sys/socket.h>

#include <cstdint>
#include <cstdio>

#include "core/value.h"

enum PortKind : int32_t { PORT_TCP = 1, PORT_UDP = 2, PORT_FILE = 3, PORT_CONSOLE = 4 };

// Milliseconds a stream waits before its port's timeout field says otherwise.
constexpr int32_t kDefaultPortTimeout = 3000;

// One per port, zero-filled at creation (socket -1, timeout 3000). Collected memory: the buffer
// and the file name are collected too; the socket and the stdio stream are released by close
// (or, as a backstop, when the port object itself is collected).
struct PortStream {
  int64_t handle;  // the number in the port's __sys field
  int32_t kind;
  bool listening;              // a TCP listener
  bool connected;              // a connected TCP client or accepted connection
  bool closed;                 // by close, or when a socket read ended; reads none, ignores writes
  bool binary;                 // reads give binary! instead of string!
  bool lines;                  // writes end each datum with CR LF
  bool direct;                 // /direct, or /seek on files
  bool seek;                   // /seek on files
  bool loaded;                 // a file port whose whole file sits in the buffer
  bool remoteKnown;            // a UDP port with a destination
  int socket;                  // -1 when none
  char local[64], remote[64];  // address texts
  int64_t position;            // file read/write offset
  int64_t size;                // file size in bytes
  int32_t timeout;             // milliseconds
  uint8_t* buffer;             // bytes received or loaded, not yet handed to script code
  int32_t count, capacity;
  std::FILE* file;
  char* fileName;  // the absolute name of a file port
  sockaddr_storage remoteAddress;
  socklen_t addressLength;
  int32_t objects;   // port objects known to hold this handle (for the collection backstop)
  uint32_t ownerId;  // id of the context of the object the port was opened as
};

// A new stream of that kind, registered under a fresh handle. Handles are never reused, so a
// stale number can never reach another stream.
PortStream* NewPortStream(int32_t kind);
// The stream behind a handle, or null for a number that names none.
PortStream* StreamOfHandle(int64_t handle);
// The stream of a port object: an object whose __sys field is an integer handle of a live
// record. Null for anything else (plain objects, the sound and SMTP ports, bogus numbers).
PortStream* StreamOf(const Value& v);
// Registers a new port object as the holder of its stream's handle.
void AdoptPortObject(PortStream* s, const Value& port);

// Releases the socket and the stdio stream (nothing else changes).
void ReleaseOsResources(PortStream* s);

// ---- the pending-bytes buffer ----
void BufferAppend(PortStream* s, const void* data, size_t n);
// Drops the first n bytes.
void BufferConsume(PortStream* s, int32_t n);
void BufferClear(PortStream* s);
