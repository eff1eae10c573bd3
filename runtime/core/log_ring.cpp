#include "runtime/core/log_ring.h"

#include <algorithm>
#include <cstring>

namespace sw::rt {

LogRing::LogRing(std::size_t recordSlots, std::size_t textBytes)
    : slots_(std::max<std::size_t>(recordSlots, 1)), textBytes_(std::max<std::size_t>(textBytes, 4)) {}

void LogRing::dropOldest() {
  first_ = (first_ + 1) % slots_;
  --size_;
  ++dropped_;
}

void LogRing::append(LogLevel level, std::string_view message) {
  if (!entries_) {
    // Default-initialised: the pages are touched only as records arrive.
    entries_.reset(new Entry[slots_]);
    text_.reset(new char[textBytes_]);
  }
  const std::size_t length = std::min(message.size(), maxMessage());
  // A message's text is kept in one piece: one that would run past the end of the block starts
  // again at its beginning.
  std::uint64_t start = head_;
  if (start % textBytes_ + length > textBytes_) start += textBytes_ - start % textBytes_;
  const std::uint64_t end = start + length;
  while (size_ > 0 && (size_ == slots_ || end - at(0).start > textBytes_)) dropOldest();
  if (length > 0) std::memcpy(text_.get() + start % textBytes_, message.data(), length);
  entries_[(first_ + size_) % slots_] = Entry{start, static_cast<std::uint32_t>(length), level};
  ++size_;
  head_ = end;
}

std::vector<LogRecord> LogRing::since(std::size_t index) const {
  std::vector<LogRecord> out;
  const std::size_t from = index > dropped_ ? index - dropped_ : 0;
  if (from >= size_) return out;
  out.reserve(size_ - from);
  for (std::size_t i = from; i < size_; ++i) {
    const Entry& e = at(i);
    out.push_back({e.level, std::string(text_.get() + e.start % textBytes_, e.length)});
  }
  return out;
}

void LogRing::clear() {
  dropped_ += size_;
  first_ = (first_ + size_) % slots_;
  size_ = 0;
}

}  // namespace sw::rt
