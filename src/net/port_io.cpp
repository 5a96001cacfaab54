// Opening ports and moving bytes through them. Files go through stdio (a port opened for
// reading loads the whole file at once), the console through standard input and output, and
// sockets through blocking calls that are only made once a readiness test has said they will
// not wait longer than the port's time-out.
#include "net/port_io.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/errors.h"
#include "core/gc.h"
#include "core/series.h"
#include "natives/files.h"
#include "net/port_object.h"
#include "net/sockets.h"
#include "syntax/mold.h"

namespace {

// One receive takes at most this many bytes; read-io asks for less when its length is smaller.
constexpr int kSocketChunk = 8192;
// The line buffers are one byte longer, for the terminator fgets writes.
constexpr int kConsoleLine = 4096;
// Used when the port's timeout is unset, zero or negative.
constexpr int kDefaultReadTimeoutMs = 5000;
constexpr int64_t kFileStateNum = 2048;

Value* BytesValue(Value* out, const PortStream* s, const void* data, size_t n) {
  // The port's binary flag picks a binary! over a string! for every read.
  if (s->binary) return MakeBinary(out, data, n);
  return MakeStringOfType(out, T_STRING, static_cast<const char*>(data), n);
}

// ---- opening files and the console ----

// A file port's name is taken where the file natives take it: a relative one in the current
// directory.
std::string AbsoluteName(const std::string& name) {
  // When resolving gives an empty path, the name is kept as given.
  std::string full = AbsoluteHostPath(LocalPathOfText(name));
  return full.empty() ? name : full;
}

// The file a file spec names: the target (joined to the path), else the path, else for a url
// its whole text.
std::string FileNameOf(const PortSpec& spec) {
  // Traced: path "/tmp" with target "a.txt" gives "/tmp/a.txt"; with no target and no path, a
  // url's whole text is taken.
  if (spec.hasTarget || (spec.hasPath && !spec.path.empty())) return JoinPathTarget(spec);
  if (spec.isUrl) return spec.urlText;
  return std::string();
}

void LoadWholeFile(const Value& port, PortStream* s) {
  // Rewinds first, since the stream may already have moved past the start.
  std::rewind(s->file);
  char chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, s->file)) > 0) BufferAppend(s, chunk, n);
  s->loaded = true;
  // On a /seek port reads begin at the front; otherwise the position stands at the end, so later
  // writes, which go to the position, add to the file.
  s->position = s->seek ? 0 : s->count;
  Value text;
  // The loaded bytes are also put into the state's inBuffer, for code that reads the state object.
  MakeStringOfType(&text, T_STRING, reinterpret_cast<const char*>(s->buffer), size_t(s->count));
  Value* state = FieldOf(port, "state");
  if (state && state->type == T_OBJECT) {
    SetField(*state, "inBuffer", text);
    SetIntegerField(*state, "num", 1);
    SetIntegerField(*state, "tail", 1);
  }
}

