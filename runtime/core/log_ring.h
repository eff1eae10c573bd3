#pragma once
// The in-memory debug log: a bounded ring of records whose text lives in one fixed block, so
// that logging a line costs no heap memory once the ring exists. When either the record slots or
// the text block are full, the oldest records are dropped; record indices count every record
// since the start, so an index handed out earlier stays meaningful after drops.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "runtime/core/log_capture.h"

namespace sw::rt {

class LogRing {
 public:
  // Memory for both is taken on the first append (untouched pages cost nothing until used).
  LogRing(std::size_t recordSlots, std::size_t textBytes);

  // A message longer than a quarter of the text block keeps only its beginning.
  void append(LogLevel level, std::string_view message);

  // Every record appended so far, dropped ones included.
  std::size_t count() const { return dropped_ + size_; }
  // Records kept: those from index `dropped()` to `count()`.
  std::size_t dropped() const { return dropped_; }
  std::size_t size() const { return size_; }
  // Copies of the records kept from `index` on (all kept ones if `index` was dropped).
  std::vector<LogRecord> since(std::size_t index) const;
  // Drops every record kept; the count goes on.
  void clear();

  std::size_t maxMessage() const { return textBytes_ / 4; }

 private:
  struct Entry {
    std::uint64_t start;  // offset in the text, counted since the start (wraps modulo textBytes_)
    std::uint32_t length;
    LogLevel level;
  };
  void dropOldest();
  const Entry& at(std::size_t i) const { return entries_[(first_ + i) % slots_]; }

  std::size_t slots_;
  std::size_t textBytes_;
  std::unique_ptr<Entry[]> entries_;
  std::unique_ptr<char[]> text_;
  std::size_t first_ = 0;     // slot of the oldest record kept
  std::size_t size_ = 0;      // records kept
  std::size_t dropped_ = 0;   // records dropped (or cleared) since the start
  std::uint64_t head_ = 0;    // where the next message's text goes
};

}  // namespace sw::rt
