// The HTTP(S) client, built as a module of its own that the program loads on its first request:
// the TLS and HTTP libraries it links cost several megabytes of memory as soon as they are
// mapped, and most runs never ask a server for anything.
#include "runtime/services/http_get.h"

#include <httplib.h>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>

namespace sw::rt {

namespace {

struct UrlParts {
  std::string schemeHostPort;  // "http://host:port"
  std::string path;            // "/values.json?x=1"
};

// Splits "scheme://host[:port][/path]"; an empty scheme-host part when it is not such a URL.
UrlParts split(const std::string& url) {
  UrlParts parts;
  const auto schemeEnd = url.find("://");
  if (schemeEnd == std::string::npos) return parts;
  const auto pathStart = url.find('/', schemeEnd + 3);
  const std::string host = url.substr(schemeEnd + 3, pathStart == std::string::npos ? std::string::npos
                                                                                     : pathStart - schemeEnd - 3);
  // Credentials in a URL would travel in clear and end up in logs: refused.
  if (host.empty() || host.find('@') != std::string::npos) return parts;
  parts.schemeHostPort = url.substr(0, pathStart == std::string::npos ? url.size() : pathStart);
  parts.path = pathStart == std::string::npos ? "/" : url.substr(pathStart);
  return parts;
}

HttpGetResult get(const std::string& fullUrl, const HttpGetLimits& limits) {
  HttpGetResult result;
  const UrlParts parts = split(fullUrl);
  // Every text this makes names the source without its credentials or query.
  const std::string url = redactUrl(fullUrl);
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline =
      Clock::now() + std::chrono::milliseconds(static_cast<long long>(std::max(0.001, limits.deadlineSeconds) * 1000.0));
  // Each wait is bounded by what is left of the whole exchange.
  const auto capped = [&](int seconds) {
    return std::min<double>(seconds, std::max(0.001, limits.deadlineSeconds));
  };
  if (parts.schemeHostPort.empty()) {
    result.error = url + ": no host in the URL (or credentials in it)";
    return result;
  }
  try {
    httplib::Client client(parts.schemeHostPort);
    if (!client.is_valid()) {
      result.error = url + ": the client cannot be set up for this URL";
      return result;
    }
    const auto asTimeout = [](double seconds) {
      return std::chrono::microseconds(static_cast<long long>(seconds * 1e6));
    };
    client.set_connection_timeout(asTimeout(capped(limits.connectSeconds)));
    client.set_read_timeout(asTimeout(capped(limits.readSeconds)));
    client.set_write_timeout(asTimeout(capped(limits.readSeconds)));
    client.set_follow_location(false);
    client.enable_server_certificate_verification(true);
    bool tooBig = false, tooLate = false;
    std::string body;
    auto response = client.Get(parts.path, [&](const char* data, std::size_t length) {
      if (Clock::now() >= deadline) {
        tooLate = true;
        return false;
      }
      if (body.size() + length > limits.maxBytes) {
        tooBig = true;
        return false;  // stops the transfer
      }
      body.append(data, length);
      return true;
    });
    if (tooLate) {
      result.error = fmt::format("{}: no whole answer within {} s", url, limits.deadlineSeconds);
    } else if (tooBig) {
      result.error = fmt::format("{}: the answer is larger than the {} bytes allowed", url, limits.maxBytes);
    } else if (!response) {
      result.error = fmt::format("{}: no answer ({} error)", url, httplib::to_string(response.error()));
    } else if (response->status != 200) {
      result.error = fmt::format("{}: the server answered {}", url, response->status);
    } else {
      result.body = std::move(body);
    }
  } catch (const std::exception& e) {
    result.error = url + ": " + e.what();
  }
  return result;
}

}  // namespace

}  // namespace sw::rt

// The module's one entry point, looked up by name (the loader and the module are built together,
// so the C++ types cross as they are).
extern "C" __attribute__((visibility("default"))) void stuntway_http_get(const std::string* url,
                                                                        const sw::rt::HttpGetLimits* limits,
                                                                        sw::rt::HttpGetResult* out) {
  *out = sw::rt::get(*url, *limits);
}
