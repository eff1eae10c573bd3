#include "profile_dir.h"

#include <cstdlib>

#ifndef STUNTWAY_CONTENT_DIR
#define STUNTWAY_CONTENT_DIR "content"
#endif

std::string defaultProfileDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/') return std::string(x) + "/stuntway/default";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/stuntway/default";
  return "./stuntway-profile";
}

std::string defaultContentDir() {
  if (const char* c = std::getenv("STUNTWAY_CONTENT"); c && *c) return c;
  return STUNTWAY_CONTENT_DIR;
}
