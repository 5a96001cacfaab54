// Plugs the protocol clients into the port layer at start-up (url reads and writes, dir? of ftp
// urls, open/insert/close of the SMTP and sound ports) and shapes what the clients hand back.
#include "net/protocols.h"

#include <strings.h>

#include <cmath>

#include "core/series.h"
#include "eval/natives.h"
#include "natives/files.h"
#include "net/port_dispatch.h"
#include "syntax/mold.h"

namespace {

// The byte count of a /part argument: a negative integer or decimal counts as 0, a decimal is cut
// toward zero (2.9 gives 2), and any other value, a non-finite decimal included, gives -1 so that
// callers leave the data whole.
int64_t PartSize(const Value& v) {
  if (v.type == T_INTEGER) return v.integer < 0 ? 0 : v.integer;
  if (v.type == T_DECIMAL && std::isfinite(v.decimal)) return v.decimal < 0 ? 0 : int64_t(v.decimal);
  return -1;
}

Value* OpenProtocolPort(Value* result, Value* args, int) {
  const Value& spec = args[0];
  if (spec.type == T_URL) {
    std::string_view text = TextView(spec);
    if (text.size() >= 8 && strncasecmp(text.data(), "sound://", 8) == 0) return OpenSoundPort(result, spec);
    return nullptr;
  }
  if (spec.type == T_BLOCK) return OpenSmtpPort(result, spec);
  return nullptr;
}

// A port is checked as SMTP first, so an object carrying both marks counts as SMTP; null hands any
// other value back to the port layer.
Value* ProtocolPortSeries(PortSeriesOp op, Value* result, Value* args, int) {
  const Value& port = args[0];
  bool smtp = IsSmtpPort(port), sound = !smtp && IsSoundPort(port);
  if (!smtp && !sound) return nullptr;
  // insert and append both send or play args[1], and the port itself is the result.
  if (op == PORT_OP_INSERT || op == PORT_OP_APPEND) {
    if (smtp)
      SmtpInsert(port, args[1]);
    else
      SoundInsert(port, args[1]);
    *result = port;
    return result;
  }
  // Nothing else moves data through these ports.
  return MakeNone(result);
}

// True when the value was one of the two port kinds and has been closed; false leaves the close to
// the port layer.
bool CloseProtocolPort(const Value& port) {
  if (IsSmtpPort(port)) {
    CloseSmtpPort(port);
    return true;
  }
  if (IsSoundPort(port)) {
    CloseSoundPort(port);
    return true;
  }
  return false;
}

// Runs during the initialisation of this file through g_protocolClientsInstalled, so the hook
// tables are filled without any explicit call.
bool InstallProtocolClients() {
  g_urlClients.dns = DnsRead;
  g_urlClients.ftpRead = FtpRead;
  g_urlClients.pop = PopRead;
  g_urlClients.imap = ImapRead;
  g_urlClients.http = HttpRead;
  g_urlClients.ftpWrite = FtpWrite;
  g_urlClients.httpWrite = HttpWrite;
  g_protocolPorts.open = OpenProtocolPort;
  g_protocolPorts.series = ProtocolPortSeries;
  g_protocolPorts.close = CloseProtocolPort;
  g_ftpDirQuery = FtpDirQuery;
  return true;
}

const bool g_protocolClientsInstalled = InstallProtocolClients();

}  // namespace

// "a\r\nb\n" gives ["a" "b"], "a\n\nb" gives ["a" "" "b"], and empty text gives an empty block.
Value* LinesBlock(Value* result, std::string_view text) {
  MakeBlock(result, 16);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    size_t stop = end == std::string_view::npos ? text.size() : end;
    size_t len = stop - start;
    // Only a CR directly before an LF is dropped; a CR ending text that has no final LF stays in
    // the last line.
    if (end != std::string_view::npos && len > 0 && text[stop - 1] == '\r') --len;
    Value line;
    AppendValue(result->series, *MakeStringOfType(&line, T_STRING, text.data() + start, len));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return result;
}

// /part applies before the form: /part 3 on 10 bytes keeps 3, while a count no smaller than the
// data, or a value PartSize rejects, leaves it whole.
Value* DeliverBytes(Value* result, const std::string& bytes, Value* args, int count) {
  std::string_view data(bytes);
  if (RefUsed(args, count, kUrlReadPart)) {
    int64_t n = PartSize(args[kUrlReadSize]);
    if (n >= 0 && size_t(n) < data.size()) data = data.substr(0, size_t(n));
  }
  // Data longer than a series may be gives none rather than a series.
  if (int64_t(data.size()) > kMaxSeriesLength) return MakeNone(result);
  // /binary is checked before /lines, so it wins when both are given.
  if (RefUsed(args, count, kUrlReadBinary)) return MakeBinary(result, data.data(), data.size());
  if (RefUsed(args, count, kUrlReadLines)) return LinesBlock(result, data);
  return MakeStringOfType(result, T_STRING, data.data(), data.size());
}

std::string BytesToWrite(const Value& value, Value* args, int count) {
  // /lines wins and ignores /part: [1 "a"] gives "1\na\n", each value formed by MoldText with
  // false.
  if (RefUsed(args, count, kUrlWriteLines)) {
    std::string out;
    if (value.type == T_BLOCK) {
      const Value* cells = CellsAt(value);
      for (int32_t i = 0, n = RemainingLength(value); i < n; ++i) out += MoldText(cells[i], false) + "\n";
    } else {
      out = MoldText(value, false) + "\n";
    }
    return out;
  }
  std::string out;
  // A string or binary is taken from its current position to its tail; any other value is molded
  // with true.
  if (IsAnyString(value.type) || value.type == T_BINARY)
    out.assign(TextAt(value), size_t(RemainingLength(value)));
  else
    out = MoldText(value, true);
  // /part cuts after forming: /part 2 on "hello" sends "he".
  if (RefUsed(args, count, kUrlWritePart)) {
    int64_t n = PartSize(args[kUrlWriteSize]);
    if (n >= 0 && size_t(n) < out.size()) out.resize(size_t(n));
  }
  return out;
}

// Calls ReadUrl with every refinement slot none and the url in slot 0; a none from a failing
// client, like any other non-string result, counts as failure.
bool ReadUrlText(Value* out, const Value& url) {
  Value args[kUrlReadSize + 1];
  for (Value& cell : args) MakeNone(&cell);
  args[0] = url;
  ReadUrl(out, url, args, kUrlReadSize + 1);
  return out->type == T_STRING;
}
