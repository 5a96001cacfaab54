// What the FTP, POP and IMAP clients make of what a server sends, apart from the dialogue
// around it (numbered replies and lines are in dialogue.h).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/value.h"
#include "net/dialogue.h"

// "227 ... (h1,h2,h3,h4,p1,p2)": the address and port of a PASV reply.
bool FtpParsePasv(const std::string& reply, std::string* address, int* port);
// "229 ... (|||port|)": the port of an EPSV reply (the delimiter is whatever follows "(").
bool FtpParseEpsv(const std::string& reply, int* port);
// A block of file! names from an MLSD or LIST listing (directories end in "/").
Value* FtpListingBlock(Value* result, const std::string& listing);

// The lines of a POP message up to the line ".", dot-unstuffed and joined with line feeds. False
// when the connection ends first.
bool PopReadMessage(ClientConn* c, std::string* message);

// Reads up to the IMAP line tagged `tag`; true when it reports OK.
bool ImapTaggedReply(ClientConn* c, std::string_view tag);
// Appends to the block the literal of every FETCH line up to the line tagged `tag`.
void ImapGatherLiterals(ClientConn* c, std::string_view tag, Value* block);
