#include "runtime/prefs/sqlite_pref_backend.h"

#include <sqlite3.h>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <system_error>
#include <unordered_set>
#include <utility>
#include <unistd.h>

#include <fmt/format.h>

#include "platform/log.h"
#include "runtime/prefs/pref_file.h"
#include "runtime/prefs/sqlite_memory.h"
#include "runtime/prefs/sqlite_statement.h"
#include "runtime/prefs/wal_checkpointer.h"
#include "runtime/prefs/wal_scan.h"

namespace sw::rt {
namespace fs = std::filesystem;

namespace {

// Marks the file as a preference store of this game ("SWPF") in the database header.
constexpr int kApplicationId = 0x53575046;
constexpr int kFormatVersion = 1;
// The game's rows are a few dozen bytes (the longest, "LevelsStamp", 101 characters) and every
// commit writes each page it touches to the log: small pages make small commits. 1 KiB still
// keeps a row of up to ~230 bytes on its page.
constexpr const char* kPageSize = "PRAGMA page_size = 1024";

// The coin ledger: one row per change of the coin balance. A store made before the ledger
// existed gets the table when it is next opened; a program that predates it reads the file as
// before, the table unseen.
#define SW_CREATE_LEDGER                                                                              \
  "CREATE TABLE IF NOT EXISTS coin_ledger(id INTEGER PRIMARY KEY, game_time REAL NOT NULL, "        \
  "wall_time TEXT NOT NULL, amount INTEGER NOT NULL, balance_after INTEGER NOT NULL, "              \
  "cause TEXT NOT NULL, detail TEXT NOT NULL, offer TEXT NOT NULL);"
constexpr const char* kCreateLedger = SW_CREATE_LEDGER;

// `value` has no declared type, so SQLite keeps whatever class it was given (no affinity).
constexpr const char* kCreateSchema =
    "BEGIN;"
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID;"
    SW_CREATE_LEDGER
    "PRAGMA application_id = 1398231110;"
    "PRAGMA user_version = 1;"
    "COMMIT;";
static_assert(kApplicationId == 1398231110);

constexpr std::string_view kSetSql =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr std::string_view kGetSql = "SELECT type, value FROM prefs WHERE key = ?1";
constexpr std::string_view kRemoveSql = "DELETE FROM prefs WHERE key = ?1";
constexpr std::string_view kClearSql = "DELETE FROM prefs";
constexpr std::string_view kAllSql = "SELECT key, type, value FROM prefs ORDER BY key";
constexpr std::string_view kLedgerAppendSql =
    "INSERT INTO coin_ledger(game_time, wall_time, amount, balance_after, cause, detail, offer) "
    "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)";
constexpr std::string_view kLedgerAfterSql =
    "SELECT id, game_time, wall_time, amount, balance_after, cause, detail, offer FROM coin_ledger "
    "WHERE id > ?1 ORDER BY id";
constexpr std::string_view kLedgerLastSql =
    "SELECT id, game_time, wall_time, amount, balance_after, cause, detail, offer FROM coin_ledger "
    "ORDER BY id DESC LIMIT 1";
constexpr std::string_view kLedgerClearSql = "DELETE FROM coin_ledger";

constexpr std::string_view kIntType = "int";
constexpr std::string_view kFloatType = "float";
constexpr std::string_view kStringType = "string";

std::string_view typeName(PrefType type) {
  switch (type) {
    case PrefType::Int: return kIntType;
    case PrefType::Float: return kFloatType;
    case PrefType::String: return kStringType;
  }
  return kStringType;
}

std::string_view columnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  if (text == nullptr) return {};
  return {text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))};
}

// A row edited by hand or written by something else may not hold what its type says; such a
// row reads as absent.
std::optional<PrefValue> decodeValue(sqlite3_stmt* stmt, int typeColumn, int valueColumn) {
  const int storage = sqlite3_column_type(stmt, valueColumn);
  const std::string_view type = columnText(stmt, typeColumn);
  if (type == kIntType) {
    if (storage != SQLITE_INTEGER) return std::nullopt;
    const sqlite3_int64 v = sqlite3_column_int64(stmt, valueColumn);
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
      return std::nullopt;
    }
    return PrefValue::ofInt(static_cast<std::int32_t>(v));
  }
  if (type == kFloatType) {
    // SQLite stores a NaN as NULL.
    if (storage == SQLITE_NULL) return PrefValue::ofFloat(std::numeric_limits<float>::quiet_NaN());
    if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) return std::nullopt;
    const double v = sqlite3_column_double(stmt, valueColumn);
    if (std::isfinite(v) && std::fabs(v) > static_cast<double>(FLT_MAX)) return std::nullopt;
    return PrefValue::ofFloat(static_cast<float>(v));
  }
  if (type == kStringType) {
    if (storage != SQLITE_TEXT) return std::nullopt;
    return PrefValue::ofString(std::string(columnText(stmt, valueColumn)));
  }
  return std::nullopt;
}