Value* OpenFilePort(Value* result, const PortSpec& spec, const OpenFlags& f) {
  std::string name = AbsoluteName(FileNameOf(spec));
  // A name holding a NUL byte would be cut short at fopen, so it is refused.
  if (name.find('\0') != std::string::npos) RaiseError("cannot-open", name.c_str());
  struct stat st;
  bool exists = ::stat(name.c_str(), &st) == 0;
  // Directories cannot be opened as file ports.
  if (exists && S_ISDIR(st.st_mode)) RaiseError("cannot-open", name.c_str());
  // Traced: /new or a missing file gives "w+" (created or emptied); /write, or neither /read nor
  // /write, gives "r+"; /read alone gives "r". The "e" asks glibc for close-on-exec.
  const char* mode = (f.isNew || !exists) ? "w+be" : (f.write || !f.read) ? "r+be" : "rbe";
  std::FILE* file = std::fopen(name.c_str(), mode);
  if (!file) RaiseError("cannot-open", name.c_str());

  PortStream* s = NewPortStream(PORT_FILE);
  s->file = file;
  // The name is kept so a failed write can report it and close can stat the file again.
  s->fileName = static_cast<char*>(GcAllocAtomic(name.size() + 1));
  std::memcpy(s->fileName, name.c_str(), name.size() + 1);
  // A failing fstat leaves the size at 0.
  s->size = ::fstat(fileno(file), &st) == 0 ? int64_t(st.st_size) : 0;
  s->seek = f.seek;
  // /seek brings binary and direct behaviour along with it.
  s->binary = f.binary || f.seek;
  s->direct = f.direct || f.seek;
  s->lines = f.lines;

  NewPortObject(result, s);
  Value v;
  SetField(*result, "target", *MakeStringOfType(&v, T_FILE, name.data(), name.size()));
  size_t slash = name.rfind('/');
  std::string dir = slash == std::string::npos ? "./" : name.substr(0, slash + 1);
  SetField(*result, "path", *MakeStringOfType(&v, T_FILE, dir.data(), dir.size()));
  SetField(*result, "status", *MakeWord(&v, T_WORD, "file"));
  SetIntegerField(*result, "size", s->size);

  // Neither /read nor /write means both.
  bool reading = f.read || !f.write, writing = f.write || !f.read;
  int64_t flags = kStateAlways + (reading ? kStateRead : 0) + (writing ? kStateWrite : 0) + (f.isNew ? kStateNew : 0) +
                  ((f.seek || f.direct) ? kStateDirect : 0);
  // The low four bits of the flags go into the state's misc block.
  MakePortState(*result, flags, 1, "\n", kFileStateNum, flags & 15);
  // The whole file is loaded for /read on an existing file or on a /seek port, and for /seek given
  // alone. /read with /new, or /write alone, loads nothing.
  if ((f.read && (f.seek || !f.isNew)) || (f.seek && !f.read && !f.write)) LoadWholeFile(*result, s);
  return result;
}

Value* OpenConsolePort(Value* result, const OpenFlags& f) {
  PortStream* s = NewPortStream(PORT_CONSOLE);
  s->binary = f.binary;
  s->lines = f.lines;
  NewPortObject(result, s);
  // A console port's state gets the server flag and "\r\n" as its line end.
  MakePortState(*result, kStateServer, 1, "\r\n", 0, 0);
  return result;
}

Value* OpenSocketPort(Value* result, int32_t kind, const PortSpec& spec, const OpenFlags& f) {
  PortStream* s = NewPortStream(kind);
  s->binary = f.binary;
  s->lines = f.lines;
  s->direct = f.direct;
  NewPortObject(result, s);
  if (!spec.host.empty()) SetStringField(*result, "host", spec.host);
  if (kind == PORT_TCP)
    OpenTcpPort(*result, s, spec);
  else
    OpenUdpPort(*result, s, spec);
  // User and pass are stored after the TCP or UDP open has run.
  if (spec.hasUser) SetStringField(*result, "user", spec.user);
  if (spec.hasPass) SetStringField(*result, "pass", spec.pass);
  return result;
}

// ---- reading ----

Value* ReadFile(Value* result, PortStream* s, int64_t part) {
  if (s->loaded) {
    // Without /seek every read starts at 0, so each one gives the whole file again.
    int64_t from = s->seek ? s->position : 0;
    if (from > s->count) from = s->count;
    int64_t n = s->count - from;
    // Traced: 100 bytes loaded, position 40, part 25 gives bytes 40 to 64, and the position
    // becomes 65.
    if (part >= 0 && part < n) n = part;
    if (s->seek) s->position = from + n;
    // The buffer is null for an empty file; then n is 0.
    return BytesValue(result, s, s->buffer ? s->buffer + from : nullptr, size_t(n));
  }
  // A file not loaded is read from the position, to the end when part is -1.
  Series* out = NewSeries(s->binary ? SK_BYTES : SK_TEXT, 256);
  if (s->file && std::fseek(s->file, long(s->position), SEEK_SET) == 0) {
    char chunk[65536];
    int64_t want = part;
    // part 0 reads nothing and gives an empty series.
    while (want != 0) {
      size_t ask = sizeof chunk;
      if (want > 0 && int64_t(ask) > want) ask = size_t(want);
      size_t got = std::fread(chunk, 1, ask, s->file);
      if (got == 0) break;
      AppendBytes(out, chunk, got);
      s->position += int64_t(got);
      if (want > 0) want -= int64_t(got);
    }
  }
  return MakeSeriesValue(result, s->binary ? T_BINARY : T_STRING, out);
}

