/*
 * Judges a path by its file type, without opening it, and copies a damaged file aside under a
 * time-stamped name, leaving the original where it is.
 */
#include "runtime/core/profile_file.h"

#include <array>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace sw::rt {
namespace fs = std::filesystem;

std::string notAFileProblem(const std::string& path) {
  std::error_code ec;
  // Links are followed here, so a link to a pipe is reported as a pipe.
  const fs::file_status status = fs::status(path, ec);
  switch (status.type()) {
    case fs::file_type::not_found:
    case fs::file_type::regular: return {};
    case fs::file_type::directory: return path + " is a folder, not a file";
    case fs::file_type::fifo: return path + " is a named pipe (FIFO), not a file";
    case fs::file_type::socket: return path + " is a socket, not a file";
    case fs::file_type::block:
    case fs::file_type::character: return path + " is a device, not a file";
    default: break;
  }
  if (ec) return "cannot look at " + path + ": " + ec.message();
  return path + " is not a regular file";
}

std::string keepDamagedFile(const std::string& path, std::string& error) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::array<char, 32> stamp{};
  std::strftime(stamp.data(), stamp.size(), "%Y%m%d-%H%M%S", &local);
  const std::string base = path + ".damaged-" + stamp.data();
  std::string target = base;
  std::error_code ec;
  // Links are not followed here, so even a dangling link counts as a taken name; the tries run
  // base, base-2, base-3.
  for (int n = 2; fs::symlink_status(target, ec).type() != fs::file_type::not_found; ++n)
    target = base + "-" + std::to_string(n);
  // With no overwrite option the copy fails if the target has appeared since the check.
  fs::copy_file(path, target, fs::copy_options::none, ec);
  if (ec) {
    error = ec.message();
    return {};
  }
  return target;
}

}  // namespace sw::rt