CoinEntry decodeEntry(sqlite3_stmt* stmt) {
  CoinEntry e;
  e.id = sqlite3_column_int64(stmt, 0);
  e.gameSeconds = sqlite3_column_double(stmt, 1);
  e.wallTime = std::string(columnText(stmt, 2));
  e.amount = sqlite3_column_int64(stmt, 3);
  e.balanceAfter = sqlite3_column_int64(stmt, 4);
  e.cause = std::string(columnText(stmt, 5));
  e.detail = std::string(columnText(stmt, 6));
  e.offer = std::string(columnText(stmt, 7));
  return e;
}

bool isDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Every row of the first column of a query, as text. Returns the SQLite result code.
int queryColumn(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) rows.emplace_back(columnText(stmt, 0));
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

long long toNumber(const std::string& text) {
  long long value = -1;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

enum class Contents { Ready, Fresh, Damaged, Unusable };

struct Check {
  Contents contents;
  std::string reason;
  bool noSpace = false;
};

// Whether the file SQLite opened is a preference store of ours, in good order.
Check checkContents(sqlite3* db) {
  auto failure = [db](int rc, const char* what) {
    return Check{isDamage(rc) ? Contents::Damaged : Contents::Unusable,
                 std::string(what) + ": " + sqlite3_errmsg(db)};
  };
  std::vector<std::string> rows;
  if (int rc = queryColumn(db, "PRAGMA quick_check", rows); rc != SQLITE_OK) {
    return failure(rc, "integrity check");
  }
  if (rows.size() != 1 || rows[0] != "ok") {
    return {Contents::Damaged, "integrity check: " + (rows.empty() ? std::string("no answer") : rows[0])};
  }
  std::vector<std::string> header;
  if (int rc = queryColumn(db,
                           "SELECT application_id FROM pragma_application_id "
                           "UNION ALL SELECT user_version FROM pragma_user_version "
                           "UNION ALL SELECT count(*) FROM sqlite_schema",
                           header);
      rc != SQLITE_OK || header.size() != 3) {
    return failure(rc, "reading the header");
  }
  const long long applicationId = toNumber(header[0]);
  const long long version = toNumber(header[1]);
  const long long objects = toNumber(header[2]);
  if (applicationId == 0 && objects == 0) return {Contents::Fresh, {}};
  if (applicationId != kApplicationId) return {Contents::Damaged, "the file holds another program's data"};
  if (version != kFormatVersion) {
    return {Contents::Damaged, "unknown store format version " + std::to_string(version)};
  }
  std::vector<std::string> columns;
  if (int rc = queryColumn(db, "SELECT name FROM pragma_table_info('prefs')", columns); rc != SQLITE_OK) {
    return failure(rc, "reading the schema");
  }
  if (columns != std::vector<std::string>{"key", "type", "value"}) {
    return {Contents::Damaged, "the prefs table has another layout"};
  }
  return {Contents::Ready, {}};
}

std::string singleText(sqlite3* db, const char* sql) {
  std::vector<std::string> rows;
  queryColumn(db, sql, rows);
  return rows.empty() ? std::string() : rows[0];
}

}  // namespace

// A write as the game made it, kept while a batch is open so that a batch that fails can still
// be read back in memory.
struct Write {
  enum Kind { Set, Remove, Clear, Ledger, ClearLedger } kind;
  std::string key;
  PrefValue value;
  CoinEntry entry;  // of a Ledger write
};

using ValueMap = std::map<std::string, PrefValue, std::less<>>;

