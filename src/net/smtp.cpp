// The SMTP port: an object made by open of a block whose scheme is smtp or esmtp. insert of
// [from to message] sends one mail, opening the mail connection (EHLO or HELO, then AUTH PLAIN or
// AUTH LOGIN when the port has a user and a password) on first use; close sends QUIT.
//
// The port's __sock field holds -1x-1 while no connection is open, else a pair whose first number
// names the connection in the table below. A script can write any number there, so the number is
// looked up rather than taken for a socket.
#include <unistd.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/context.h"
#include "core/errors.h"
#include "core/series.h"
#include "eval/object.h"
#include "net/dialogue.h"
#include "net/port_object.h"
#include "net/protocols.h"
#include "syntax/mold.h"

namespace {

// Used when neither the spec, system/schemes/esmtp/port-id nor the port's own port-id field gives
// a port.
constexpr int kSmtpPort = 25;
// A recipient block longer than this is refused as a bad message before any of its addresses is
// read.
constexpr int32_t kRecipientsMax = 128;
// Longest base64 text an AUTH command may carry: a longer PLAIN text falls back to LOGIN, and
// LOGIN gives up when the user or password text is longer.
constexpr size_t kAuthTextMax = 2044;

// Open mail connections keyed by the number held in a port's __sock field; an entry leaves only
// through DropConnection.
std::map<int64_t, std::unique_ptr<ClientConn>> g_mailConnections;
// Starts at 1 and only grows, so a stale number left in __sock never names a later connection.
int64_t g_nextMailConnection = 1;

[[noreturn]] void BadMessage() { RaiseError("invalid-arg", "smtp message"); }

// system/<a>/<b>, or null.
const Value* SystemField(const char* a, const char* b) {
  // A missing level at any step gives null.
  const Value* system = ContextFind(g_global, Intern("system"));
  if (!system) return nullptr;
  const Value* inner = FieldOf(*system, a);
  return inner ? FieldOf(*inner, b) : nullptr;
}

const Value* SystemField(const char* a, const char* b, const char* c) {
  const Value* middle = SystemField(a, b);
  return middle ? FieldOf(*middle, c) : nullptr;
}

// The text of a string-like value, a word or a tuple; false for others.
bool TextOf(const Value* v, std::string* out) {
  if (!v) return false;
  if (IsAnyString(v->type)) {
    *out = std::string(TextView(*v));
    return true;
  }
  if (IsAnyWord(v->type)) {
    *out = SymName(v->sym);
    return true;
  }
  if (v->type == T_TUPLE) {
    *out = MoldText(*v, false);
    return true;
  }
  return false;
}

// Present text becomes a fresh string! even when empty, so an empty user differs from no user at
// all.
void SetTextField(const Value& port, const char* name, bool present, const std::string& text) {
  Value v;
  if (present)
    MakeStringOfType(&v, T_STRING, text.data(), text.size());
  else
    MakeNone(&v);
  SetField(port, name, v);
}

void SetSockField(const Value& port, int64_t handle) {
  Value v;
  // -1 gives -1x-1, the no-connection mark; a live number n gives nx0.
  SetField(port, "__sock", *MakePair(&v, handle, handle < 0 ? -1 : 0));
}

// The open connection of a port, or null.
ClientConn* ConnectionOf(const Value& port) {
  // A non-pair or a negative number means no connection; a number a script wrote that is not in
  // the table is not found and also gives null.
  const Value* sock = FieldOf(port, "__sock");
  if (!sock || sock->type != T_PAIR || sock->pair.x < 0) return nullptr;
  auto found = g_mailConnections.find(sock->pair.x);
  return found == g_mailConnections.end() ? nullptr : found->second.get();
}

void DropConnection(const Value& port) {
  const Value* sock = FieldOf(port, "__sock");
  // Erasing frees the ClientConn; the field is reset to -1x-1 even when it held no pair.
  if (sock && sock->type == T_PAIR) g_mailConnections.erase(sock->pair.x);
  SetSockField(port, -1);
}

// Padded base64: each three bytes give four characters, and one or two bytes left over give two or
// three characters padded with "=", so "ab" becomes "YWI=" and "a" becomes "YQ==".
std::string Base64(const std::string& bytes) {
  static const char* const kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    uint32_t n = uint32_t(uint8_t(bytes[i])) << 16 | uint32_t(uint8_t(bytes[i + 1])) << 8 | uint8_t(bytes[i + 2]);
    for (int k = 18; k >= 0; k -= 6) out += kAlphabet[(n >> k) & 63];
  }
  if (i < bytes.size()) {
    uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
    if (i + 1 < bytes.size()) n |= uint32_t(uint8_t(bytes[i + 1])) << 8;
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string LocalHostName() {
  char name[256] = "";
  // One byte is held back so the name stays terminated if gethostname truncates it; a failure or
  // an empty name gives localhost.
  if (gethostname(name, sizeof name - 1) != 0 || !name[0]) return "localhost";
  return name;
}

// AUTH PLAIN sends NUL, user, NUL, password in base64 and needs 235; when refused or too long,
// AUTH LOGIN needs 334, then the user with 334, then the password with 235.
bool Authenticate(ClientConn* c, const std::string& user, const std::string& pass) {
  std::string plain = Base64(std::string("\0", 1) + user + std::string("\0", 1) + pass);
  if (plain.size() <= kAuthTextMax && Command(c, "AUTH PLAIN " + plain, "AUTH PLAIN ***") == 235) return true;
  std::string user64 = Base64(user), pass64 = Base64(pass);
  if (user64.size() > kAuthTextMax || pass64.size() > kAuthTextMax) return false;
  return Command(c, "AUTH LOGIN") == 334 && Command(c, user64, "***") == 334 && Command(c, pass64, "***") == 235;
}

// Opens the mail connection of a port; raises cannot-open with the host when it fails.
ClientConn* OpenMailConnection(const Value& port, const std::string& host) {
  const Value* portId = FieldOf(port, "port-id");
  int number = kSmtpPort;
  // A missing, non-integer or non-positive port-id means 25; a value above 65535 becomes -1.
  if (portId && portId->type == T_INTEGER && portId->integer > 0)
    number = portId->integer > 65535 ? -1 : int(portId->integer);
  auto conn = std::make_unique<ClientConn>("smtp");
  ClientConn* c = conn.get();
  std::string user, pass;
  // A user counts only when non-empty, a password whenever it has text; authentication runs only
  // when both are present.
  bool hasUser = TextOf(FieldOf(port, "user"), &user) && !user.empty();
  bool hasPass = TextOf(FieldOf(port, "pass"), &pass);
  std::string me = LocalHostName();
  // The greeting must be 220; HELO is tried only when EHLO with the local host name is not
  // answered with 250.
  bool ok = ConnectClient(c, host, number) && ReadNumberedReply(c) == 220 &&
            (Command(c, "EHLO " + me) == 250 || Command(c, "HELO " + me) == 250) &&
            (!(hasUser && hasPass) || Authenticate(c, user, pass));
  if (!ok) {
    // QUIT is sent only when a socket was actually opened.
    if (c->fd >= 0) SendLine(c, "QUIT");
    RaiseError("cannot-open", host.c_str());
  }
  // The connection joins the table only after every step succeeded, so a failed open leaves __sock
  // as it was.
  int64_t handle = g_nextMailConnection++;
  g_mailConnections[handle] = std::move(conn);
  SetSockField(port, handle);
  return c;
}

// An address of the envelope; a line break in it would smuggle in a command.
std::string AddressOf(const Value& v, bool allowWord) {
  // Both callers pass true, so a word is accepted too; a CR, LF or zero byte anywhere in the text
  // raises the bad-message error.
  std::string text;
  bool ok = (v.type == T_STRING || v.type == T_FILE || v.type == T_URL || v.type == T_EMAIL ||
             (allowWord && IsAnyWord(v.type))) &&
            TextOf(&v, &text);
  if (!ok || text.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) BadMessage();
  return text;
}

// The message as sent after DATA: each line followed by CR LF, a line that begins with "."
// given one more, then the closing ".".
std::string DataSection(std::string_view text) {
  // "a\r\n.x" becomes "a\r\n..x\r\n.\r\n", and empty text gives only ".\r\n"; the reserve leaves
  // room for the extra dots.
  std::string out;
  out.reserve(text.size() + text.size() / 16 + 8);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    size_t stop = end == std::string_view::npos ? text.size() : end;
    size_t len = stop - start;
    if (end != std::string_view::npos && len > 0 && text[stop - 1] == '\r') --len;
    if (len > 0 && text[start] == '.') out += '.';
    out.append(text.substr(start, len));
    out += "\r\n";
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  out += ".\r\n";
  return out;
}

// 250 and 251 both accept a sender or a recipient.
bool Accepted(int code) { return code == 250 || code == 251; }

}  // namespace

bool IsSmtpPort(const Value& v) {
  // Only an object whose __smtp field is truthy, as OpenSmtpPort sets it.
  const Value* mark = v.type == T_OBJECT ? FieldOf(v, "__smtp") : nullptr;
  return mark && IsTruthy(*mark);
}

Value* OpenSmtpPort(Value* result, const Value& spec) {
  PortSpec ps;
  ParsePortSpec(spec, &ps);
  if (!SchemeIs(ps, "smtp") && !SchemeIs(ps, "esmtp")) return nullptr;
  std::string host = ps.host, user = ps.user, pass = ps.pass;
  // The host comes from the spec, else system/schemes/default/host, else system/network/smtp; with
  // none of them the field is none and insert later works with an empty host.
  bool hasHost = !host.empty() || TextOf(SystemField("schemes", "default", "host"), &host) ||
                 TextOf(SystemField("network", "smtp"), &host);
  int64_t portId = ps.portId;
  // A port of 0 or less in the spec falls back to system/schemes/esmtp/port-id when that is an
  // integer, else 25.
  if (portId <= 0) {
    const Value* p = SystemField("schemes", "esmtp", "port-id");
    portId = p && p->type == T_INTEGER ? p->integer : kSmtpPort;
  }
  // User and password fall back to system/schemes/esmtp for the smtp scheme as well.
  bool hasUser = ps.hasUser || TextOf(SystemField("schemes", "esmtp", "user"), &user);
  bool hasPass = ps.hasPass || TextOf(SystemField("schemes", "esmtp", "pass"), &pass);

  // Every field is first appended as none in a fixed order and filled afterwards; self holds the
  // object itself.
  Context* ctx = NewContext(g_current, 16);
  MakeObject(result, ctx);
  ContextAppend(ctx, SelfSymbol(), *result);
  Value v;
  MakeNone(&v);
  for (const char* name : {"scheme", "host", "port-id", "user", "pass", "data", "state", "__port", "__smtp", "__sock"})
    ContextAppend(ctx, Intern(name), v);
  SetField(*result, "scheme", *MakeWord(&v, T_WORD, SchemeIs(ps, "smtp") ? "smtp" : "esmtp"));
  SetTextField(*result, "host", hasHost, host);
  SetIntegerField(*result, "port-id", portId);
  SetTextField(*result, "user", hasUser, user);
  SetTextField(*result, "pass", hasPass, pass);
  SetField(*result, "__port", *MakeLogic(&v, true));
  // v still holds the true logic! from the line above.
  SetField(*result, "__smtp", v);
  SetSockField(*result, -1);
  return result;
}

void SmtpInsert(const Value& port, const Value& message) {
  // The block needs at least three values from its position; values after the message are ignored.
  if (message.type != T_BLOCK || RemainingLength(message) < 3) BadMessage();
  const Value* cells = CellsAt(message);
  std::string from = AddressOf(cells[0], true);
  std::vector<std::string> recipients;
  if (cells[1].type == T_BLOCK) {
    int32_t n = RemainingLength(cells[1]);
    if (n > kRecipientsMax) BadMessage();
    const Value* to = CellsAt(cells[1]);
    for (int32_t i = 0; i < n; ++i) recipients.push_back(AddressOf(to[i], true));
  } else if (cells[1].type == T_EMAIL || cells[1].type == T_STRING || IsAnyWord(cells[1].type)) {
    recipients.push_back(AddressOf(cells[1], true));
  } else {
    BadMessage();
  }
  std::string text;
  // Strings, words and tuples give their text, a binary its bytes, and any other value its formed
  // text.
  if (!TextOf(&cells[2], &text))
    text = cells[2].type == T_BINARY ? std::string(TextView(cells[2])) : MoldText(cells[2], false);

  std::string host;
  TextOf(FieldOf(port, "host"), &host);
  // An open connection is reused across inserts; the first insert, or the first after a failure,
  // opens a new one.
  ClientConn* c = ConnectionOf(port);
  if (!c) c = OpenMailConnection(port, host);
  // Each step runs only while ok holds, so the first refused reply skips the rest and one branch
  // handles every failure.
  bool ok = Accepted(Command(c, "MAIL FROM:<" + from + ">"));
  for (size_t i = 0; ok && i < recipients.size(); ++i) ok = Accepted(Command(c, "RCPT TO:<" + recipients[i] + ">"));
  ok = ok && Command(c, "DATA") == 354;
  if (ok) {
    std::string data = DataSection(text);
    // The trace records only the size of the message, never its body.
    if (DialogueTraceOn()) TraceDialogue("smtp", ">", "(" + std::to_string(data.size()) + " bytes of message)");
    ok = SendBytes(c, data.data(), data.size()) && ReadNumberedReply(c) == 250;
  }
  // A failure ends the session with QUIT and drops the connection, so the next insert reconnects,
  // and then raises cannot-open naming the host.
  if (!ok) {
    SendLine(c, "QUIT");
    DropConnection(port);
    RaiseError("cannot-open", host.c_str());
  }
}

void CloseSmtpPort(const Value& port) {
  // QUIT goes out only on a known connection; DropConnection still resets __sock to -1x-1 either
  // way.
  if (ClientConn* c = ConnectionOf(port)) SendLine(c, "QUIT");
  DropConnection(port);
}
