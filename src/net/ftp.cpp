// The FTP client: login, passive data connections (PASV, then EPSV), file reads with a fallback
// to the listing of a directory, MLSD and LIST listings, uploads with STOR or APPE, and the
// directory test behind dir?. Every operation opens its own control connection and closes it.
#include <netdb.h>
#include <strings.h>
#include <sys/socket.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/series.h"
#include "eval/natives.h"
#include "net/dialogue.h"
#include "net/protocols.h"
#include "net/replies.h"

namespace {

// Listing lines longer than this are skipped by FtpListingBlock, not parsed.
constexpr size_t kListingLineMax = 2047;
// Splitting a LIST line stops after this many fields, and the rest of the line is not read.
constexpr int kListFieldsMax = 32;

// Case-insensitive substring search. An empty `part` matches at position 0, so it gives true.
bool ContainsNoCase(const std::string& text, const char* part) {
  size_t n = std::strlen(part);
  for (size_t i = 0; i + n <= text.size(); ++i)
    if (strncasecmp(text.c_str() + i, part, n) == 0) return true;
  return false;
}

// One listing line: an MLSD line (it holds ";") or a LIST line in the long format. False for
// lines that name no entry.
bool ListingEntry(const std::string& line, std::string* name, bool* dir) {
  // MLSD facts end with "; " and the name follows. For example, "type=dir;size=0; pub" gives the
  // name "pub" with dir true.
  if (line.find(';') != std::string::npos) {
    size_t mark = line.find("; ");
    if (mark == std::string::npos) return false;
    *name = line.substr(mark + 2);
    *dir = ContainsNoCase(line.substr(0, mark), "type=dir");
    return !name->empty();
  }
  // In the long LIST format, the name starts at the ninth whitespace-separated field. For example,
  // "-rw-r--r-- 1 u g 10 a b c my  file" gives "my file", because runs of spaces collapse to one.
  std::vector<std::string> fields;
  size_t i = 0;
  while (i < line.size() && int(fields.size()) < kListFieldsMax) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    fields.push_back(line.substr(start, i - start));
  }
  // Only lines starting with d, l or - count as entries. An 'l' line keeps "name -> target" as its
  // name and is not marked as a directory.
  if (fields.size() < 9 || (line[0] != 'd' && line[0] != 'l' && line[0] != '-')) return false;
  name->clear();
  for (size_t f = 8; f < fields.size(); ++f) {
    if (f > 8) *name += ' ';
    *name += fields[f];
  }
  *dir = line[0] == 'd';
  return true;
}

}  // namespace

// Splits the listing on LF and drops a trailing CR from each line. Empty, over-long and "total "
// lines are skipped, as are "." and "..". Directories get a trailing '/' so they can be told apart
// from files.
Value* FtpListingBlock(Value* result, const std::string& listing) {
  MakeBlock(result, 16);
  size_t start = 0;
  while (start < listing.size()) {
    size_t end = listing.find('\n', start);
    if (end == std::string::npos) end = listing.size();
    std::string line = listing.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // compare clamps to the line's length, so lines shorter than six bytes simply do not match.
    if (line.empty() || line.size() > kListingLineMax || line.compare(0, 6, "total ") == 0) continue;
    std::string name;
    bool dir = false;
    if (!ListingEntry(line, &name, &dir) || name == "." || name == "..") continue;
    if (dir) name += '/';
    Value file;
    AppendValue(result->series, *MakeStringOfType(&file, T_FILE, name.data(), name.size()));
  }
  return result;
}

bool FtpParsePasv(const std::string& reply, std::string* address, int* port) {
  size_t open = reply.find('(');
  if (open == std::string::npos) return false;
  int n[6];
  char close = 0;
  if (std::sscanf(reply.c_str() + open, "(%d,%d,%d,%d,%d,%d%c", &n[0], &n[1], &n[2], &n[3], &n[4], &n[5], &close) !=
          7 ||
      close != ')')
    return false;
  for (int v : n)
    if (v < 0 || v > 255) return false;
  *address =
      std::to_string(n[0]) + "." + std::to_string(n[1]) + "." + std::to_string(n[2]) + "." + std::to_string(n[3]);
  *port = n[4] * 256 + n[5];
  // The six numbers are each checked to be 0 to 255, so the port is at most 65535. Port 0 is
  // refused.
  return *port > 0;
}

// Parses a 229 reply such as "(|||6446|)". The character after '(' is the delimiter and must
// repeat twice, then come the digits and the delimiter again.
bool FtpParseEpsv(const std::string& reply, int* port) {
  size_t open = reply.find('(');
  // Checking open + 4 < size makes the reads at open+1 to open+3 stay in range.
  if (open == std::string::npos || open + 4 >= reply.size()) return false;
  char d = reply[open + 1];
  if (reply[open + 2] != d || reply[open + 3] != d) return false;
  int64_t n = 0;
  size_t i = open + 4;
  for (; i < reply.size() && reply[i] >= '0' && reply[i] <= '9'; ++i) {
    n = n * 10 + (reply[i] - '0');
    // Stopping at each digit once n passes 65535 keeps n from overflowing on a long digit run.
    if (n > 65535) return false;
  }
  if (i >= reply.size() || reply[i] != d || n < 1) return false;
  *port = int(n);
  return true;
}

