// The IMAP client: LOGIN and SELECT with quoted arguments, then one FETCH of every message's
// whole text (BODY.PEEK[], so nothing is marked seen), gathering the literals it announces.
#include <strings.h>

#include <cctype>
#include <string>

#include "core/series.h"
#include "net/dialogue.h"
#include "net/protocols.h"
#include "net/replies.h"

namespace {

constexpr int kImapPort = 143;
constexpr int64_t kLiteralMax = 33554431;
constexpr size_t kQuotedCredentialMax = 600;
constexpr size_t kQuotedMailboxMax = 1200;

// Between double quotes, with a backslash before each double quote and backslash; characters
// that would take the quoted text past `limit` are left out.
std::string Quoted(const std::string& text, size_t limit) {
  std::string out = "\"";
  for (char ch : text) {
    bool escape = ch == '"' || ch == '\\';
    if (out.size() + (escape ? 2 : 1) + 1 > limit) break;
    if (escape) out += '\\';
    out += ch;
  }
  out += '"';
  return out;
}

bool IsTagged(const std::string& line, std::string_view tag) {
  return line.size() > tag.size() && strncasecmp(line.c_str(), tag.data(), tag.size()) == 0 &&
         !std::isalpha(static_cast<unsigned char>(line[tag.size()]));
}

}  // namespace

bool ImapTaggedReply(ClientConn* c, std::string_view tag) {
  std::string line;
  for (;;) {
    if (!ReadLine(c, &line)) return false;
    if (IsTagged(line, tag)) return line.find(" OK") != std::string::npos;
  }
}

namespace {

// The size of the literal a FETCH line announces ("{n}" at its end), or 0 when it announces
// none or one outside 1 to kLiteralMax.
int64_t LiteralSize(const std::string& line) {
  if (line.find("FETCH") == std::string::npos) return 0;
  size_t brace = line.rfind('{');
  if (brace == std::string::npos) return 0;
  int64_t n = 0;
  for (size_t i = brace + 1; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
    n = n * 10 + (line[i] - '0');
    if (n > kLiteralMax) return 0;
  }
  return n;
}

}  // namespace

void ImapGatherLiterals(ClientConn* c, std::string_view tag, Value* block) {
  std::string line, literal;
  while (ReadLine(c, &line) && !IsTagged(line, tag)) {
    int64_t size = LiteralSize(line);
    if (size <= 0) continue;
    // A literal cut short by the end of the connection is dropped.
    if (!ReadExact(c, size_t(size), &literal)) break;
    Value text;
    AppendValue(block->series, *MakeStringOfType(&text, T_STRING, literal.data(), literal.size()));
  }
}

Value* ImapRead(Value* result, const Value& url, Value*, int) {
  UrlRecord u;
  if (!ParseUrlRecord(TextView(url), &u) || !u.hasCredentials) return MakeNone(result);
  std::string mailbox =
      u.path.substr(u.path.find_first_not_of('/') == std::string::npos ? u.path.size() : u.path.find_first_not_of('/'));
  if (mailbox.empty()) mailbox = "INBOX";
  ClientConn c("imap");
  std::string line;
  if (!ConnectClient(&c, u.host, u.port ? u.port : kImapPort) || !ReadLine(&c, &line) ||
      line.find("OK") == std::string::npos)
    return MakeNone(result);
  std::string user = Quoted(u.user, kQuotedCredentialMax);
  if (!SendLine(&c, "a1 LOGIN " + user + " " + Quoted(u.pass, kQuotedCredentialMax), "a1 LOGIN " + user + " ***") ||
      !ImapTaggedReply(&c, "a1"))
    return MakeNone(result);
  if (!SendLine(&c, "a2 SELECT " + Quoted(mailbox, kQuotedMailboxMax)) || !ImapTaggedReply(&c, "a2") ||
      !SendLine(&c, "a3 FETCH 1:* BODY.PEEK[]"))
    return MakeNone(result);
  Value block;
  MakeBlock(&block, 16);
  ImapGatherLiterals(&c, "a3", &block);
  SendLine(&c, "a4 LOGOUT");
  *result = block;
  return result;
}