Value* ReadConsole(Value* result, PortStream* s) {
  char line[kConsoleLine + 1];
  // End of input gives none. The line keeps its newline, and a line longer than 4096 bytes comes
  // in pieces over several reads.
  if (!std::fgets(line, sizeof line, stdin)) return MakeNone(result);
  return BytesValue(result, s, line, std::strlen(line));
}

// Marks a socket port closed once its peer has gone: nothing more can be read or written, so
// the descriptor is given back at once.
void PeerGone(PortStream* s) {
  s->closed = true;
  ReleaseOsResources(s);
  BufferClear(s);
}

// Receives once from a socket that is readable; the count (0 for an empty datagram), or -1 when
// the connection ended or failed.
int ReceiveOnce(PortStream* s, uint8_t* data, int size) {
  ssize_t n;
  // A receive cut short by a signal is retried.
  do {
    n = s->kind == PORT_UDP ? ::recvfrom(s->socket, data, size_t(size), 0, nullptr, nullptr)
                            : ::recv(s->socket, data, size_t(size), 0);
  } while (n < 0 && errno == EINTR);
  // For TCP a 0 means the peer closed; for UDP it is an empty datagram and counts as data.
  if (n < 0 || (n == 0 && s->kind != PORT_UDP)) return -1;
  return int(n);
}

int WaitMs(const PortStream* s) { return s->timeout > 0 ? s->timeout : kDefaultReadTimeoutMs; }

Value* ReadSocket(Value* result, const Value& port, PortStream* s, int64_t part) {
  // Bytes left over from an earlier receive are handed out first, without waiting.
  if (s->count > 0) {
    int32_t n = s->count;
    // Traced: 100 buffered and part 30 gives 30 bytes, and 70 stay for the next read.
    if (part >= 0 && part < n) n = int32_t(part);
    BytesValue(result, s, s->buffer, size_t(n));
    BufferConsume(s, n);
    return result;
  }
  // A listener has connections, not bytes: reading one must not end it (first accepts).
  if (s->socket < 0 || s->listening) return MakeNone(result);
  RefreshTimeout(port, s);
  // When nothing comes in time, /part gives none and a plain read raises no-data.
  if (!SocketReadable(s->socket, WaitMs(s))) {
    if (part >= 0) return MakeNone(result);
    RaiseError("no-data");
  }
  uint8_t data[kSocketChunk];
  int n = ReceiveOnce(s, data, kSocketChunk);
  if (n < 0) {
    PeerGone(s);
    return MakeNone(result);
  }
  // Traced: 500 received and part 200 gives 200 bytes; the other 300 are buffered for the next
  // read.
  int keep = (part >= 0 && part < n) ? int(part) : n;
  BytesValue(result, s, data, size_t(keep));
  if (keep < n) BufferAppend(s, data + keep, size_t(n - keep));
  return result;
}

// ---- writing ----

// The bytes a value writes: strings and binaries from their position, other values formed.
std::string BytesOf(const Value& v) {
  if (IsAnyString(v.type) || v.type == T_BINARY) {
    // Traced: a string at index 3 writes from its third character on.
    return std::string(reinterpret_cast<const char*>(v.series->bytes) + ClampedIndex(v), size_t(RemainingLength(v)));
  }
  Value text;
  // Other values are written as their formed text.
  Form(&text, v);
  return std::string(TextView(text));
}

int64_t SendAll(int socket, const char* data, size_t n) {
  size_t sent = 0;
  while (sent < n) {
    // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a SIGPIPE; short
    // sends loop until everything has gone.
    ssize_t r = ::send(socket, data + sent, n - sent, MSG_NOSIGNAL);
    if (r < 0 && errno == EINTR) continue;
    // An error or a zero send stops the loop, so the count comes back short.
    if (r <= 0) break;
    sent += size_t(r);
  }
  return int64_t(sent);
}