namespace {

constexpr int kFtpPort = 21;

struct FtpSession {
  ClientConn control{"ftp"};
  UrlRecord url;
  // The destructor body runs before `control` itself is destroyed, so QUIT still goes out on the
  // open socket. Its reply is never read.
  ~FtpSession() {
    if (control.fd >= 0) SendLine(&control, "QUIT");
  }
};

bool Login(FtpSession* s) {
  if (!ConnectClient(&s->control, s->url.host, s->url.port ? s->url.port : kFtpPort)) return false;
  // The server must greet with 220 before USER is sent.
  if (ReadNumberedReply(&s->control) != 220) return false;
  const std::string user = s->url.user.empty() ? "anonymous" : s->url.user;
  int code = Command(&s->control, "USER " + user);
  // PASS is sent only on 331. A server that answers USER with 230 is logged in without it.
  if (code == 331) {
    // The password is sent only when the URL carried credentials and a non-empty password. The
    // trace shows "PASS ***" instead of the password.
    bool given = s->url.hasCredentials && !s->url.pass.empty();
    code = given ? Command(&s->control, "PASS " + s->url.pass, "PASS ***") : Command(&s->control, "PASS anonymous@");
  }
  return code == 200 || code == 202 || code == 230;
}

// The numeric address of the control connection's peer (where EPSV data connections go).
std::string PeerAddress(const ClientConn& c) {
  sockaddr_storage peer{};
  socklen_t len = sizeof peer;
  char text[NI_MAXHOST] = "";
  if (getpeername(c.fd, reinterpret_cast<sockaddr*>(&peer), &len) != 0 ||
      getnameinfo(reinterpret_cast<sockaddr*>(&peer), len, text, sizeof text, nullptr, 0, NI_NUMERICHOST) != 0)
    return "";
  return text;
}

// Tries PASV first. Any failure, whether in the reply, the parse or the connect, falls back to
// EPSV. EPSV gives only a port, so the data connection goes to the control connection's peer
// address.
bool OpenPassive(FtpSession* s, ClientConn* data) {
  std::string reply, address;
  int port = 0;
  if (SendLine(&s->control, "PASV") && ReadNumberedReply(&s->control, &reply) == 227 &&
      FtpParsePasv(reply, &address, &port) && ConnectAddress(data, address, port))
    return true;
  return SendLine(&s->control, "EPSV") && ReadNumberedReply(&s->control, &reply) == 229 && FtpParseEpsv(reply, &port) &&
         ConnectAddress(data, PeerAddress(s->control), port);
}

// One transfer on a fresh passive connection: the bytes of `command` into *in, or the bytes of
// *out sent to it.
bool Transfer(FtpSession* s, const std::string& command, std::string* in, const std::string* out) {
  ClientConn data("ftp-data");
  data.traceLines = false;
  // The data connection must be open before the command, because a passive server waits for it
  // there.
  if (!OpenPassive(s, &data)) return false;
  int code = Command(&s->control, command);
  // 125 and 150 are the preliminary replies that allow data to flow; anything else ends the
  // transfer.
  if (code != 125 && code != 150) return false;
  bool moved = in ? ReadToEnd(&data, in, kTransferMax) : SendBytes(&data, out->data(), out->size());
  // Closing before reading the final reply matters for uploads: the close tells the server the
  // file has ended, and only then does it send 226.
  CloseClient(&data);
  if (!moved) return false;
  code = ReadNumberedReply(&s->control);
  return code == 226 || code == 250;
}

// The entries of a directory: MLSD first, LIST when the server has no MLSD.
bool List(FtpSession* s, const std::string& path, Value* result) {
  // Listings use ASCII type; the reply to TYPE A is not checked.
  Command(&s->control, "TYPE A");
  const std::string target = path.empty() ? "." : path;
  std::string listing;
  if (!Transfer(s, "MLSD " + target, &listing, nullptr) && !Transfer(s, "LIST " + target, &listing, nullptr))
    return false;
  FtpListingBlock(result, listing);
  return true;
}

bool OpenSession(FtpSession* s, const Value& url) { return ParseUrlRecord(TextView(url), &s->url) && Login(s); }

}  // namespace

Value* FtpRead(Value* result, const Value& url, Value* args, int count) {
  FtpSession s;
  if (!OpenSession(&s, url)) return MakeNone(result);
  const std::string& path = s.url.path;
  // A path without a trailing slash is first tried as a file, in binary. An empty path or one
  // ending in '/' is listed directly.
  if (!path.empty() && path.back() != '/') {
    Command(&s.control, "TYPE I");
    std::string bytes;
    if (Transfer(&s, "RETR " + path, &bytes, nullptr)) return DeliverBytes(result, bytes, args, count);
    // Not a file: a directory named without its final slash gives its listing.
    if (Command(&s.control, "CWD " + path) != 250) return MakeNone(result);
    return List(&s, ".", result) ? result : MakeNone(result);
  }
  return List(&s, path, result) ? result : MakeNone(result);
}

Value* FtpWrite(Value* result, const Value& url, Value* args, int count) {
  FtpSession s;
  if (!OpenSession(&s, url)) return MakeNone(result);
  std::string bytes = BytesToWrite(args[1], args, count);
  Command(&s.control, "TYPE I");
  // With /append, APPE adds to the remote file; otherwise STOR replaces it.
  bool append = RefUsed(args, count, kUrlWriteAppend);
  if (!Transfer(&s, (append ? "APPE " : "STOR ") + s.url.path, nullptr, &bytes)) return MakeNone(result);
  *result = url;
  return result;
}

bool FtpDirQuery(const Value& url) {
  FtpSession s;
  if (!ParseUrlRecord(TextView(url), &s.url)) return false;
  // An empty path or "/" counts as a directory without connecting. Any other path needs a login
  // and CWD answering 250.
  if (s.url.path.empty() || s.url.path == "/") return true;
  return Login(&s) && Command(&s.control, "CWD " + s.url.path) == 250;
}
