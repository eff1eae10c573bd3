/*
 * Measures how much of a write-ahead log a replay would keep, reading the file directly. The
 * header is checked first, since it supplies the page size, the salts and the starting checksum
 * for what follows. One pass then verifies frames in order until one fails, noting the last commit
 * reached; a second looks through the frame headers beyond that point for another commit. Finding
 * one turns an ordinary unfinished tail into reported damage.
 */
#include "runtime/prefs/wal_scan.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdint>
#include <fstream>
#include <system_error>
#include <vector>

#include <fmt/format.h>

namespace sw::rt {
namespace {

constexpr std::uint32_t kMagic = 0x377f0682;  // the low bit: checksums of big-endian words
constexpr std::size_t kHeaderBytes = 32;
constexpr std::size_t kFrameHeaderBytes = 24;

std::uint32_t bigEndian(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
std::uint32_t littleEndian(const unsigned char* p) {
  return (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
}

// SQLite's log checksum: two running sums over 32-bit words, carried from frame to frame.
struct Checksum {
  bool bigEndianWords = false;
  std::uint32_t s1 = 0, s2 = 0;
  // Takes whole 8-byte pairs and skips a remainder; the callers pass 24, 8 and a page size, all
  // multiples of 8. From zero, words 1 and 2 give s1 = 1, s2 = 3, and words 3 and 4 then give s1 =
  // 7, s2 = 14.
  void add(const unsigned char* data, std::size_t bytes) {
    for (std::size_t i = 0; i + 8 <= bytes; i += 8) {
      const std::uint32_t a = bigEndianWords ? bigEndian(data + i) : littleEndian(data + i);
      const std::uint32_t b = bigEndianWords ? bigEndian(data + i + 4) : littleEndian(data + i + 4);
      s1 += a + s2;
      s2 += b + s1;
    }
  }
  // The stored sums are big-endian whatever order the data words use.
  bool matches(const unsigned char* stored) const { return bigEndian(stored) == s1 && bigEndian(stored + 4) == s2; }
};

}  // namespace

WalScan scanWal(const std::filesystem::path& walPath) {
  WalScan scan;
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(walPath, ec);
  if (ec || size < kHeaderBytes) return scan;
  // Read a frame at a time: a log of any size costs one page of memory.
  std::ifstream in(walPath, std::ios::binary);
  std::array<unsigned char, kHeaderBytes> header{};
  if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return scan;
  const std::uint32_t magic = bigEndian(header.data());
  std::uint32_t pageSize = bigEndian(header.data() + 8);
  if (pageSize == 1) pageSize = 65536;
  const bool pageSizeValid = pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0;
  const std::size_t frameBytes = kFrameHeaderBytes + (pageSizeValid ? pageSize : 0);
  if (pageSizeValid) scan.frames = static_cast<int>(std::min<std::uintmax_t>((size - kHeaderBytes) / frameBytes, INT32_MAX));

  Checksum sum;
  sum.bigEndianWords = (magic & 1) != 0;
  sum.add(header.data(), 24);
  if ((magic & ~1u) != kMagic || !pageSizeValid || !sum.matches(header.data() + 24)) {
    // SQLite ignores a log whose header does not check out, and every frame in it.
    if (size >= kHeaderBytes + kFrameHeaderBytes + 512) {
      scan.damaged = true;
      scan.reason = "the log's header is damaged, so none of its changes can be read";
      // A bad page size leaves frames at 0, though the file has room for one.
      scan.dropped = std::max(scan.frames, 1);
    }
    return scan;
  }
  const std::uint32_t salt1 = bigEndian(header.data() + 16), salt2 = bigEndian(header.data() + 20);
  auto ofThisLog = [&](const unsigned char* frame) {
    return bigEndian(frame + 8) == salt1 && bigEndian(frame + 12) == salt2;
  };
  auto commits = [](const unsigned char* frame) { return bigEndian(frame + 4) != 0; };

  std::vector<unsigned char> f(frameBytes);
  int frame = 0;
  for (; frame < scan.frames; ++frame) {
    if (!in.read(reinterpret_cast<char*>(f.data()), static_cast<std::streamsize>(frameBytes))) break;
    if (!ofThisLog(f.data()) || bigEndian(f.data()) == 0) break;
    Checksum next = sum;
    next.add(f.data(), 8);
    next.add(f.data() + kFrameHeaderBytes, pageSize);
    if (!next.matches(f.data() + 16)) break;
    sum = next;
    // Commits at indexes 0 and 3 with a break at index 5 leave replayed at 4: index 4 belongs to
    // an unfinished transaction.
    if (commits(f.data())) scan.replayed = frame + 1;
  }
  // Past the break: a later frame of this log that ends a transaction was committed.
  int lastCommitAfter = -1;
  // Checksums are no help here, as each one builds on the frame before it, so the salts alone tell
  // this log's frames from leftovers of another.
  for (int later = frame + 1; later < scan.frames; ++later) {
    // A short read above leaves the stream failed, and seekg would then not move it.
    in.clear();
    in.seekg(static_cast<std::streamoff>(kHeaderBytes + static_cast<std::uintmax_t>(later) * frameBytes));
    if (!in.read(reinterpret_cast<char*>(f.data()), kFrameHeaderBytes)) break;
    if (ofThisLog(f.data()) && commits(f.data())) lastCommitAfter = later;
  }
  if (lastCommitAfter >= 0) {
    scan.damaged = true;
    // Counted from the last replayed commit: replayed 4 and a later commit at index 8 give 5.
    scan.dropped = lastCommitAfter + 1 - scan.replayed;
    scan.reason = fmt::format("frame {} of {} of the log is damaged; the {} frames of saved changes from there on "
                              "cannot be read",
                              frame + 1, scan.frames, scan.dropped);
  }
  return scan;
}

}  // namespace sw::rt
