/*
 * Makes a uniquely named temp folder on construction and deletes it with its contents on
 * destruction, ignoring a failed removal.
 */
#include "scratch_profile.h"

#include <cstdlib>
#include <filesystem>

ScratchProfile::ScratchProfile(const std::string& prefix) {
  std::error_code ec;
  std::string pattern = (std::filesystem::temp_directory_path(ec) / (prefix + "-XXXXXX")).string();
  // mkdtemp replaces the X's in `pattern` itself, so it holds the real name afterwards.
  if (!ec && ::mkdtemp(pattern.data())) path = pattern;
}

ScratchProfile::~ScratchProfile() {
  std::error_code ec;
  if (!path.empty()) std::filesystem::remove_all(path, ec);
}
