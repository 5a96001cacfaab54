// The POP client: logs in with USER and PASS, counts the messages with STAT and fetches each
// with RETR (dot-unstuffing its lines), then QUIT. Messages stay on the server.
#include <cstdlib>
#include <string>

#include "core/series.h"
#include "net/dialogue.h"
#include "net/protocols.h"
#include "net/replies.h"

namespace {

constexpr int kPopPort = 110;
constexpr int64_t kPopMessagesMax = 2000;

bool PositiveLine(const std::string& line) { return line.compare(0, 3, "+OK") == 0; }

// Sends a command and reads its one-line answer; true when it begins with "+OK".
bool PopCommand(ClientConn* c, const std::string& command, std::string* line, std::string_view shown = {}) {
  return SendLine(c, command, shown) && ReadLine(c, line) && PositiveLine(*line);
}

}  // namespace

// Message lines are not cut: a line feed put into a long line would change the message (the
// connection's byte bound still holds).
bool PopReadMessage(ClientConn* c, std::string* message) {
  message->clear();
  std::string line;
  bool first = true;
  c->traceLines = false;
  for (;;) {
    if (!ReadLine(c, &line, size_t(kTransferMax))) return false;
    if (line == ".") break;
    if (!first) *message += '\n';
    first = false;
    *message += line[0] == '.' ? std::string_view(line).substr(1) : std::string_view(line);
  }
  c->traceLines = true;
  return true;
}

Value* PopRead(Value* result, const Value& url, Value*, int) {
  UrlRecord u;
  if (!ParseUrlRecord(TextView(url), &u) || u.user.empty()) return MakeNone(result);
  ClientConn c("pop");
  std::string line;
  if (!ConnectClient(&c, u.host, u.port ? u.port : kPopPort) || !ReadLine(&c, &line) || !PositiveLine(line))
    return MakeNone(result);
  if (!PopCommand(&c, "USER " + u.user, &line) || !PopCommand(&c, "PASS " + u.pass, &line, "PASS ***") ||
      !PopCommand(&c, "STAT", &line))
    return MakeNone(result);
  int64_t messages = std::strtoll(line.c_str() + 3, nullptr, 10);
  if (messages < 0) messages = 0;
  if (messages > kPopMessagesMax) messages = kPopMessagesMax;
  Value block;
  MakeBlock(&block, int32_t(messages) + 1);
  for (int64_t i = 1; i <= messages; ++i) {
    if (!PopCommand(&c, "RETR " + std::to_string(i), &line)) {
      if (c.ended) break;
      continue;  // that message cannot be had; the others still can
    }
    // A message cut short by the end of the connection is dropped, like what would follow it.
    std::string message;
    if (!PopReadMessage(&c, &message)) break;
    Value text;
    AppendValue(block.series, *MakeStringOfType(&text, T_STRING, message.data(), message.size()));
  }
  SendLine(&c, "QUIT");
  *result = block;
  return result;
}
