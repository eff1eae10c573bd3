#include "runtime/services/http_get.h"

#include <dlfcn.h>
#include <fmt/format.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

namespace sw::rt {

namespace {

using GetFn = void (*)(const std::string*, const HttpGetLimits*, HttpGetResult*);

struct Client {
  GetFn get = nullptr;
  std::string error;  // why the module could not be loaded
};

std::filesystem::path executableDir() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path{} : exe.parent_path();
}

// Where the client module may be: beside the program, in the installed library folder, and (for
// a program run from the build tree only, so an installed copy never loads code from there) where
// the build put it.
std::vector<std::filesystem::path> candidates() {
  std::vector<std::filesystem::path> out;
  const std::filesystem::path dir = executableDir();
  if (dir.empty()) return out;
  out.push_back(dir / STUNTWAY_HTTP_MODULE_NAME);
  out.push_back(dir / STUNTWAY_HTTP_MODULE_FROM_BIN / STUNTWAY_HTTP_MODULE_NAME);
  const std::string build = STUNTWAY_BUILD_DIR;
  if (dir.string().starts_with(build + "/")) out.push_back(std::filesystem::path(STUNTWAY_HTTP_MODULE_BUILD_PATH));
  return out;
}

Client load() {
  Client c;
  std::string tried;
  for (const std::filesystem::path& p : candidates()) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(p, ec)) {
      tried += (tried.empty() ? "" : ", ") + p.string();
      continue;
    }
    void* handle = dlopen(p.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* why = dlerror();
      c.error = fmt::format("the HTTP client module {} cannot be loaded: {}", p.string(), why ? why : "unknown");
      return c;
    }
    c.get = reinterpret_cast<GetFn>(dlsym(handle, "stuntway_http_get"));
    if (!c.get) c.error = fmt::format("the HTTP client module {} has no entry point", p.string());
    return c;
  }
  c.error = "the HTTP client module is not installed (looked for " + tried + ")";
  return c;
}

const Client& client() {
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
