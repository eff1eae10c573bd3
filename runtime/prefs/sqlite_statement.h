#pragma once
// A prepared SQLite statement that finalizes itself, with the few calls the store makes on one.
#include <sqlite3.h>

#include <string_view>
#include <utility>

namespace sw::rt::sqlite {

class Statement {
 public:
  Statement() = default;
  // Leaves the statement invalid (and `error()` set) when the SQL does not prepare.
  Statement(sqlite3* db, std::string_view sql) {
    sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                       &stmt_, nullptr);
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(Statement&& other) noexcept : stmt_(std::exchange(other.stmt_, nullptr)) {}
  Statement& operator=(Statement&& other) noexcept {
    if (this != &other) {
      sqlite3_finalize(stmt_);
      stmt_ = std::exchange(other.stmt_, nullptr);
    }
    return *this;
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool valid() const { return stmt_ != nullptr; }
  sqlite3_stmt* handle() const { return stmt_; }

  // The text must outlive the step: the statement is always reset before the caller's buffer goes.
  // An empty view may carry a null pointer, which SQLite would bind as NULL, so it is pointed at "".
  void bindText(int index, std::string_view text) {
    const char* data = text.data() != nullptr ? text.data() : "";
    sqlite3_bind_text64(stmt_, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
  }
  void bindInt(int index, long long value) { sqlite3_bind_int64(stmt_, index, value); }
  void bindDouble(int index, double value) { sqlite3_bind_double(stmt_, index, value); }

  int step() { return sqlite3_step(stmt_); }
  void reset() { sqlite3_reset(stmt_); }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// Resets a statement at the end of a scope, so it holds no read transaction open between calls
// and keeps no pointer into a caller's buffer that is used again.
class ResetOnExit {
 public:
  explicit ResetOnExit(Statement& statement) : statement_(statement) {}
  ~ResetOnExit() { statement_.reset(); }
  ResetOnExit(const ResetOnExit&) = delete;
  ResetOnExit& operator=(const ResetOnExit&) = delete;

 private:
  Statement& statement_;
};

}  // namespace sw::rt::sqlite
