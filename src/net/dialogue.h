// What the socket clients (FTP, POP, IMAP, SMTP) share: the URL record, client connections with
// bounded waits, buffered line reading, numbered replies and the dialogue trace.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Every wait for a peer (connect, each receive, each send) is bounded by this.
constexpr int kClientTimeoutMs = 12000;
// A reply line longer than this is cut; the rest of it comes as the next line.
constexpr size_t kReplyLineMax = 4096;
// A numbered reply spread over more lines than this is refused.
constexpr int kReplyLinesMax = 1000;
// The most bytes one operation gathers (a file, a listing, all messages of a mailbox): a peer
// that sends without end cannot take all memory.
constexpr int64_t kTransferMax = int64_t(256) << 20;

// A URL taken apart for the socket clients. User, pass and path are percent-decoded.
struct UrlRecord {
  std::string scheme;  // lower case
  std::string user, pass, host, path;
  int port = 0;  // 0: the client's default
  bool hasCredentials = false;
};

// False when the URL is refused: no "://", a scheme of no or more than 15 characters, an empty
// host, a port that is not a number from 1 to 65535, or decoded parts holding CR, LF or a zero
// byte (they would end a command early and start another one).
bool ParseUrlRecord(std::string_view text, UrlRecord* out);

// A connected client socket and the bytes received on it but not yet read.
struct ClientConn {
  int fd = -1;
  const char* proto = "net";  // names the client in the trace
  std::string in;             // received bytes; `head` of them are already consumed
  size_t head = 0;
  int64_t received = 0;    // all bytes received so far (bounded by kTransferMax)
  bool ended = false;      // the peer closed, a receive failed or timed out, or the bound was hit
  bool traceLines = true;  // off while message bodies are read, so the trace shows the dialogue only
  ClientConn() = default;
  explicit ClientConn(const char* name) : proto(name) {}
  ClientConn(const ClientConn&) = delete;
  ClientConn& operator=(const ClientConn&) = delete;
  ~ClientConn();
};

// Resolves host and port (any address family) and connects to the first address that answers
// within the time-out. False when the port is outside 1 to 65535, the host is empty or nothing
// answers.
bool ConnectClient(ClientConn* c, const std::string& host, int port);
// Connects to a numeric address (FTP data connections).
bool ConnectAddress(ClientConn* c, const std::string& address, int port);
void CloseClient(ClientConn* c);

bool SendBytes(ClientConn* c, const void* data, size_t n);
// Sends the text and CR LF. The trace shows `shown` instead of the text when it is given, so
// passwords never reach it.
bool SendLine(ClientConn* c, std::string_view text, std::string_view shown = {});

// One line without its line feed, carriage returns dropped, cut at `max` bytes (the rest comes
// as the next line). False when the connection ends before any byte of the line.
bool ReadLine(ClientConn* c, std::string* line, size_t max = kReplyLineMax);
// Exactly n bytes (fewer when the connection ends first: the answer is then false).
bool ReadExact(ClientConn* c, size_t n, std::string* out);
// Everything up to the end of the connection, at most `limit` bytes; false when the peer sends
// more than that.
bool ReadToEnd(ClientConn* c, std::string* out, int64_t limit);

// A numbered reply (FTP, SMTP): the code of its first line, following "NNN-" continuation lines
// to the "NNN " line; -1 when the connection fails or the reply does not end in time. `text`
// gets the lines joined with line feeds when asked for.
int ReadNumberedReply(ClientConn* c, std::string* text = nullptr);
// Sends a command line and reads its numbered reply; -1 when either fails.
int Command(ClientConn* c, std::string_view text, std::string_view shown = {});

// Writes "[proto] text" to standard error when Q2_PORT_DEBUG is set.
void TraceDialogue(const char* proto, std::string_view direction, std::string_view text);
bool DialogueTraceOn();
// A URL with any credentials replaced by "***", for traces.
std::string UrlWithoutCredentials(std::string_view url);