struct SqlitePrefBackend::Store {
  std::string path;
  SqlitePrefOptions options;
  sqlite3* db = nullptr;
  bool persistent = false;
  std::string openFailure;
  bool heldByAnotherProcess = false;
  int logPageLimit = 0;  // log pages at which the writer must copy the log back itself
  int logPageSoftLimit = 0;  // from here it tries to, while the background thread is not at it
  std::size_t writerCheckpoints = 0;
  std::string movedAside;
  std::string movedAsideReason;
  std::string damagedLogCopy;
  std::string damagedLogReason;
  bool openFailedForSpace = false;
  std::string writeFailure;
  // Once a write failed, every value of the run lives here and the file is left alone.
  std::optional<ValueMap> detached;
  std::vector<CoinEntry> detachedLedger;
  int batchDepth = 0;
  bool inTransaction = false;
  bool syncBatch = false;  // some level of the open batch asked for a synced commit
  std::size_t syncedCommits = 0;
  std::vector<Write> batchWrites;
  sqlite::Statement getStmt;
  sqlite::Statement setStmt;
  sqlite::Statement removeStmt;
  sqlite::Statement clearStmt;
  sqlite::Statement allStmt;
  sqlite::Statement ledgerAppendStmt;
  sqlite::Statement ledgerAfterStmt;
  sqlite::Statement ledgerLastStmt;
  sqlite::Statement ledgerClearStmt;
  std::unique_ptr<WalCheckpointer> checkpointer;
  std::unordered_set<std::string> warnedKeys;

  Store(std::string p, SqlitePrefOptions o) : path(std::move(p)), options(o) { open(); }

  const char* vfs() const {
    if (!options.vfs.empty()) return options.vfs.c_str();
    return options.shareWithOtherProcesses ? nullptr : "unix-excl";
  }

  ~Store() {
    // The checkpointer's last checkpoint runs while the game connection is still open, so the
    // close below finds the log already copied and only removes it.
    checkpointer.reset();
    getStmt = {};
    setStmt = {};
    removeStmt = {};
    clearStmt = {};
    allStmt = {};
    ledgerAppendStmt = {};
    ledgerAfterStmt = {};
    ledgerLastStmt = {};
    ledgerClearStmt = {};
    sqlite3_close(db);
  }

  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  void open() {
    const fs::path file(path);
    if (file.has_parent_path()) {
      std::error_code ignored;  // a folder that cannot be made shows up as a file that cannot be opened
      fs::create_directories(file.parent_path(), ignored);
    }
    const fs::path log = path + "-wal";
    if (inspectPrefFile(log) == PrefFileKind::NotAFile) return fallBackToMemory(describeNotAFile(log));
    switch (inspectPrefFile(file)) {
      case PrefFileKind::NotAFile:
        return fallBackToMemory(describeNotAFile(file));
      case PrefFileKind::NotDatabase:
        if (!moveAside("not a database")) return;
        break;
      case PrefFileKind::Empty:
        // SQLite would open it as a new store and delete the log beside it, with what it held.
        if (logHoldsChanges(log) && !moveAside("the file is empty but its log holds saved changes")) return;
        break;
      case PrefFileKind::Missing:
      case PrefFileKind::Unreadable:
      case PrefFileKind::Sqlite:
        break;
    }
    if (std::string problem = folderProblem(file); !problem.empty()) return fallBackToMemory(problem);
    if (!keepDamagedLog(log)) return;
    Check check = openFile();
    if (check.contents == Contents::Damaged) {
      closeDb();
      if (!moveAside(check.reason)) return;
      check = openFile();
    }
    if (check.contents != Contents::Ready) {
      closeDb();
      openFailedForSpace = check.noSpace;
      return fallBackToMemory(check.reason);
    }
    persistent = true;
    if (int rc = sqlite3_exec(db, kCreateLedger, nullptr, nullptr, nullptr); rc != SQLITE_OK)
      log::error("prefs: cannot add the coin ledger to {}: {}", path, sqlite3_errmsg(db));
    if (!prepareStatements()) return;
    if (singleText(db, "PRAGMA journal_mode") == "wal") {
      checkpointer = std::make_unique<WalCheckpointer>(path, vfs(), options.checkpointInterval);
      boundLog();
      sqlite3_wal_hook(db, &Store::onCommit, this);
    }
  }

