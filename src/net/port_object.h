// Port objects as scripts see them: the fixed list of fields, the state sub-object and the
// hidden __port/__kind/__sys fields; the plain object that unknown schemes open as; and port
// specs (url!, block!, object!, file! and string!) read into their parts.
#pragma once
#include <cstdint>
#include <string>

#include "core/value.h"
#include "net/port_stream.h"

// The parts of a port spec. Texts are cut to their limits (host 250, user and pass
// 120, path and target 2040 characters).
struct PortSpec {
  std::string scheme;  // as written; empty when none was given (see ResolveScheme)
  std::string host, user, pass, path, target;
  int64_t portId = 0;  // counts as given when above 0
  bool hasUser = false, hasPass = false, hasPath = false, hasTarget = false;
  bool targetIsFile = false;  // a target given as file! rather than string!
  bool isUrl = false;
  std::string urlText;  // the whole text of a url! spec
};

// Reads a spec; values of other types give an empty one.
void ParsePortSpec(const Value& spec, PortSpec* out);
// A spec without a scheme is tcp when it names a host or a port, else file.
void ResolveScheme(PortSpec* spec);
bool SchemeIs(const PortSpec& spec, const char* name);  // case ignored
// The path and target joined (the target alone when it begins with "/", or when there is no path).
std::string JoinPathTarget(const PortSpec& spec);

// The kind word of a stream kind: tcp, udp, file, console.
const char* PortKindName(int32_t kind);

// A new port object for the stream (its fields none except scheme, rts-cts, __port, __kind and
// __sys), made in the current context like make object!.
Value* NewPortObject(Value* out, PortStream* s);
// The object that schemes without a stream open as: feel, spec, state and data, all none.
Value* NewGenericPortObject(Value* out);

// Field access on objects; FieldOf gives null when the field is absent.
Value* FieldOf(const Value& object, const char* name);
// Reads the port's timeout field into the stream: an integer or decimal counts seconds, a time
// its length; other values leave the stream's time-out as it is.
void RefreshTimeout(const Value& port, PortStream* s);
void SetField(const Value& object, const char* name, const Value& v);
void SetIntegerField(const Value& object, const char* name, int64_t n);
void SetStringField(const Value& object, const char* name, const std::string& text);
// A 4-byte tuple from an address text: up to four decimal numbers separated by "."; missing parts
// are 0, so a name or an IPv6 text gives 0.0.0.0.
Value* AddressTuple(Value* out, const char* text);
void SetAddressField(const Value& object, const char* name, const char* text);

// The state sub-object of a freshly opened port: flags, misc (an identifier from a process-wide
// counter, an empty block and miscThird), tail 0, num, with (the line terminator), custom none,
// index 0, func, fpos 0, inBuffer and outBuffer none.
void MakePortState(const Value& port, int64_t flags, int64_t func, const char* with, int64_t num, int64_t miscThird);
// The state object of a port, or null.
Value* PortStateField(const Value& port, const char* name);

// State flags: read, write, new, always, direct or seek, listener/udp/console.
constexpr int64_t kStateRead = 1, kStateWrite = 2, kStateNew = 8, kStateAlways = 512, kStateDirect = 524288,
                  kStateLine = 4194304;
constexpr int64_t kStateConnection = 524803;  // TCP client and accepted connection
constexpr int64_t kStateServer = 4719107;     // listener, UDP and console
constexpr int64_t kStateClosed = 1024;
