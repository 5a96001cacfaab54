// What the HTTP client hands the libcurl module (http_fetch.cpp) for one request.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct HttpRequest {
  std::string url;
  bool post = false;                 // POST with the body, else GET
  std::string body;                  // the bytes of a POST
  std::vector<std::string> headers;  // "Name: value" lines, already checked (no CR, LF or zero byte)
  int64_t limit = 0;                 // the most reply bytes taken
};

// The module's entry: the reply body of the request, or false when any step fails; *note says
// what the server answered, for the dialogue trace.
using HttpFetchFn = bool (*)(const HttpRequest& request, std::string* bytes, std::string* note);
