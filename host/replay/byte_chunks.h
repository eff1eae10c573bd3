#pragma once
// Bytes appended one at a time into blocks that never move: the room for what comes is made when
// the owner chooses (makeRoom), so appending allocates nothing until that room is used up, and
// growing never copies what is already held.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace replay {

class ByteChunks {
 public:
  // Makes sure at least `room` more bytes fit without allocating: a new block of `block` bytes
  // (at least `room`) when the last one has less room left.
  void makeRoom(std::size_t room, std::size_t block) {
    if (!chunks_.empty() && chunks_.back().capacity() - chunks_.back().size() >= room) return;
    if (chunks_.size() == chunks_.capacity()) chunks_.reserve(std::max<std::size_t>(16, chunks_.size() * 2));
    chunks_.emplace_back().reserve(std::max(room, block));
  }

  // Past the room made, the last block grows as a vector does.
  void push_back(std::uint8_t b) {
    if (chunks_.empty()) chunks_.emplace_back();
    chunks_.back().push_back(b);
    ++size_;
  }

  std::size_t size() const { return size_; }

  // Appends bytes [from, to) to `out` (clamped to what is held).
  void copyTo(std::vector<std::uint8_t>& out, std::size_t from, std::size_t to) const {
    to = std::min(to, size_);
    std::size_t at = 0;
    for (const std::vector<std::uint8_t>& c : chunks_) {
      if (at >= to) break;
      const std::size_t end = at + c.size();
      if (end > from) {
        const std::size_t a = std::max(from, at) - at, b = std::min(to, end) - at;
        out.insert(out.end(), c.begin() + static_cast<std::ptrdiff_t>(a), c.begin() + static_cast<std::ptrdiff_t>(b));
      }
      at = end;
    }
  }

  std::size_t blocks() const { return chunks_.size(); }

  void clear() {
    chunks_.clear();
    chunks_.shrink_to_fit();
    size_ = 0;
  }

 private:
  std::vector<std::vector<std::uint8_t>> chunks_;
  std::size_t size_ = 0;
};

}  // namespace replay
