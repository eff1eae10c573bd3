#pragma once
// One HTTP(S) GET of a small document, for the stand-ins that read what operators publish on a
// server. Bounded in every direction: the connection and each read time out, the body is cut off
// (and the request failed) past `maxBytes`, redirects are not followed, and certificates are
// checked for https. Never throws.
#include <cstddef>
#include <string>

namespace sw::rt {

struct HttpGetResult {
  std::string body;
  std::string error;  // empty when the server answered 200 with a body within the limit
  bool ok() const { return error.empty(); }
};

struct HttpGetLimits {
  std::size_t maxBytes = 256u << 10;
  int connectSeconds = 5;
  int readSeconds = 10;
};

// Whether `source` names a server ("http://..." or "https://...") rather than a file.
bool isHttpUrl(const std::string& source);

HttpGetResult httpGet(const std::string& url, const HttpGetLimits& limits = {});

}  // namespace sw::rt
