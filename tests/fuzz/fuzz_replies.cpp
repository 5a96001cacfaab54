// Fuzz target: what the FTP, POP, IMAP and SMTP clients read from a server. The first byte picks
// the reader; the rest is what the server sends, through a socket pair closed after it, so the
// readers meet the end of the connection at any point.
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "core/series.h"
#include "harness.h"
#include "net/dialogue.h"
#include "net/replies.h"

namespace {

// A client connection whose peer has sent `bytes` and closed.
bool Connect(ClientConn* c, const std::string& bytes) {
  int sv[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, sv) != 0) return false;
  size_t sent = 0;
  while (sent < bytes.size()) {
    ssize_t n = ::send(sv[1], bytes.data() + sent, bytes.size() - sent, 0);
    if (n <= 0) break;
    sent += size_t(n);
  }
  ::close(sv[1]);
  c->fd = sv[0];
  return true;
}

}  // namespace

void FuzzOne(const uint8_t* data, size_t size) {
  FuzzReader in{data, size};
  uint8_t which = in.Byte();
  std::string bytes = in.Rest();
  ClientConn c("fuzz");
  if (!Connect(&c, bytes)) return;
  switch (which % 4) {
    case 0: {  // FTP and SMTP: numbered replies, and the passive-mode replies among them
      std::string text, address;
      int port = 0;
      while (ReadNumberedReply(&c, &text) >= 0) {
        if (FtpParsePasv(text, &address, &port) && (port < 1 || port > 65535)) std::abort();
        if (FtpParseEpsv(text, &port) && (port < 1 || port > 65535)) std::abort();
      }
      break;
    }
    case 1: {  // POP: messages up to their "." lines
      std::string message;
      while (PopReadMessage(&c, &message)) {
      }
      break;
    }
    case 2: {  // IMAP: a tagged reply, then the literals of FETCH lines
      Value block;
      MakeBlock(&block, 4);
      ImapTaggedReply(&c, "a1");
      ImapGatherLiterals(&c, "a3", &block);
      CheckCells(block);
      break;
    }
    default: {  // an FTP listing
      Value block;
      CheckCells(*FtpListingBlock(&block, bytes));
      break;
    }
  }
}