  Check openFile() {
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             vfs());
    if (rc != SQLITE_OK) return {Contents::Unusable, db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
    sqlite3_extended_result_codes(db, 1);
    // Until the file is known to be ours, closing must not copy a log into it: a damaged file
    // is moved aside exactly as it was found.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Another process (a tool) may hold the file for a moment.
    sqlite3_busy_timeout(db, 1000);
    Check check = checkContents(db);
    if (check.contents == Contents::Unusable && (sqlite3_errcode(db) & 0xff) == SQLITE_BUSY) {
      heldByAnotherProcess = true;
      return {Contents::Unusable, "another program holds the file (is another stuntway using this profile?)"};
    }
    if (check.contents == Contents::Damaged || check.contents == Contents::Unusable) return check;
    // The file and its folder can be written (see folderProblem), and the header has been read:
    // SQLite refusing to write now means the header names a format it cannot write, which no
    // store of ours ever has.
    if (sqlite3_db_readonly(db, "main") == 1 && !options.readOnly)
      return {Contents::Damaged, "its header does not let SQLite write to it"};

    if (check.contents == Contents::Fresh) sqlite3_exec(db, kPageSize, nullptr, nullptr, nullptr);
    const std::string mode = singleText(db, "PRAGMA journal_mode = WAL");
    if (mode != "wal") {
      log::warning("prefs: {} cannot use a write-ahead log (journal mode '{}'); writes are slower", path, mode);
    }
    sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    // Checkpoints belong to the background thread.
    sqlite3_wal_autocheckpoint(db, 0);
    if (check.contents == Contents::Fresh) {
      if (int rcCreate = sqlite3_exec(db, kCreateSchema, nullptr, nullptr, nullptr); rcCreate != SQLITE_OK) {
        Check failed{isDamage(rcCreate) ? Contents::Damaged : Contents::Unusable,
                     std::string("creating the store: ") + sqlite3_errmsg(db)};
        // A disk that takes no write (full, or failing) leaves nothing saved at all.
        failed.noSpace = (rcCreate & 0xff) == SQLITE_FULL || (rcCreate & 0xff) == SQLITE_IOERR;
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return failed;
      }
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return {Contents::Ready, {}};
  }

  void closeDb() {
    sqlite3_close(db);
    db = nullptr;
  }

  // False when the file could not be moved; the store then lives in memory, and the file stays.
  bool moveAside(const std::string& reason) {
    if (options.readOnly) {
      fallBackToMemory("the store is damaged (" + reason +
                       "); it is left as it is: a command that saves progress keeps it aside and starts afresh");
      return false;
    }
    std::string error;
    fs::path target = movePrefFileAside(path, error);
    if (!target.empty()) movedAside = target.string();
    if (!error.empty()) {
      log::error("prefs: {} is damaged ({}) and could not be moved aside: {}", path, reason, error);
      fallBackToMemory("a damaged file is in the way");
      return false;
    }
    movedAsideReason = reason;
    log::warning("prefs: {} was damaged ({}); kept it as {} and started a fresh store", path, reason,
                 movedAside);
    return true;
  }

  // A log with at least one frame after its header.
  static bool logHoldsChanges(const fs::path& log) {
    std::error_code ec;
    return fs::is_regular_file(log, ec) && fs::file_size(log, ec) > 32 && !ec;
  }

  // A log that lost saved changes (see wal_scan.h) is copied aside before SQLite replays what is
  // left of it and, at its next checkpoint, overwrites the rest. False when the store cannot go on
  // (a read-only open, or no copy could be made).
  bool keepDamagedLog(const fs::path& log) {
    const WalScan scan = scanWal(log);
    if (!scan.damaged) return true;
    if (options.readOnly) {
      fallBackToMemory("the store's log is damaged (" + scan.reason +
                       "); it is left as it is: a command that saves progress keeps a copy and goes on");
      return false;
    }
    std::string error;
    const fs::path copy = copyPrefLogAside(log, error);
    if (copy.empty()) {
      fallBackToMemory("the store's log is damaged (" + scan.reason + ") and no copy of it could be kept: " + error);
      return false;
    }
    damagedLogCopy = copy.string();
    damagedLogReason = scan.reason;
    log::warning("prefs: the log of {} was damaged ({}); kept a copy as {} and opened the store with the changes "
                 "before the damage",
                 path, scan.reason, damagedLogCopy);
    return true;
  }

  // What a path that is no regular file is, in words.
  static std::string describeNotAFile(const fs::path& file) {
    std::error_code ec;
    switch (fs::status(file, ec).type()) {
      case fs::file_type::directory: return file.string() + " is a folder, not a file";
      case fs::file_type::fifo: return file.string() + " is a named pipe (FIFO), not a file";
      case fs::file_type::socket: return file.string() + " is a socket, not a file";
      case fs::file_type::block:
      case fs::file_type::character: return file.string() + " is a device, not a file";
      default: break;
    }
    if (ec) return "cannot look at " + file.string() + ": " + ec.message();
    return file.string() + " is not a regular file";
  }

  // The store writes its log and a new file beside the file: a folder it cannot write to makes
  // every open fail, and says so better than SQLite's "unable to open database file".
  static std::string folderProblem(const fs::path& file) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return "the folder " + folder.string() + " does not exist and cannot be made";
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return "the folder " + folder.string() + " is read-only";
    if (fs::exists(file, ec) && ::access(file.c_str(), R_OK | W_OK) != 0) {
      return ::access(file.c_str(), R_OK) == 0 ? "the file is read-only" : "the file cannot be read (permissions)";
    }
    const std::string log = file.string() + "-wal";
    if (fs::exists(log, ec) && ::access(log.c_str(), R_OK | W_OK) != 0) {
      return "its log " + log + (::access(log.c_str(), R_OK) == 0 ? " is read-only" : " cannot be read (permissions)");
    }
    return {};
  }

