// Where the series, access and file natives reach ports, and where ports reach the protocol
// clients. The natives call the handlers installed here (series_modify, series_access, files);
// url reads and writes, and the port-like objects of the protocol clients (the SMTP and sound
// ports), are handed on through the tables below.
#pragma once
#include "core/value.h"
#include "natives/series_modify.h"

// read and write of urls, by scheme. Each client gets the url! and the native's own argument
// cells; a null client gives none. read dispatches "dns://", "ftp://", "pop://" and "imap://"
// (case ignored) to their clients and every other url to http; write serves "ftp://" and
// "http://" or "https://" urls.
struct UrlClients {
  Value* (*dns)(Value* result, const Value& url, Value* args, int count);
  Value* (*ftpRead)(Value* result, const Value& url, Value* args, int count);
  Value* (*pop)(Value* result, const Value& url, Value* args, int count);
  Value* (*imap)(Value* result, const Value& url, Value* args, int count);
  Value* (*http)(Value* result, const Value& url, Value* args, int count);
  Value* (*ftpWrite)(Value* result, const Value& url, Value* args, int count);
  Value* (*httpWrite)(Value* result, const Value& url, Value* args, int count);
};
extern UrlClients g_urlClients;

// Ports without a stream record that the protocol clients make. Each handler answers null when
// the value is not one of its ports, and the port layer then goes on as usual.
struct ProtocolPorts {
  // open: a "sound://" url or a block whose scheme is smtp or esmtp.
  Value* (*open)(Value* result, Value* args, int count);
  // insert, append, ... on such a port (the open native's and the series natives' argument cells).
  Value* (*series)(PortSeriesOp op, Value* result, Value* args, int count);
  // close of such a port; true when it was one.
  bool (*close)(const Value& port);
};
extern ProtocolPorts g_protocolPorts;

// read and write of a url (dispatched by scheme as above).
Value* ReadUrl(Value* result, const Value& url, Value* args, int count);
Value* WriteUrl(Value* result, const Value& url, Value* args, int count);
