#include "profile_dir.h"

#include <cstdlib>
#include <filesystem>

#include <pwd.h>
#include <unistd.h>

std::string defaultProfileDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/') return std::string(x) + "/stuntway/default";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/stuntway/default";
  // No HOME (a service, a bare environment): the account's home folder, as the shell would find it.
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir == '/')
    return std::string(pw->pw_dir) + "/.local/share/stuntway/default";
  return "./stuntway-profile";
}