// Writes raw bytes to the stream; the count written.
int64_t PutBytes(const Value& port, PortStream* s, const char* data, size_t n) {
  switch (s->kind) {
    case PORT_FILE: {
      // Straight to the descriptor, so the count is what the file took (a buffered write would
      // only fail later, unseen). Reads seek first, which drops what stdio had buffered.
      if (!s->file) return 0;
      int fd = fileno(s->file);
      size_t written = 0;
      while (written < n) {
        // pwrite writes at the port's own position, independent of stdio's offset.
        ssize_t w = ::pwrite(fd, data + written, n - written, off_t(s->position) + off_t(written));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) break;
        written += size_t(w);
      }
      s->position += int64_t(written);
      // Writing past the end grows the size, which is mirrored in the port's size field.
      if (s->position > s->size) s->size = s->position;
      SetIntegerField(port, "size", s->size);
      return int64_t(written);
    }
    case PORT_CONSOLE: {
      // Flushed so the output shows at once.
      size_t written = std::fwrite(data, 1, n, stdout);
      std::fflush(stdout);
      return int64_t(written);
    }
    case PORT_UDP: {
      // A UDP port with no known peer sends nothing and reports 0.
      if (!s->remoteKnown || s->socket < 0) return 0;
      ssize_t r = ::sendto(s->socket, data, n, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&s->remoteAddress),
                           s->addressLength);
      return r < 0 ? 0 : int64_t(r);
    }
    default: return s->socket < 0 ? 0 : SendAll(s->socket, data, n);
  }
}

}  // namespace

Value* OpenPort(Value* result, const Value& specValue, const OpenFlags& flags) {
  PortSpec spec;
  ParsePortSpec(specValue, &spec);
  ResolveScheme(&spec);
  // When Q2_SPEC_DEBUG is set, the parsed spec is printed to stderr.
  if (std::getenv("Q2_SPEC_DEBUG")) {
    std::fprintf(stderr, "[port] scheme=%s host=%s port=%d path='%s' target='%s'\n", spec.scheme.c_str(),
                 spec.host.c_str(), int(spec.portId), spec.path.c_str(), spec.target.c_str());
  }
  if (SchemeIs(spec, "file")) return OpenFilePort(result, spec, flags);
  if (SchemeIs(spec, "console")) return OpenConsolePort(result, flags);
  if (SchemeIs(spec, "tcp")) return OpenSocketPort(result, PORT_TCP, spec, flags);
  if (SchemeIs(spec, "udp")) return OpenSocketPort(result, PORT_UDP, spec, flags);
  // Any other scheme gives none; OpenPort's header says open then makes the generic object.
  return MakeNone(result);
}

Value* ReadFromPort(Value* result, const Value& port, PortStream* s, int64_t part) {
  if (s->closed) return MakeNone(result);
  switch (s->kind) {
    case PORT_FILE: return ReadFile(result, s, part);
    case PORT_CONSOLE: return ReadConsole(result, s);
    default: return ReadSocket(result, port, s, part);
  }
}

void WriteToPort(const Value& port, PortStream* s, const Value& value) {
  if (s->closed) return;
  std::string bytes = BytesOf(value);
  // With /lines, CRLF is added unless the bytes already end in a line feed: "hi" becomes "hi\r\n",
  // "hi\n" stays as it is, and an empty value becomes "\r\n".
  if (s->lines && (bytes.empty() || bytes.back() != '\n')) bytes += "\r\n";
  // errno is cleared so a short write that set no error is reported as EIO.
  errno = 0;
  int64_t sent = PutBytes(port, s, bytes.data(), bytes.size());
  // Data a file did not take is lost data: that is an error, never a quiet success.
  if (s->kind == PORT_FILE && sent < int64_t(bytes.size())) {
    int error = errno ? errno : EIO;
    RaiseError("cannot-open", s->fileName ? s->fileName : "", std::strerror(error));
  }
  if (s->kind == PORT_TCP) {
    Value* state = FieldOf(port, "state");
    Value copy;
    // A TCP state's outBuffer holds only the bytes actually sent.
    if (state && state->type == T_OBJECT) SetField(*state, "outBuffer", *MakeBinary(&copy, bytes.data(), size_t(sent)));
  }
}

