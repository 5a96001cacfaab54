// Moving data through ports: opening file, console and socket ports from a spec, and
// reading, writing, closing, read-io and write-io on every stream kind.
#pragma once
#include <cstdint>

#include "core/value.h"
#include "net/port_stream.h"

// The refinements of open that change behaviour.
struct OpenFlags {
  bool binary = false, string = false, direct = false, seek = false, isNew = false;
  bool read = false, write = false, noWait = false, lines = false;
};

// Opens a port from a spec: the port object, or none for a scheme that has no stream
// here (open then gives the generic object). Raises cannot-open, cannot-connect.
Value* OpenPort(Value* result, const Value& spec, const OpenFlags& flags);

// copy and read: what the port has, at most `part` bytes when part >= 0. None for a closed port;
// raises no-data when a socket stays silent for the time-out and no part was asked for.
Value* ReadFromPort(Value* result, const Value& port, PortStream* s, int64_t part);
// insert, append and write: the value as bytes (strings and binaries as they are, other values
// formed); nothing happens on a closed port.
void WriteToPort(const Value& port, PortStream* s, const Value& value);
// Releases the stream and marks the port closed (state/flags 1024); a closed port is left alone.
void ClosePortStream(const Value& port, PortStream* s);

// read-io: appends at most `length` bytes to a string! or binary! buffer; the count appended.
int64_t ReadIo(const Value& port, PortStream* s, const Value& buffer, int64_t length);
// write-io: writes at most `length` bytes of the buffer; the count written.
int64_t WriteIo(const Value& port, PortStream* s, const Value& buffer, int64_t length);

// length? of a port: the file size (0 for a /direct file port without /seek); 0 for other kinds.
int64_t PortLength(const PortStream* s);
