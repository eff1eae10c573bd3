#pragma once
// One HTTP(S) GET of a small document, for the stand-ins that read what operators publish on a
// server. Bounded in every direction: the connection and each read time out, the body is cut off
// (and the request failed) past `maxBytes`, redirects are not followed, and certificates are
// checked for https. Never throws.
#include <algorithm>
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
  // The whole exchange, from the connection to the last byte: a server that drips its answer
  // is cut off here, whatever each read takes.
  double deadlineSeconds = 15;
};

// `url` as it may be shown: credentials ("user:password@") and the query ("?key=...") become
// "***", so no secret reaches a log, a message or a report.
inline std::string redactUrl(const std::string& url) {
  std::string shown = url;
  const auto schemeEnd = shown.find("://");
  const std::size_t hostStart = schemeEnd == std::string::npos ? 0 : schemeEnd + 3;
  const std::size_t hostEnd = std::min(shown.find_first_of("/?#", hostStart), shown.size());
  if (const auto at = shown.rfind('@', hostEnd == 0 ? 0 : hostEnd - 1); at != std::string::npos && at >= hostStart && at < hostEnd)
    shown.replace(hostStart, at - hostStart, "***");
  if (const auto query = shown.find('?'); query != std::string::npos) {
    const auto fragment = shown.find('#', query);
    shown.replace(query + 1, (fragment == std::string::npos ? shown.size() : fragment) - query - 1, "***");
  }
  return shown;
}


// Whether `source` names a server ("http://..." or "https://...") rather than a file.
bool isHttpUrl(const std::string& source);

HttpGetResult httpGet(const std::string& url, const HttpGetLimits& limits = {});

}  // namespace sw::rt
