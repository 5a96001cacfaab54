// The protocol clients: read of http, https, dns, ftp, pop and imap urls, write of http, https
// and ftp urls, dir? of ftp urls, and the two port-like objects, the SMTP port and the sound port. protocols.cpp
// installs them into the port layer's tables.
#pragma once
#include <string>
#include <string_view>

#include "core/value.h"

// Argument slots of read and write (their rows in the native table) that the clients use.
enum UrlReadSlot {
  kUrlReadBinary = 1,
  kUrlReadLines = 5,
  kUrlReadPart = 6,
  kUrlReadSize = 7,
  kUrlReadCustom = 12,
  kUrlReadParams = 13
};
enum UrlWriteSlot {
  kUrlWriteBinary = 2,
  kUrlWriteAppend = 5,
  kUrlWriteLines = 7,
  kUrlWritePart = 8,
  kUrlWriteSize = 9,
  kUrlWriteCustom = 16,
  kUrlWriteParams = 17
};

// The bytes of a transfer as read hands them out: with /part only the first n bytes; then a
// binary! with /binary, a block of line strings with /lines, else a string!.
Value* DeliverBytes(Value* result, const std::string& bytes, Value* args, int count);
// Text split at line feeds, a carriage return before each removed; text after the last line
// feed is a last line, and text ending in a line feed has no empty last line.
Value* LinesBlock(Value* result, std::string_view text);
// The bytes write sends for a value: a string or binary from its position; with /lines each
// value of a block (or the value) formed and followed by a line feed; anything else molded.
std::string BytesToWrite(const Value& value, Value* args, int count);

// load of a url!: the resource read as text (read without refinements); false when the read
// fails or gives something that is no text.
bool ReadUrlText(Value* out, const Value& url);

// ---- the url clients (each gives none on every failure) ----
// read: a GET, or a POST with /custom [post data]; /custom [header [Name: value ...]] adds request
// headers (a name or value holding CR, LF or a zero byte refuses the request).
Value* HttpRead(Value* result, const Value& url, Value* args, int count);
// write: a POST of the data (with the headers of /custom); the reply as read gives it.
Value* HttpWrite(Value* result, const Value& url, Value* args, int count);
Value* DnsRead(Value* result, const Value& url, Value* args, int count);
Value* FtpRead(Value* result, const Value& url, Value* args, int count);
Value* FtpWrite(Value* result, const Value& url, Value* args, int count);
bool FtpDirQuery(const Value& url);
Value* PopRead(Value* result, const Value& url, Value* args, int count);
Value* ImapRead(Value* result, const Value& url, Value* args, int count);

// ---- the SMTP port ----
// open of a block whose scheme is smtp or esmtp: the port object; null for any other spec.
Value* OpenSmtpPort(Value* result, const Value& spec);
bool IsSmtpPort(const Value& v);
// insert of [from to message]: sends the mail, opening the mail connection first when needed.
// Raises invalid-arg "smtp message" or cannot-open with the host.
void SmtpInsert(const Value& port, const Value& message);
// Sends QUIT and closes the mail connection, when one is open.
void CloseSmtpPort(const Value& port);

// ---- the sound port (sound.cpp) ----
Value* OpenSoundPort(Value* result, const Value& url);
bool IsSoundPort(const Value& v);
// insert of a sound object or of WAVE bytes: plays it and stores its length in the port's state.
void SoundInsert(const Value& port, const Value& sound);
// Stops what the port plays and sets its state to none.
void CloseSoundPort(const Value& port);