  void fallBackToMemory(const std::string& reason) {
    log::error("prefs: cannot open {} ({}); preferences of this run are kept in memory only", path, reason);
    openFailure = reason;
    persistent = false;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, kCreateSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
      log::error("prefs: no in-memory store either: {}", sqlite3_errmsg(db));
      closeDb();
      return;
    }
    prepareStatements();
  }

  bool prepareStatements() {
    getStmt = sqlite::Statement(db, kGetSql);
    setStmt = sqlite::Statement(db, kSetSql);
    removeStmt = sqlite::Statement(db, kRemoveSql);
    clearStmt = sqlite::Statement(db, kClearSql);
    allStmt = sqlite::Statement(db, kAllSql);
    ledgerAppendStmt = sqlite::Statement(db, kLedgerAppendSql);
    ledgerAfterStmt = sqlite::Statement(db, kLedgerAfterSql);
    ledgerLastStmt = sqlite::Statement(db, kLedgerLastSql);
    ledgerClearStmt = sqlite::Statement(db, kLedgerClearSql);
    const bool ok = getStmt.valid() && setStmt.valid() && removeStmt.valid() && clearStmt.valid() && allStmt.valid() &&
                    ledgerAppendStmt.valid() && ledgerAfterStmt.valid() && ledgerLastStmt.valid() &&
                    ledgerClearStmt.valid();
    if (!ok) log::error("prefs: cannot prepare the statements of {}: {}", path, sqlite3_errmsg(db));
    return ok;
  }

  // A log frame is a page and a 24-byte header, after a 32-byte file header; one commit adds at
  // most a few frames to this store's one small table, kept as a margin.
  void boundLog() {
    constexpr long long kFileHeader = 32, kFrameHeader = 24, kMarginFrames = 32;
    long long pageSize = 1024;
    try {
      pageSize = std::max(512LL, std::stoll(singleText(db, "PRAGMA page_size")));
    } catch (const std::exception&) {
      log::warning("prefs: {} does not tell its page size; taking 1 KiB", path);
    }
    const long long frames = (static_cast<long long>(options.maxLogBytes) - kFileHeader) / (pageSize + kFrameHeader);
    logPageLimit = static_cast<int>(std::clamp(frames - kMarginFrames, 1LL, static_cast<long long>(INT32_MAX)));
    logPageSoftLimit = std::max(1, logPageLimit / 2);
    const std::string limit = "PRAGMA journal_size_limit = " + std::to_string(options.maxLogBytes);
    sqlite3_exec(db, limit.c_str(), nullptr, nullptr, nullptr);
  }

  static int onCommit(void* self, sqlite3* db, const char* schema, int logPages) {
    auto* store = static_cast<Store*>(self);
    store->checkpointer->noteCommit();
    if (logPages >= store->options.checkpointAfterPages) store->checkpointer->request();
    if (logPages >= store->logPageSoftLimit) {
      // No other writer exists, so this copies the whole log. BUSY means the background thread
      // is checkpointing at this moment: the next commit tries again, and at the bound this one
      // waits for that pass to end.
      int rc = sqlite3_wal_checkpoint_v2(db, schema, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
      if (rc == SQLITE_BUSY && logPages >= store->logPageLimit) {
        store->checkpointer->waitForRunningPass(std::chrono::seconds(1));
        rc = sqlite3_wal_checkpoint_v2(db, schema, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
      }
      if (rc == SQLITE_OK) ++store->writerCheckpoints;
      if (rc != SQLITE_OK && rc != SQLITE_BUSY)
        log::warning("prefs: copying the log of {} back failed: {}", store->path, sqlite3_errmsg(db));
    }
    return SQLITE_OK;
  }

  void warnBadRow(std::string_view key, std::string_view what) {
    if (!warnedKeys.emplace(key).second) return;
    log::warning("prefs: the value under '{}' in {} does not match its stored type ({}); it reads as absent", key,
                 path, what);
  }

  // Runs a write statement that is already bound; on failure the store detaches with `write`
  // applied in memory.
  // What a write does, for its failure message (made only when it fails).
  static std::string describe(const Write& w) {
    switch (w.kind) {
      case Write::Set: return fmt::format("writing '{}'", w.key);
      case Write::Remove: return fmt::format("deleting '{}'", w.key);
      case Write::Ledger: return fmt::format("recording a coin change of {:+} ({})", w.entry.amount, w.entry.cause);
      case Write::ClearLedger: return "emptying the coin ledger";
      case Write::Clear: break;
    }
    return "deleting every key";
  }

  bool runWrite(sqlite::Statement& stmt, Write write) {
    int rc = SQLITE_OK;
    {
      sqlite::ResetOnExit reset(stmt);
      rc = stmt.step();
    }
    if (rc != SQLITE_DONE) {
      detach(fmt::format("{} failed: {}", describe(write), sqlite3_errstr(rc)));
      applyDetached(write);
      return false;
    }
    if (batchDepth > 0) batchWrites.push_back(std::move(write));
    return true;
  }

  static void apply(ValueMap& values, std::vector<CoinEntry>& ledger, const Write& write) {
    switch (write.kind) {
      case Write::Set: values.insert_or_assign(write.key, write.value); break;
      case Write::Remove: values.erase(write.key); break;
      case Write::Clear: values.clear(); break;
      case Write::ClearLedger: ledger.clear(); break;
      case Write::Ledger: {
        CoinEntry e = write.entry;
        e.id = ledger.empty() ? 1 : ledger.back().id + 1;
        ledger.push_back(std::move(e));
        break;
      }
    }
  }

  void applyDetached(const Write& write) { apply(*detached, detachedLedger, write); }

  // Stops writing to the file after a write that did not commit. What the file held at its last
  // whole commit, plus the writes of the batch that failed, becomes the run's values in memory.
  void detach(std::string reason) {
    if (detached) return;
    if (inTransaction && sqlite3_get_autocommit(db) == 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    inTransaction = false;
    writeFailure = std::move(reason);
    log::error("prefs: progress could not be saved to {} ({}); the game goes on in memory and writes nothing more "
               "to the file, which keeps its last saved state",
               path, writeFailure);
    ValueMap values;
    for (auto& [key, value] : readAll()) values.insert_or_assign(std::move(key), std::move(value));
    std::vector<CoinEntry> ledger = readLedger(0);
    for (const Write& write : batchWrites) apply(values, ledger, write);
    batchWrites.clear();
    detached = std::move(values);
    detachedLedger = std::move(ledger);
  }

  std::vector<std::pair<std::string, PrefValue>> readAll() {
    std::vector<std::pair<std::string, PrefValue>> values;
    sqlite::Statement& stmt = allStmt;
    if (!stmt.valid()) return values;
    sqlite::ResetOnExit reset(stmt);
    int rc = SQLITE_ROW;
    while ((rc = stmt.step()) == SQLITE_ROW) {
      std::string key(columnText(stmt.handle(), 0));
      if (std::optional<PrefValue> value = decodeValue(stmt.handle(), 1, 2)) {
        values.emplace_back(std::move(key), std::move(*value));
      } else {
        warnBadRow(key, columnText(stmt.handle(), 1));
      }
    }
    if (rc != SQLITE_DONE) log::error("prefs: listing {} failed: {}", path, sqlite3_errmsg(db));
    return values;
  }

  std::vector<CoinEntry> readLedger(std::int64_t afterId) {
    std::vector<CoinEntry> entries;
    sqlite::Statement& stmt = ledgerAfterStmt;
    if (!stmt.valid()) return entries;
    sqlite::ResetOnExit reset(stmt);
    stmt.bindInt(1, afterId);
    int rc = SQLITE_ROW;
    while ((rc = stmt.step()) == SQLITE_ROW) entries.push_back(decodeEntry(stmt.handle()));
    if (rc != SQLITE_DONE) log::error("prefs: reading the coin ledger of {} failed: {}", path, sqlite3_errmsg(db));
    return entries;
  }

  std::optional<CoinEntry> lastEntry() {
    if (detached) {
      if (detachedLedger.empty()) return std::nullopt;
      return detachedLedger.back();
    }
    sqlite::Statement& stmt = ledgerLastStmt;
    if (!stmt.valid()) return std::nullopt;
    sqlite::ResetOnExit reset(stmt);
    const int rc = stmt.step();
    if (rc == SQLITE_ROW) return decodeEntry(stmt.handle());
    if (rc != SQLITE_DONE) log::error("prefs: reading the coin ledger of {} failed: {}", path, sqlite3_errmsg(db));
    return std::nullopt;
  }

  // Writes outside a batch commit one by one; inside one, they wait for its commit.
  bool write(Write w, sqlite::Statement& stmt) {
    if (batchDepth == 0) noteCheckpointFailure();
    if (detached) {
      applyDetached(w);
      return false;
    }
    if (!stmt.valid()) {
      log::error("prefs: no store; {} of '{}' is lost", describe(w), w.key);
      return false;
    }
    return runWrite(stmt, std::move(w));
  }

  void beginBatch(PrefDurability durability) {
    if (durability == PrefDurability::Synced) syncBatch = true;
    if (batchDepth++ > 0 || detached || db == nullptr) return;
    noteCheckpointFailure();
    if (detached) return;
    // IMMEDIATE takes the write lock now, so no write of the batch meets a busy file halfway.
    const int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return detach(fmt::format("starting a batch of writes failed: {}", sqlite3_errstr(rc)));
    inTransaction = true;
  }

  bool commitBatch() {
    if (batchDepth == 0) {
      log::error("prefs: a batch of writes to {} ends that never began", path);
      return !detached;
    }
    if (--batchDepth > 0) return !detached;
    const bool synced = std::exchange(syncBatch, false);
    if (detached) return false;
    if (!inTransaction) return true;
    const int rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      detach(fmt::format("saving a batch of {} writes failed: {}", batchWrites.size(), sqlite3_errstr(rc)));
      return false;
    }
    inTransaction = false;
    if (synced) {
      if (const int rcSync = syncLog(); rcSync != SQLITE_OK) {
        // After a failed sync the kernel may drop the pages it could not write: the commit may
        // never reach the disk, so it counts as not saved.
        detach(fmt::format("syncing a batch of {} writes to the disk failed: {}", batchWrites.size(),
                           sqlite3_errstr(rcSync)));
        return false;
      }
    }
    batchWrites.clear();
    return true;
  }

  // Puts what the log holds on the disk (its first sync also syncs the folder that holds it).
  // Without a log (another journal mode), SQLite's NORMAL already syncs each commit.
  int syncLog() {
    sqlite3_file* log = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK || log == nullptr ||
        log->pMethods == nullptr || !checkpointer)
      return SQLITE_OK;
    const int rc = log->pMethods->xSync(log, SQLITE_SYNC_NORMAL);
    if (rc == SQLITE_OK) ++syncedCommits;
    return rc;
  }

  // A background checkpoint that failed may have lost writes the log held: from the next call
  // on, the store works as after any failed write.
  void noteCheckpointFailure() {
    if (detached || !checkpointer) return;
    if (std::string failure = checkpointer->failure(); !failure.empty())
      detach("a background checkpoint failed: " + failure);
  }
};

