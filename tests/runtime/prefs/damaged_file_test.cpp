// Opening a store whose file is damaged, foreign or cannot be opened at all.
#include <ostream>
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>

#include "pref_test_files.h"
#include "runtime/prefs/sqlite_pref_backend.h"

namespace sw {
namespace {

namespace fs = std::filesystem;
using rt::SqlitePrefBackend;
using test::LogWatch;
using test::RawDb;
using test::readBytes;
using test::TempFolder;
using test::writeBytes;

// A closed store of a few pages, checkpointed into its main file.
void writeHealthyStore(const fs::path& file) {
  SqlitePrefBackend store(file.string());
  // About 60,000 bytes of values, enough to fill several pages, so that cutting or overwriting the
  // file hits real content.
  for (int i = 0; i < 300; ++i) {
    store.set("key" + std::to_string(i), PrefValue::ofString(std::string(200, static_cast<char>('a' + i % 26))));
  }
}

void truncateTo(const fs::path& file, std::uintmax_t size) { fs::resize_file(file, size); }

// One way to damage a file. make writes it at the given path and must leave it non-empty. name
// becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
struct DamagedFile {
  const char* name;
  std::function<void(const fs::path&)> make;
};
// Found by GoogleTest through the argument's type, so a failure prints the case's name instead of
// the raw bytes of the struct.
void PrintTo(const DamagedFile& c, std::ostream* os) { *os << c.name; }


class DamagedFiles : public ::testing::TestWithParam<DamagedFile> {
 protected:
  TempFolder folder_;
  // Declared after folder_, because its initial value uses the folder's path and members are
  // initialized in the order of declaration.
  fs::path file_ = folder_.path() / "prefs.db";
};

// Runs once for each damaged file: the first opening must set it aside unchanged and start empty,
// and the second must find the fresh store.
TEST_P(DamagedFiles, AreKeptAsTheyWereAndAFreshStoreStarts) {
  GetParam().make(file_);
  const std::string original = readBytes(file_);
  ASSERT_FALSE(original.empty());
  // Started after the damage is done, since some cases open a store of their own while making the
  // file.
  LogWatch log;

  std::string keptAt;
  {
    SqlitePrefBackend store(file_.string());
    // The store that replaces the damaged file is a real one on disk, not the in-memory fallback.
    EXPECT_TRUE(store.persistent());
    keptAt = store.movedAsidePath();
    ASSERT_FALSE(keptAt.empty());
    // The new name is the old one plus ".damaged-", eight digits, a dash and six digits.
    EXPECT_TRUE(std::regex_match(fs::path(keptAt).filename().string(),
                                 std::regex(R"(prefs\.db\.damaged-\d{8}-\d{6})")))
        << keptAt;
    EXPECT_EQ(readBytes(keptAt), original);
    // A single warning that names the kept file, so that it can be found again.
    EXPECT_EQ(log.count(LogLevel::Warning, keptAt), 1u);

    // Nothing is carried over, even where the rows are still readable, as in the case that only
    // raises the version number.
    EXPECT_TRUE(store.all().empty());
    store.set("TotalCoins", PrefValue::ofInt(800));
    EXPECT_EQ(store.get("TotalCoins"), PrefValue::ofInt(800));
  }
  // Read again once the fresh store is closed: neither its writes nor its closing may touch the
  // kept file.
  EXPECT_EQ(readBytes(keptAt), original);

  SqlitePrefBackend reopened(file_.string());
  EXPECT_TRUE(reopened.movedAsidePath().empty());
  EXPECT_EQ(reopened.get("TotalCoins"), PrefValue::ofInt(800));
  // Still one kept file: the second opening found a healthy store and moved nothing.
  EXPECT_EQ(test::filesStartingWith(folder_.path(), "prefs.db.damaged-").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Prefs, DamagedFiles,
    ::testing::Values(
        DamagedFile{"GarbageBytes",
                    [](const fs::path& f) {
                      std::string bytes(8192, '\0');
                      // A fixed formula, so that each run gets the same bytes: i = 0 gives 0, and
                      // i = 1 gives 7919 >> 3 = 989, of which the low byte, 221, is kept.
                      for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7919u) >> 3);
                      writeBytes(f, bytes);
                    }},
        DamagedFile{"TextFile", [](const fs::path& f) { writeBytes(f, "TotalCoins=500\nSelectedLevel=3\n"); }},
        DamagedFile{"HeaderOnly", [](const fs::path& f) { writeBytes(f, std::string("SQLite format 3\0", 16)); }},
        DamagedFile{"TruncatedToHalf",
                    [](const fs::path& f) {
                      writeHealthyStore(f);
                      // The header at the start survives, but it describes more pages than the
                      // file still has.
                      truncateTo(f, fs::file_size(f) / 2);
                    }},
        DamagedFile{"TruncatedInsideTheFirstPage",
                    [](const fs::path& f) {
                      writeHealthyStore(f);
                      // Past SQLite's 100-byte header but short of a full page.
                      truncateTo(f, 300);
                    }},
        DamagedFile{"OverwrittenTreePage",
                    [](const fs::path& f) {
                      writeHealthyStore(f);
                      std::string bytes = readBytes(f);
                      const std::size_t page = 4096;
                      // The overwritten bytes must lie inside the file. A failed assertion only
                      // leaves this lambda; the test that called it goes on.
                      ASSERT_GT(bytes.size(), 3 * page);
                      // Hits the start of the third page, where a tree page keeps its type and
                      // layout. The first page and the file's length stay as they were, so looking
                      // at the header alone would not show the damage.
                      bytes.replace(2 * page, 16, std::string(16, '\xFF'));
                      writeBytes(f, bytes);
                    }},
        DamagedFile{"ForeignSchema",
                    [](const fs::path& f) {
                      RawDb db(f);
                      // A sound database that belongs to something else. It must be set aside too,
                      // and not have preferences added to it.
                      db.exec("CREATE TABLE scores(id INTEGER PRIMARY KEY, name TEXT, points INTEGER);"
                              "INSERT INTO scores(name, points) VALUES('someone', 1200);");
                    }},
        DamagedFile{"OurIdButAnotherLayout",
                    [](const fs::path& f) {
                      RawDb db(f);
                      // The id and version are filled in, but the table's columns are k and v
                      // where a store has key and value. Those two numbers alone must not be
                      // enough to accept a file.
                      db.exec("CREATE TABLE prefs(k TEXT, v TEXT); PRAGMA application_id = 1398231110;"
                              "PRAGMA user_version = 1;");
                    }},
        DamagedFile{"NewerFormatVersion",
                    [](const fs::path& f) {
                      writeHealthyStore(f);
                      RawDb db(f);
                      // All rows are intact and only the version differs. A file in a format this
                      // code does not know is kept aside, neither read nor overwritten.
                      db.exec("PRAGMA user_version = 2");
                    }}),
    [](const ::testing::TestParamInfo<DamagedFile>& info) { return std::string(info.param.name); });

TEST(DamagedFileWithLog, TheLogIsKeptBesideTheFileAndNotReplayedIntoTheFreshStore) {
  TempFolder folder;
  const fs::path file = folder.path() / "prefs.db";
  // A store killed before its log was checkpointed: copy the live files, then damage the copy.
  const fs::path live = folder.path() / "live.db";
  // With checkpoints held off, the write stays in the log. This store remains open to the end of
  // the test, because closing it would copy the log back and remove it.
  SqlitePrefBackend liveStore(live.string(), {.checkpointAfterPages = 1 << 30, .checkpointInterval = {}});
  liveStore.set("TotalCoins", PrefValue::ofInt(4242));
  fs::copy_file(live, file);
  fs::copy_file(live.string() + "-wal", file.string() + "-wal");
  std::string bytes = readBytes(file);
  // Exactly 16 characters, so the text that marks a SQLite file is replaced without moving
  // anything after it.
  bytes.replace(0, 16, "not a database!!");
  writeBytes(file, bytes);
  const std::string originalLog = readBytes(file.string() + "-wal");
  ASSERT_FALSE(originalLog.empty());

  SqlitePrefBackend store(file.string());
  ASSERT_FALSE(store.movedAsidePath().empty());
  // The log goes with its database under the matching name, since it may hold writes that the main
  // file lacks.
  EXPECT_EQ(readBytes(store.movedAsidePath() + "-wal"), originalLog);
  // 4242 was only in the log. Finding it here would mean that the old log had been applied to the
  // new file.
  EXPECT_FALSE(store.get("TotalCoins").has_value());
}

TEST(DamagedFileTwice, ASecondDamagedFileNeverReplacesTheFirst) {
  TempFolder folder;
  const fs::path file = folder.path() / "prefs.db";
  writeBytes(file, "first damaged file");
  { SqlitePrefBackend store(file.string()); }
  // The first store is closed by now, so this overwrites the fresh file that it left at the path.
  writeBytes(file, "second damaged file");
  SqlitePrefBackend store(file.string());
  auto kept = test::filesStartingWith(folder.path(), "prefs.db.damaged-");
  // The two openings can fall within the same second, so the time in the name may not be enough to
  // tell the kept files apart. Both must survive.
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(readBytes(kept[0]), "first damaged file");
  EXPECT_EQ(readBytes(kept[1]), "second damaged file");
}

TEST(EmptyFile, IsUsedAsAFreshStore) {
  TempFolder folder;
  const fs::path file = folder.path() / "prefs.db";
  // SQLite takes a file of no bytes as an empty database, so this is not damage and nothing is
  // moved aside.
  writeBytes(file, "");
  SqlitePrefBackend store(file.string());
  EXPECT_TRUE(store.persistent());
  EXPECT_TRUE(store.movedAsidePath().empty());
  store.set("a", PrefValue::ofInt(1));
  EXPECT_EQ(store.get("a"), PrefValue::ofInt(1));
}

TEST(MissingFolder, IsCreated) {
  TempFolder folder;
  // Two folder levels are missing, one with a space in its name, and both have to be made.
  const fs::path file = folder.path() / "profiles" / "player one" / "prefs.db";
  {
    SqlitePrefBackend store(file.string());
    EXPECT_TRUE(store.persistent());
    store.set("a", PrefValue::ofInt(1));
  }
  EXPECT_TRUE(fs::is_regular_file(file));
  SqlitePrefBackend reopened(file.string());
  EXPECT_EQ(reopened.get("a"), PrefValue::ofInt(1));
}

// A path at which no file can be opened. make puts the obstacle in place and returns the path to
// try.
struct Unopenable {
  const char* name;
  std::function<fs::path(const fs::path& folder)> make;  // returns the store path
};
void PrintTo(const Unopenable& c, std::ostream* os) { *os << c.name; }


class UnopenablePaths : public ::testing::TestWithParam<Unopenable> {};

// The game still runs, on values kept in memory; nothing at the path is touched.
TEST_P(UnopenablePaths, GiveAnInMemoryStoreAndAnError) {
  TempFolder folder;
  const fs::path path = GetParam().make(folder.path());
  LogWatch log;
  SqlitePrefBackend store(path.string());
  EXPECT_FALSE(store.persistent());
  EXPECT_TRUE(store.movedAsidePath().empty());
  // Reported once, as an error: the values will be lost when the store goes away.
  EXPECT_EQ(log.count(LogLevel::Error, "in memory only"), 1u);
  store.set("TotalCoins", PrefValue::ofInt(100));
  store.set("s", PrefValue::ofString("x"));
  EXPECT_EQ(store.get("TotalCoins"), PrefValue::ofInt(100));
  // The fallback has to support the same calls as a store on disk: set, get, all and clear.
  EXPECT_EQ(store.all().size(), 2u);
  store.clear();
  EXPECT_TRUE(store.all().empty());
  // The obstacle is not a damaged store, so it must not be renamed out of the way.
  EXPECT_TRUE(test::filesStartingWith(folder.path(), "prefs.db.damaged").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Prefs, UnopenablePaths,
    ::testing::Values(Unopenable{"PathIsAFolder",
                                 [](const fs::path& folder) {
                                   // A folder already has the name the database file needs.
                                   fs::create_directory(folder / "prefs.db");
                                   return folder / "prefs.db";
                                 }},
                      Unopenable{"ParentIsAFile",
                                 [](const fs::path& folder) {
                                   // A plain file stands where the parent folder should be, so the
                                   // folder cannot be created.
                                   writeBytes(folder / "profile", "a file where the folder should be");
                                   return folder / "profile" / "prefs.db";
                                 }}),
    [](const ::testing::TestParamInfo<Unopenable>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sw
