/*
 * Stores the fastest drive offered for a level as three files: its replay, its poses and a JSON
 * record with the length and hash of the other two. offer asks best for the stored drive and,
 * unless that one is at least as fast, writes replay, poses and then the record through
 * writeFileWhole. best accepts a drive only when both files match the record, so the record
 * decides whether a drive counts, and forget removes it first for that reason. The object holds
 * nothing but the folder's path, so answers come from the disk at the time of asking. The race
 * setting lives in the same folder.
 */
#include "ghosts/best_drives.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "runtime/core/content_json.h"
#include "runtime/core/profile_file.h"

namespace sw::ghosts {

namespace fs = std::filesystem;

namespace {

constexpr int kLevels = 100;
constexpr std::size_t kMaxReplayBytes = 64u << 20;  // a whole-session replay is far smaller

// Returns false so that a caller can store the reason and leave in one statement; a null error
// just drops the reason.
bool fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

// write may take fewer bytes than it was given, so the view is shortened by what was taken and the
// rest tried again. A call interrupted by a signal is repeated; a return of 0 counts as failure,
// since looping on it might never end.
bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(std::size_t(n));
  }
  return true;
}

// The folder, made when missing; false when it is something else.
bool makeFolder(const std::string& folder, std::string* error) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return true;
  if (fs::exists(folder, ec)) return fail(error, folder + " is not a folder");
  fs::create_directories(folder, ec);
  if (ec) return fail(error, "cannot make " + folder + ": " + ec.message());
  return true;
}

// None when the file cannot be opened or grows past kMaxReplayBytes; an empty file gives an empty
// string, not none.
std::optional<std::string> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes;
  char buffer[1 << 16];
  // The last block is usually short, which makes read fail although bytes arrived; gcount keeps
  // that block. For 70000 bytes the first pass takes 65536, the second fails but still adds 4464,
  // and the third gets nothing and ends the loop.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.append(buffer, std::size_t(in.gcount()));
    if (bytes.size() > kMaxReplayBytes) return std::nullopt;
  }
  return bytes;
}

}  // namespace

// Records on disk hold this value, so changing the constants or the format would make the stored
// drives stop matching their records. The unsigned char matters too: a signed one would spread its
// sign over the upper bits of h for bytes from 128 up.
std::string bytesHash(std::string_view bytes) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  return fmt::format("{:016x}", h);
}

bool writeFileWhole(const std::string& path, std::string_view bytes, std::string* error) {
  const std::string tmp = path + ".tmp";
  // Either text being non-empty stops the write before anything is opened, so both the target and
  // the temporary name are checked.
  if (std::string problem = rt::notAFileProblem(path) + rt::notAFileProblem(tmp); !problem.empty())
    return fail(error, problem);
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail(error, "cannot write " + tmp + ": " + std::strerror(errno));
  // The data is synced before the rename, so that after a crash the final name does not stand for
  // contents that never reached the disk.
  bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
  int err = ok ? 0 : errno;
  // close can report a late write error, so it counts as well, but only when nothing failed
  // earlier: the first error is the one worth reporting.
  if (::close(fd) != 0 && ok) ok = false, err = errno;
  std::error_code ec;
  if (ok) {
    fs::rename(tmp, path, ec);
    if (ec) ok = false, err = ec.value();
  }
  if (!ok) {
    fs::remove(tmp, ec);
    // A write that returned 0 may leave errno at 0, which would read as success; EIO stands in for
    // it.
    return fail(error, "cannot write " + path + ": " + std::strerror(err ? err : EIO));
  }
  // The rename itself lasts once the folder is synced.
  const std::string folder = fs::path(path).parent_path().string();
  // A bare file name has an empty parent path, which open would refuse, so the current folder is
  // used.
  if (const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    const bool synced = ::fsync(dir) == 0;
    // Saved before close, which may overwrite errno.
    err = errno;
    ::close(dir);
    if (!synced) return fail(error, "cannot sync " + folder + ": " + std::strerror(err));
  }
  return true;
}

BestDrives::BestDrives(std::string profileDir) : folder_(std::move(profileDir) + "/ghosts") {}

std::string BestDrives::replayPath(int level) const { return fmt::format("{}/level_{:03}.swr", folder_, level); }
std::string BestDrives::posesPath(int level) const { return fmt::format("{}/level_{:03}.poses", folder_, level); }
std::string BestDrives::recordPath(int level) const { return fmt::format("{}/level_{:03}.json", folder_, level); }