SqlitePrefBackend::SqlitePrefBackend(std::string path, SqlitePrefOptions options)
    : store_((installSqliteMemory(), std::make_unique<Store>(std::move(path), options))) {}

SqlitePrefBackend::~SqlitePrefBackend() = default;

const std::string& SqlitePrefBackend::path() const { return store_->path; }
bool SqlitePrefBackend::persistent() const { return store_->persistent; }
const std::string& SqlitePrefBackend::openFailure() const { return store_->openFailure; }
bool SqlitePrefBackend::heldByAnotherProcess() const { return store_->heldByAnotherProcess; }
const std::string& SqlitePrefBackend::movedAsidePath() const { return store_->movedAside; }
const std::string& SqlitePrefBackend::movedAsideReason() const { return store_->movedAsideReason; }
const std::string& SqlitePrefBackend::damagedLogCopy() const { return store_->damagedLogCopy; }
const std::string& SqlitePrefBackend::damagedLogReason() const { return store_->damagedLogReason; }
bool SqlitePrefBackend::openFailedForSpace() const { return store_->openFailedForSpace; }
const std::string& SqlitePrefBackend::writeFailure() const {
  if (store_->batchDepth == 0) store_->noteCheckpointFailure();
  return store_->writeFailure;
}

std::optional<PrefValue> SqlitePrefBackend::get(std::string_view key) {
  if (store_->detached) {
    auto it = store_->detached->find(key);
    if (it == store_->detached->end()) return std::nullopt;
    return it->second;
  }
  sqlite::Statement& stmt = store_->getStmt;
  if (!stmt.valid()) return std::nullopt;
  sqlite::ResetOnExit reset(stmt);
  stmt.bindText(1, key);
  const int rc = stmt.step();
  if (rc == SQLITE_DONE) return std::nullopt;
  if (rc != SQLITE_ROW) {
    log::error("prefs: reading '{}' from {} failed: {}", key, store_->path, sqlite3_errmsg(store_->db));
    return std::nullopt;
  }
  std::optional<PrefValue> value = decodeValue(stmt.handle(), 0, 1);
  if (!value) store_->warnBadRow(key, columnText(stmt.handle(), 0));
  return value;
}

