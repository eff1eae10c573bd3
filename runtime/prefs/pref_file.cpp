#include "runtime/prefs/pref_file.h"

#include <array>
#include <cstring>
#include <ctime>
#include <fstream>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace sw::rt {
namespace fs = std::filesystem;

namespace {

constexpr char kSqliteHeader[] = "SQLite format 3";  // 16 bytes with its terminating zero
// The smallest page SQLite writes; a shorter file with the header is cut off.
constexpr std::uintmax_t kMinDatabaseBytes = 512;

std::string localStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::array<char, 32> text{};
  std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &local);
  return text.data();
}

// Appends to the file name itself; operator/ would make the suffix a child path.
fs::path withSuffix(const fs::path& path, const std::string& suffix) {
  fs::path result = path;
  result += suffix;
  return result;
}

// Does not follow links, so a dangling symlink also counts as taken.
bool isTaken(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

}  // namespace

PrefFileKind inspectPrefFile(const fs::path& path) {
  std::error_code ec;
  fs::file_status status = fs::status(path, ec);
  if (status.type() == fs::file_type::not_found) return PrefFileKind::Missing;
  if (ec || status.type() != fs::file_type::regular) return PrefFileKind::NotAFile;
  std::uintmax_t size = fs::file_size(path, ec);
  if (ec) return PrefFileKind::NotAFile;
  if (size == 0) return PrefFileKind::Empty;
  std::ifstream in(path, std::ios::binary);
  if (!in) return PrefFileKind::Unreadable;
  std::array<char, sizeof kSqliteHeader> header{};
  in.read(header.data(), header.size());
  if (in.gcount() != static_cast<std::streamsize>(header.size())) return PrefFileKind::NotDatabase;
  if (std::memcmp(header.data(), kSqliteHeader, header.size()) != 0) return PrefFileKind::NotDatabase;
  if (size < kMinDatabaseBytes) return PrefFileKind::NotDatabase;
  return PrefFileKind::Sqlite;
}

fs::path copyPrefLogAside(const fs::path& log, std::string& error) {
  const std::string base = log.string() + ".damaged-" + localStamp();
  fs::path target = base;
  for (int n = 2; isTaken(target); ++n) target = base + "-" + std::to_string(n);
  std::error_code ec;
  fs::copy_file(log, target, fs::copy_options::none, ec);
  if (ec) {
    error = ec.message();
    return {};
  }
  // The copy is what the player is told is kept: it must outlive a power cut as well.
  const int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
  return target;
}

fs::path movePrefFileAside(const fs::path& path, std::string& error) {
  const std::string base = path.string() + ".damaged-" + localStamp();
  fs::path target = base;
  // A leftover log alone rules a name out too, since rename would replace it.
  for (int n = 2; isTaken(target) || isTaken(withSuffix(target, "-wal")) ||
                  isTaken(withSuffix(target, "-journal"));
       ++n) {
    target = base + "-" + std::to_string(n);
  }
  std::error_code ec;
  // On failure nothing has moved yet, so the companions stay with their file.
  fs::rename(path, target, ec);
  if (ec) {
    error = ec.message();
    return {};
  }
  for (const char* companion : {"-wal", "-journal"}) {
    fs::path from = withSuffix(path, companion);
    if (!isTaken(from)) continue;
    // An empty log is what opening the file for the check left behind; it holds nothing.
    if (fs::is_regular_file(from, ec) && fs::file_size(from, ec) == 0 && !ec) {
      fs::remove(from, ec);
      continue;
    }
    fs::rename(from, withSuffix(target, companion), ec);
    // Left in place, the old log would be replayed into the fresh store.
    if (ec) error = "cannot move " + from.string() + ": " + ec.message();
  }
  // A failure here is ignored and leaves `error` as the loop set it.
  fs::remove(withSuffix(path, "-shm"), ec);
  return target;
}

}  // namespace sw::rt