// An empty result has two meanings, told apart by problem: it stays empty when no record exists,
// and holds a reason when something stored was turned down. It is cleared first so that an old
// reason is not mistaken for a new one.
std::optional<BestDrive> BestDrives::best(int level, std::string* problem) const {
  auto none = [problem](std::string why) -> std::optional<BestDrive> {
    if (problem) *problem = std::move(why);
    return std::nullopt;
  };
  if (problem) problem->clear();
  const std::string record = recordPath(level);
  std::error_code ec;
  if (!fs::exists(record, ec)) return std::nullopt;
  if (std::string why = rt::notAFileProblem(record); !why.empty()) return none(why);
  rt::JsonRead read = rt::readJsonFile(record, rt::JsonLimits{64 * 1024, 4});
  if (!read.error.empty()) return none(read.error);
  const nlohmann::json& j = read.doc;
  // The pointer leads into read.doc, which lives until the function returns. On a document that is
  // not an object find gives end, so these lookups may come before the is_object check.
  auto number = [&j](const char* key) -> const nlohmann::json* {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? &*it : nullptr;
  };
  const nlohmann::json *seconds = number("seconds"), *vehicle = number("vehicle");
  auto text = [&j](const char* key) -> const nlohmann::json* {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? &*it : nullptr;
  };
  // Written as !(x >= 0) so that NaN is refused along with negative times; isfinite then refuses
  // infinity.
  if (!j.is_object() || !seconds || !vehicle || !number("replayBytes") || !text("replayHash") || !number("posesBytes") ||
      !text("posesHash") || !(seconds->get<double>() >= 0) || !std::isfinite(seconds->get<double>()))
    return none(record + ": not a best-drive record (seconds, vehicle, replayBytes, replayHash, posesBytes, posesHash)");
  BestDrive b;
  b.level = level;
  b.seconds = seconds->get<double>();
  b.vehicle = vehicle->get<int>();
  b.replay = replayPath(level);
  b.poses = posesPath(level);
  for (auto [path, size, hash] : {std::tuple{b.replay, "replayBytes", "replayHash"}, std::tuple{b.poses, "posesBytes", "posesHash"}}) {
    if (std::string why = rt::notAFileProblem(path); !why.empty()) return none(why);
    const auto bytes = readBytes(path);
    if (!bytes) return none(path + " cannot be read");
    // The length is compared first, so a file of the wrong size is refused without hashing it.
    // Sizes up to the 64 MiB limit are exact as doubles.
    if (double(bytes->size()) != number(size)->get<double>() || bytesHash(*bytes) != text(hash)->get<std::string>())
      return none(path + " is not the drive its record tells of");
  }
  return b;
}

// Goes through best, so listing reads and hashes stored files instead of trusting their names. A
// missing folder gives an empty list and no problem.
std::vector<BestDrive> BestDrives::all(std::vector<std::string>* problems) const {
  std::vector<BestDrive> out;
  std::error_code ec;
  if (!fs::is_directory(folder_, ec)) return out;
  for (int level = 1; level <= kLevels; ++level) {
    std::string problem;
    // A level with nothing stored leaves problem empty and is passed over in silence.
    if (auto b = best(level, &problem)) out.push_back(*b);
    else if (!problem.empty() && problems) problems->push_back(problem);
  }
  return out;
}

// A stored best that does not read counts as no best, so any time replaces it and the answer is
// First, not Faster.
BestDrives::Offer BestDrives::offer(int level, double seconds, int vehicle, std::string_view replay, std::string_view poses,
                                    std::string* error) {
  const std::optional<BestDrive> before = best(level);
  // A tie keeps the stored drive: 31.5 against 31.5 is NotFaster, and so is a NaN time against any
  // stored best.
  if (before && !(seconds < before->seconds)) return Offer::NotFaster;
  if (!makeFolder(folder_, error)) return Offer::Failed;
  // The drive's files first: a stop before the record is written leaves one that does not
  // match them, which is never raced and is replaced by the next completed drive.
  if (!writeFileWhole(replayPath(level), replay, error) || !writeFileWhole(posesPath(level), poses, error))
    return Offer::Failed;
  // Lengths and hashes come from the bytes in memory, the same ones best later expects to find in
  // the files.
  const nlohmann::json record = {{"level", level},
                                 {"seconds", seconds},
                                 {"vehicle", vehicle},
                                 {"replayBytes", replay.size()},
                                 {"replayHash", bytesHash(replay)},
                                 {"posesBytes", poses.size()},
                                 {"posesHash", bytesHash(poses)}};
  if (!writeFileWhole(recordPath(level), record.dump(2) + "\n", error)) return Offer::Failed;
  return before ? Offer::Faster : Offer::First;
}

bool BestDrives::forget(int level, std::string* error) {
  std::error_code ec;
  // The record first: without it the replay is never raced.
  for (const std::string& path : {recordPath(level), replayPath(level), posesPath(level)}) {
    if (std::string why = rt::notAFileProblem(path); !why.empty()) return fail(error, why);
    // Removing a file that is not there is no error, so a forget that stopped halfway can be
    // repeated.
    fs::remove(path, ec);
    if (ec) return fail(error, "cannot remove " + path + ": " + ec.message());
  }
  return true;
}

// Only a readable settings object with raceBestDrive set to false turns racing off; a missing
// file, broken JSON or a value of another type all give true.
bool BestDrives::raceByDefault() const {
  const std::string path = folder_ + "/settings.json";
  std::error_code ec;
  if (!fs::exists(path, ec) || !rt::notAFileProblem(path).empty()) return true;
  rt::JsonRead read = rt::readJsonFile(path, rt::JsonLimits{64 * 1024, 4});
  if (!read.error.empty() || !read.doc.is_object()) return true;
  auto it = read.doc.find("raceBestDrive");
  return it == read.doc.end() || !it->is_boolean() || it->get<bool>();
}

bool BestDrives::setRaceByDefault(bool race, std::string* error) {
  if (!makeFolder(folder_, error)) return false;
  return writeFileWhole(folder_ + "/settings.json", nlohmann::json{{"raceBestDrive", race}}.dump(2) + "\n", error);
}

}  // namespace sw::ghosts