bool SqlitePrefBackend::set(std::string_view key, const PrefValue& value) {
  sqlite::Statement& stmt = store_->setStmt;
  if (stmt.valid() && !store_->detached) {
    stmt.bindText(1, key);
    stmt.bindText(2, typeName(value.type));
    switch (value.type) {
      case PrefType::Int: stmt.bindInt(3, value.i); break;
      case PrefType::Float: stmt.bindDouble(3, static_cast<double>(value.f)); break;
      case PrefType::String: stmt.bindText(3, value.s); break;
    }
  }
  return store_->write({Write::Set, std::string(key), value, {}}, stmt);
}

bool SqlitePrefBackend::remove(std::string_view key) {
  sqlite::Statement& stmt = store_->removeStmt;
  if (stmt.valid() && !store_->detached) stmt.bindText(1, key);
  return store_->write({Write::Remove, std::string(key), {}, {}}, stmt);
}

bool SqlitePrefBackend::clear() {
  // The values and the ledger go together: a fresh install has no coin history either.
  Store& s = *store_;
  s.beginBatch(PrefDurability::Committed);
  const bool values = s.write({Write::Clear, {}, {}, {}}, s.clearStmt);
  const bool ledger = s.write({Write::ClearLedger, {}, {}, {}}, s.ledgerClearStmt);
  const bool committed = s.commitBatch();
  return values && ledger && committed;
}

