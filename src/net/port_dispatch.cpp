// The port layer's handlers for the natives it does not own: insert/append/copy on ports, first,
// pick and length? of ports, and read, write and query of ports, port specs and urls.
// They are installed when the program starts.
#include "net/port_dispatch.h"

#include <strings.h>

#include <cmath>
#include <string>

#include "core/series.h"
#include "eval/natives.h"
#include "natives/io_hooks.h"
#include "natives/series_access.h"
#include "net/port_io.h"
#include "net/port_object.h"
#include "net/sockets.h"

bool IsPortObject(const Value& v);  // types.cpp

// Every client starts null, so a url read or write gives none until a client is stored here;
// ReadUrl and WriteUrl test each pointer before calling it.
UrlClients g_urlClients = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
// Null until the protocol clients fill it in; PortSeries tests the series entry before calling it.
ProtocolPorts g_protocolPorts = {nullptr, nullptr, nullptr};

namespace {

// Argument slots of read and write (their rows in the native table).
enum ReadSlot {
  // Each value is the index of that refinement's cell among the read native's argument cells;
  // kReadSize is the cell just after /part and holds its amount.
  kReadBinary = 1,
  kReadString = 2,
  kReadDirect = 3,
  kReadNoWait = 4,
  kReadLines = 5,
  kReadPart = 6,
  kReadSize = 7
};
// Write's value sits in cell 1 and is passed on as args[1], so its refinement cells start at 2; no
// flag is taken from cell 5.
enum WriteSlot { kWriteBinary = 2, kWriteString = 3, kWriteDirect = 4, kWriteNoWait = 6, kWriteLines = 7 };
// copy: value /part range /deep
enum CopySlot { kCopyPart = 1, kCopyRange = 2 };

// The most argument cells CallWithFile copies onto its stack; a call with more cells gives none.
constexpr int kMaxArgCells = 32;

// A /part amount: integers as they are (negative as 0), decimals cut toward zero; -1 (no
// limit) for anything else.
int64_t PartAmount(const Value& v) {
  // Traced: 12 gives 12, -3 gives 0, 2.9 gives 2, -0.5 gives 0; a NaN or infinite decimal falls
  // through to -1, which reads everything.
  if (v.type == T_INTEGER) return v.integer < 0 ? 0 : v.integer;
  if (v.type == T_DECIMAL && std::isfinite(v.decimal)) return v.decimal < 0 ? 0 : int64_t(v.decimal);
  return -1;
}

bool IsSocketOrConsole(const PortSpec& spec) {
  // Only these schemes are opened as one-shot streams; file specs go to the file natives and every
  // other scheme goes to the url clients.
  return SchemeIs(spec, "tcp") || SchemeIs(spec, "udp") || SchemeIs(spec, "console");
}

// The url text of a spec whose scheme has a protocol client.
std::string SpecUrl(const PortSpec& spec) {
  std::string credentials;
  // With user u and pass p this gives "u:p@"; with only a user "u@"; with no user nothing.
  if (spec.hasUser) credentials = spec.hasPass ? spec.user + ":" + spec.pass + "@" : spec.user + "@";
  std::string path = JoinPathTarget(spec);
  // A leading slash keeps host and path apart: path "mail" becomes "/mail" and an empty path
  // becomes "/".
  if (path.empty() || path[0] != '/') path = "/" + path;
  std::string url = spec.scheme + "://" + credentials + spec.host;
  if (spec.portId > 0) url += ":" + std::to_string(spec.portId);
  return url + path;
}

// Calls a file native with its first argument replaced by the file a spec names.
Value* CallWithFile(NativeFn fn, Value* result, const PortSpec& spec, Value* args, int count) {
  // The copy below has a fixed size, so a longer argument list is refused here.
  if (count > kMaxArgCells) return MakeNone(result);
  Value cells[kMaxArgCells];
  // The caller's cells are copied so they keep their own first value; only cells[0] is replaced,
  // by a file! of the spec's joined path and target.
  for (int i = 0; i < count; ++i) cells[i] = args[i];
  std::string name = JoinPathTarget(spec);
  MakeStringOfType(&cells[0], T_FILE, name.data(), name.size());
  return fn(result, cells, count);
}

// Closes a port opened for one read or write, however that ends.
struct OneShotPort {
  Value port;
  PortStream* stream = nullptr;
  ~OneShotPort() {
    if (stream) ClosePortStream(port, stream);
  }
};

bool OpenOneShot(OneShotPort* one, const Value& spec, const OpenFlags& flags) {
  // Success is judged by whether the opened value has a stream, not by what OpenPort returns.
  OpenPort(&one->port, spec, flags);
  one->stream = StreamOf(one->port);
  return one->stream != nullptr;
}

Value* ReadSpec(Value* result, const Value& source, Value* args, int count) {
  PortSpec spec;
  // ResolveScheme gives a spec with no scheme tcp when it has a host or a port-id, else file.
  ParsePortSpec(source, &spec);
  ResolveScheme(&spec);
  if (IsSocketOrConsole(spec)) {
    OpenFlags flags;
    flags.binary = RefUsed(args, count, kReadBinary);
    flags.string = RefUsed(args, count, kReadString);
    flags.direct = RefUsed(args, count, kReadDirect);
    flags.noWait = RefUsed(args, count, kReadNoWait);
    flags.lines = RefUsed(args, count, kReadLines);
    OneShotPort one;
    if (!OpenOneShot(&one, source, flags)) return MakeNone(result);
    // Without /part, -1 asks for whatever the stream has.
    int64_t part = RefUsed(args, count, kReadPart) ? PartAmount(args[kReadSize]) : -1;
    return ReadFromPort(result, one.port, one.stream, part);
  }
  // A file spec is read by the file native itself, through a file! of the spec's joined path and
  // target.
  if (SchemeIs(spec, "file")) return CallWithFile(N_read, result, spec, args, count);
  // Any other scheme is rebuilt as url text and dispatched by its prefix in ReadUrl.
  std::string text = SpecUrl(spec);
  Value url;
  MakeStringOfType(&url, T_URL, text.data(), text.size());
  return ReadUrl(result, url, args, count);
}

Value* WriteSpec(Value* result, const Value& dest, Value* args, int count) {
  PortSpec spec;
  ParsePortSpec(dest, &spec);
  ResolveScheme(&spec);
  if (IsSocketOrConsole(spec)) {
    OpenFlags flags;
    flags.binary = RefUsed(args, count, kWriteBinary);
    flags.string = RefUsed(args, count, kWriteString);
    flags.direct = RefUsed(args, count, kWriteDirect);
    flags.noWait = RefUsed(args, count, kWriteNoWait);
    flags.lines = RefUsed(args, count, kWriteLines);
    OneShotPort one;
    if (!OpenOneShot(&one, dest, flags)) return MakeNone(result);
    // The one-shot port is closed on return, so this write is all that happens on it; the answer
    // is the spec given, not the port.
    WriteToPort(one.port, one.stream, args[1]);
    *result = dest;
    return result;
  }
  if (SchemeIs(spec, "file")) return CallWithFile(N_write, result, spec, args, count);
  std::string text = SpecUrl(spec);
  Value url;
  MakeStringOfType(&url, T_URL, text.data(), text.size());
  return WriteUrl(result, url, args, count);
}

// ---- the handlers ----

Value* PortRead(Value* result, Value* args, int count) {
  const Value& source = args[0];
  // The order matters: urls go to their clients, then ports with a stream, then the protocol
  // clients' port-like objects, and only then are blocks and objects read as specs.
  if (source.type == T_URL) return ReadUrl(result, source, args, count);
  // A port with a stream gives at most the /part amount, and everything it has when there is no
  // /part.
  if (PortStream* s = StreamOf(source))
    return ReadFromPort(result, source, s, RefUsed(args, count, kReadPart) ? PartAmount(args[kReadSize]) : -1);
  if (IsPortObject(source)) return MakeNone(result);  // a port-like object of the protocol clients
  if (source.type == T_BLOCK || source.type == T_OBJECT) return ReadSpec(result, source, args, count);
  return MakeNone(result);
}

Value* PortWrite(Value* result, Value* args, int count) {
  const Value& dest = args[0];
  // Checked in the same order as PortRead.
  if (dest.type == T_URL) return WriteUrl(result, dest, args, count);
  if (PortStream* s = StreamOf(dest)) {
    // The port itself is the answer, as for insert and append.
    WriteToPort(dest, s, args[1]);
    *result = dest;
    return result;
  }
  if (IsPortObject(dest)) return MakeNone(result);
  if (dest.type == T_BLOCK || dest.type == T_OBJECT) return WriteSpec(result, dest, args, count);
  return MakeNone(result);
}

// TCP and UDP ports answer false; every other port none.
Value* PortQuery(Value* result, Value* args, int) {
  // A value with no stream falls through to none.
  PortStream* s = StreamOf(args[0]);
  if (s && (s->kind == PORT_TCP || s->kind == PORT_UDP)) return MakeLogic(result, false);
  return MakeNone(result);
}

Value* PortSeries(PortSeriesOp op, Value* result, Value* args, int count) {
  PortStream* s = StreamOf(args[0]);
  // A value with no stream is offered to the protocol clients' ports; a null answer tells the
  // series native that no port handled it.
  if (!s) return g_protocolPorts.series ? g_protocolPorts.series(op, result, args, count) : nullptr;
  switch (op) {
    case PORT_OP_INSERT:
    case PORT_OP_APPEND:
      // Insert and append both send the value to the stream, with no position to insert at.
      WriteToPort(args[0], s, args[1]);
      *result = args[0];
      return result;
    case PORT_OP_COPY:
      // copy/part reads like read/part, with the amount in cell 2.
      return ReadFromPort(result, args[0], s, RefUsed(args, count, kCopyPart) ? PartAmount(args[kCopyRange]) : -1);
    default: return nullptr;  // change, remove and clear leave ports alone
  }
}

Value* PortFirst(Value* result, const Value& port) {
  PortStream* s = StreamOf(port);
  // On a TCP port, first accepts a connection; for any other value the null answer leaves the
  // native to go on as usual.
  if (!s || s->kind != PORT_TCP) return nullptr;
  return AcceptConnection(result, port, s);
}

// pick ignores its index and accepts, like first.
Value* PortPick(Value* result, const Value& port, const Value&) { return PortFirst(result, port); }

Value* PortLengthOf(Value* result, const Value& port) {
  PortStream* s = StreamOf(port);
  if (!s) return nullptr;
  // PortLength gives the size only for file ports.
  return MakeInteger(result, PortLength(s));
}

bool StartsWith(std::string_view text, const char* prefix) {
  size_t n = std::strlen(prefix);
  return text.size() >= n && !strncasecmp(text.data(), prefix, n);
}

bool InstallPortHooks() {
  // These assignments send the series, access and io natives' port cases to the handlers above.
  g_portSeriesHook = PortSeries;
  g_portAccess.first = PortFirst;
  g_portAccess.pick = PortPick;
  g_portAccess.length = PortLengthOf;
  g_portIo.read = PortRead;
  g_portIo.write = PortWrite;
  g_portIo.query = PortQuery;
  return true;
}

// Initialising this static runs InstallPortHooks at program start; the value itself is never read.
const bool g_portHooksInstalled = InstallPortHooks();

}  // namespace

Value* ReadUrl(Value* result, const Value& url, Value* args, int count) {
  std::string_view text = TextView(url);
  // Http is the fallback, so any url without one of the prefixes below goes to the http client.
  Value* (*client)(Value*, const Value&, Value*, int) = g_urlClients.http;
  if (StartsWith(text, "dns://"))
    client = g_urlClients.dns;
  else if (StartsWith(text, "ftp://"))
    client = g_urlClients.ftpRead;
  else if (StartsWith(text, "pop://"))
    client = g_urlClients.pop;
  else if (StartsWith(text, "imap://"))
    client = g_urlClients.imap;
  // A null client gives none.
  return client ? client(result, url, args, count) : MakeNone(result);
}

Value* WriteUrl(Value* result, const Value& url, Value* args, int count) {
  std::string_view text = TextView(url);
  // Only ftp and http(s) urls can be written; other schemes, or a missing client, give none.
  if (StartsWith(text, "ftp://") && g_urlClients.ftpWrite) return g_urlClients.ftpWrite(result, url, args, count);
  if ((StartsWith(text, "http://") || StartsWith(text, "https://")) && g_urlClients.httpWrite)
    return g_urlClients.httpWrite(result, url, args, count);
  return MakeNone(result);
}