void ClosePortStream(const Value& port, PortStream* s) {
  // Closing twice does nothing the second time.
  if (s->closed) return;
  // Whether this was a file is decided before the release.
  bool wasFile = s->kind == PORT_FILE && s->file;
  ReleaseOsResources(s);
  if (wasFile) {
    struct stat st;
    // The size is read again from the file by name; -1 when stat fails.
    s->size = (s->fileName && ::stat(s->fileName, &st) == 0) ? int64_t(st.st_size) : -1;
    SetIntegerField(port, "size", s->size);
  }
  s->closed = true;
  s->loaded = false;
  BufferClear(s);
  Value* state = FieldOf(port, "state");
  // The state's flags are replaced by the closed flag alone.
  if (state && state->type == T_OBJECT) SetIntegerField(*state, "flags", kStateClosed);
}

int64_t ReadIo(const Value& port, PortStream* s, const Value& buffer, int64_t length) {
  // A closed port, a length of 0 or less, or a buffer that is neither a string nor a binary takes
  // 0 bytes.
  if (s->closed || length <= 0 || (!IsAnyString(buffer.type) && buffer.type != T_BINARY)) return 0;
  Series* out = buffer.series;
  switch (s->kind) {
    case PORT_FILE: {
      if (s->loaded) {
        // A loaded buffer is handed out once: from the position on a /seek port, else from its front.
        int64_t from = s->seek ? (s->position < s->count ? s->position : s->count) : 0;
        int64_t n = s->count - from;
        if (n > length) n = length;
        AppendBytes(out, s->buffer + from, size_t(n));
        if (s->seek)
          s->position = from + n;
        else
          BufferConsume(s, int32_t(n));
        return n;
      }
      // Unloaded files are read from the position onward in chunks until length bytes arrive or
      // the file ends.
      if (!s->file || std::fseek(s->file, long(s->position), SEEK_SET) != 0) return 0;
      int64_t total = 0;
      char chunk[65536];
      while (total < length) {
        size_t ask = size_t(std::min<int64_t>(length - total, int64_t(sizeof chunk)));
        size_t got = std::fread(chunk, 1, ask, s->file);
        if (got == 0) break;
        AppendBytes(out, chunk, got);
        total += int64_t(got);
      }
      s->position += total;
      return total;
    }
    case PORT_CONSOLE: {
      char line[kConsoleLine + 1];
      // fgets stores at most size-1 characters: length 10 gives size 11 and at most 10 bytes.
      int size = int(std::min<int64_t>(length, kConsoleLine)) + 1;
      if (!std::fgets(line, size, stdin)) return 0;
      size_t n = std::strlen(line);
      AppendBytes(out, line, n);
      return int64_t(n);
    }
    default: {
      // One call takes at most kSocketChunk bytes, however large length is.
      int32_t most = int32_t(std::min<int64_t>(length, kSocketChunk));
      if (s->count > 0) {
        int32_t n = std::min(most, s->count);
        AppendBytes(out, s->buffer, size_t(n));
        BufferConsume(s, n);
        return n;
      }
      // Listeners and ports without a socket give 0.
      if (s->socket < 0 || s->listening) return 0;
      RefreshTimeout(port, s);
      // Unlike read, a silent socket just gives 0 here, with no error.
      if (!SocketReadable(s->socket, WaitMs(s))) return 0;
      uint8_t data[kSocketChunk];
      int n = ReceiveOnce(s, data, most);
      if (n < 0) {
        PeerGone(s);
        return 0;
      }
      AppendBytes(out, data, size_t(n));
      return n;
    }
  }
}

int64_t WriteIo(const Value& port, PortStream* s, const Value& buffer, int64_t length) {
  if (s->closed || length <= 0) return 0;
  std::string bytes = BytesOf(buffer);
  // Traced: "hello" with length 3 writes "hel".
  if (int64_t(bytes.size()) > length) bytes.resize(size_t(length));
  return PutBytes(port, s, bytes.data(), bytes.size());
}

int64_t PortLength(const PortStream* s) {
  // Non-file ports report 0.
  if (s->kind != PORT_FILE) return 0;
  if (s->direct && !s->seek) return 0;
  return s->size;
}