bool SqlitePrefBackend::appendCoinEntry(const CoinEntry& entry) {
  Store& s = *store_;
  sqlite::Statement& stmt = s.ledgerAppendStmt;
  if (stmt.valid() && !s.detached) {
    stmt.bindDouble(1, entry.gameSeconds);
    stmt.bindText(2, entry.wallTime);
    stmt.bindInt(3, entry.amount);
    stmt.bindInt(4, entry.balanceAfter);
    stmt.bindText(5, entry.cause);
    stmt.bindText(6, entry.detail);
    stmt.bindText(7, entry.offer);
  }
  return s.write({Write::Ledger, {}, {}, entry}, stmt);
}

std::vector<CoinEntry> SqlitePrefBackend::coinEntries(std::int64_t afterId) {
  Store& s = *store_;
  if (!s.detached) return s.readLedger(afterId);
  std::vector<CoinEntry> out;
  for (const CoinEntry& e : s.detachedLedger)
    if (e.id > afterId) out.push_back(e);
  return out;
}

std::optional<CoinEntry> SqlitePrefBackend::lastCoinEntry() { return store_->lastEntry(); }

std::vector<std::pair<std::string, PrefValue>> SqlitePrefBackend::all() {
  if (store_->detached) return {store_->detached->begin(), store_->detached->end()};
  return store_->readAll();
}

void SqlitePrefBackend::beginBatch(PrefDurability durability) { store_->beginBatch(durability); }

bool SqlitePrefBackend::commitBatch() { return store_->commitBatch(); }

bool SqlitePrefBackend::checkpointNow(std::chrono::milliseconds timeout) {
  return store_->checkpointer != nullptr && store_->checkpointer->checkpointNow(timeout);
}

std::size_t SqlitePrefBackend::syncedCommits() const { return store_->syncedCommits; }

std::size_t SqlitePrefBackend::writerCheckpoints() const { return store_->writerCheckpoints; }

std::size_t SqlitePrefBackend::completedCheckpoints() const {
  return store_->checkpointer != nullptr ? store_->checkpointer->completedCheckpoints() : 0;
}

bool SqlitePrefBackend::waitForCheckpoints(std::size_t count, std::chrono::milliseconds timeout) const {
  return store_->checkpointer != nullptr && store_->checkpointer->waitForCheckpoints(count, timeout);
}

}  // namespace sw::rt
