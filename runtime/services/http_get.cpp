/*
 * Fetches a URL through a separately loaded client module, so the HTTP code is looked up at run
 * time. httpGet rejects other schemes before the module is touched, then loads it on first use and
 * hands over the request. Failures come back as text in the result, with the URL redacted.
 */
#include "runtime/services/http_get.h"

#include <dlfcn.h>
#include <fmt/format.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

#include "runtime/core/own_module.h"

namespace sw::rt {

namespace {

using GetFn = void (*)(const std::string*, const HttpGetLimits*, HttpGetResult*);

struct Client {
  GetFn get = nullptr;
  std::string error;  // why the module could not be loaded
};

Client load() {
  Client c;
  const OwnModule m = openOwnModule("the HTTP client module",
                                    {STUNTWAY_HTTP_MODULE_NAME, STUNTWAY_HTTP_MODULE_FROM_BIN,
                                     STUNTWAY_HTTP_MODULE_BUILD_PATH, STUNTWAY_BUILD_DIR});
  if (!m.handle) {
    c.error = m.error;
    return c;
  }
  // The cast is unchecked: the exported function must match GetFn exactly.
  c.get = reinterpret_cast<GetFn>(dlsym(m.handle, "stuntway_http_get"));
  if (!c.get) c.error = fmt::format("the HTTP client module {} has no entry point", m.path);
  return c;
}

const Client& client() {
  // Concurrent first callers wait for one load. A failed load is kept too, so later requests
  // report the same error without another try.
  static std::once_flag once;
  static Client c;
  std::call_once(once, [] { c = load(); });
  return c;
}

}  // namespace

bool isHttpUrl(const std::string& source) {
  return source.starts_with("http://") || source.starts_with("https://");
}

HttpGetResult httpGet(const std::string& url, const HttpGetLimits& limits) {
  HttpGetResult result;
  if (!isHttpUrl(url)) {
    result.error = redactUrl(url) + ": not an http or https URL";
    return result;
  }
  const Client& c = client();
  if (!c.get) {
    result.error = redactUrl(url) + ": " + c.error;
    return result;
  }
  c.get(&url, &limits, &result);
  return result;
}

}  // namespace sw::rt
