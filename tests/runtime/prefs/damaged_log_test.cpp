// Damage around the store that SQLite would pass over in silence: a log that lost saved
// changes, an empty file beside a log, a header SQLite cannot write through, a log that is no
// file; and a read-only open, which tells and leaves everything as it is.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "pref_test_files.h"
#include "runtime/prefs/sqlite_pref_backend.h"
#include "runtime/prefs/wal_scan.h"

namespace sw {
namespace {

namespace fs = std::filesystem;
using rt::SqlitePrefBackend;
using rt::SqlitePrefOptions;
using test::filesStartingWith;
using test::readBytes;
using test::TempFolder;
using test::writeBytes;

constexpr std::size_t kWalHeader = 32;
// A frame is a 24-byte header and one page, so these offsets hold only for 1024-byte pages. Frame
// n, counted from 1, begins at 32 + (n - 1) * 1048: frame 5 at byte 4224.
constexpr std::size_t kFrame = 24 + 1024;
constexpr int kKeys = 12;

// A checkpoint copies pages from the log into the database and lets the log be overwritten. The
// tests need each commit still in the log, at a known offset; twelve small commits come nowhere
// near 1 << 30 pages.
SqlitePrefOptions noCheckpoints() {
  SqlitePrefOptions o;
  o.checkpointInterval = std::chrono::milliseconds(0);
  o.checkpointAfterPages = 1 << 30;
  return o;
}

// The files of a store killed after `kKeys` commits, one key each (k0 = 0, k1 = 1, ...): the
// database and its log as a crash leaves them.
struct CrashedStore {
  std::string db;
  std::string wal;
};

CrashedStore crashedStore(const fs::path& scratch) {
  const fs::path path = scratch / "prefs.db";
  SqlitePrefBackend store(path.string(), noCheckpoints());
  EXPECT_TRUE(store.persistent()) << store.openFailure();
  for (int i = 0; i < kKeys; ++i) store.set("k" + std::to_string(i), PrefValue::ofInt(i));
  // Read while `store` is still open: the return value is built before the destructor runs. A
  // clean close could fold the log into the database and delete it, leaving nothing to damage.
  return {readBytes(path), readBytes(path.string() + "-wal")};
}

// Counts from k0 up to the first key that is missing or wrong. The keys were committed in order,
// so a log replayed up to some frame gives an unbroken run, and its length tells where the replay
// stopped.
int keysRead(SqlitePrefBackend& store) {
  int n = 0;
  while (n < kKeys && store.get("k" + std::to_string(n)) == PrefValue::ofInt(n)) ++n;
  return n;
}

class DamagedLog : public ::testing::Test {
 protected:
  void SetUp() override { files_ = crashedStore(scratch_.path()); }
  void place(const std::string& wal) {
    writeBytes(path_, files_.db);
    writeBytes(path_ + "-wal", wal);
  }
  // One changed bit is enough, since the log's checksums no longer match. `at()` throws if the
  // offset lies outside the log.
  std::string flipped(std::size_t offset) const {
    std::string wal = files_.wal;
    wal.at(offset) = static_cast<char>(wal.at(offset) ^ 0x10);
    return wal;
  }

  TempFolder scratch_, profile_;
  // Built from `profile_`, so it must stay declared after it.
  std::string path_ = (profile_.path() / "prefs.db").string();
  CrashedStore files_;
};

TEST_F(DamagedLog, AWholeLogOrOneCutInItsLastWriteIsNoDamage) {
  // More than 32 + 12 * 1048 = 12608 bytes: at least one frame for each key and something besides,
  // so damage in frame 5 has later commits behind it.
  ASSERT_GT(files_.wal.size(), kWalHeader + kKeys * kFrame);
  struct Case {
    const char* name;
    std::string wal;
    int keys;  // how many of the keys the store reads
  };
  // Each of the three damaged logs is hurt only in its last 1048-byte frame, part of the commit of
  // k11. Cutting 500 bytes leaves the header and 524 bytes of the page, cutting 1024 leaves the
  // header alone, and the flipped byte lies inside the page. Eleven keys remain, as after a write
  // that never finished, so no damage may be reported.
  const Case cases[] = {
      {"whole", files_.wal, kKeys},
      // A crash between a frame's header and its page: the last commit never finished.
      {"cut inside the last frame", files_.wal.substr(0, files_.wal.size() - 500), kKeys - 1},
      {"cut after the last frame's header", files_.wal.substr(0, files_.wal.size() - 1024), kKeys - 1},
      {"the last frame's page damaged", flipped(files_.wal.size() - 300), kKeys - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    place(c.wal);
    {
      // Closed before the folder is searched and the log removed, so the next case starts with no
      // store open.
      SqlitePrefBackend store(path_, noCheckpoints());
      ASSERT_TRUE(store.persistent()) << store.openFailure();
      EXPECT_EQ(store.damagedLogCopy(), "");
      EXPECT_EQ(store.movedAsidePath(), "");
      EXPECT_EQ(keysRead(store), c.keys);
    }
    EXPECT_TRUE(filesStartingWith(profile_.path(), "prefs.db-wal.damaged").empty());
    fs::remove(path_ + "-wal");
  }
}

TEST_F(DamagedLog, ALogThatLostSavedChangesIsCopiedAsideAndTold) {
  struct Case {
    const char* name;
    std::size_t offset;  // of the flipped byte
    const char* reason;
  };
  // The first two offsets skip the log header and four frames: 4224 + 24 + 200 = 4448 lies in the
  // page of frame 5, and 4224 + 9 = 4233 in its header. Offsets 17 and 26 lie in the 32-byte log
  // header, where damage makes the whole log unusable.
  const Case cases[] = {
      {"a page in the middle", kWalHeader + 4 * kFrame + 24 + 200, "frame 5 of"},
      {"a frame header's salt", kWalHeader + 4 * kFrame + 9, "frame 5 of"},
      {"the log header's salt", 17, "the log's header is damaged"},
      {"the log header's checksum", 26, "the log's header is damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the last case's copies and moved files too; otherwise the count of one copy at the
    // end of the loop would fail from the second case on.
    for (const fs::path& p : filesStartingWith(profile_.path(), "prefs.db")) fs::remove(p);
    const std::string damaged = flipped(c.offset);
    place(damaged);
    {
      SqlitePrefBackend store(path_, noCheckpoints());
      ASSERT_TRUE(store.persistent()) << store.openFailure();
      EXPECT_NE(store.damagedLogReason().find(c.reason), std::string::npos) << store.damagedLogReason();
      ASSERT_NE(store.damagedLogCopy(), "");
      // Compared with the bytes `place()` wrote, so the copy has to be taken before SQLite changes
      // the log. `EXPECT_TRUE` keeps a failure from printing both binary files.
      EXPECT_TRUE(readBytes(store.damagedLogCopy()) == damaged) << "the copy is the log as it was found";
      EXPECT_EQ(store.movedAsidePath(), "") << "the database itself is whole";
      // Fewer than 11 keys: more is lost than an unfinished last write could explain, which
      // separates this from the harmless cuts above.
      EXPECT_LT(keysRead(store), kKeys - 1) << "SQLite replays only what comes before the damage";
      EXPECT_TRUE(store.set("after", PrefValue::ofInt(1))) << "the store goes on";
    }
    EXPECT_EQ(filesStartingWith(profile_.path(), "prefs.db-wal.damaged").size(), 1u);
  }
}

TEST_F(DamagedLog, AReadOnlyOpenTellsTheDamageAndChangesNothing) {
  const std::string damaged = flipped(kWalHeader + 4 * kFrame + 24 + 200);
  place(damaged);
  SqlitePrefOptions readOnly = noCheckpoints();
  readOnly.readOnly = true;
  {
    SqlitePrefBackend store(path_, readOnly);
    EXPECT_FALSE(store.persistent());
    EXPECT_NE(store.openFailure().find("log is damaged"), std::string::npos) << store.openFailure();
  }
  EXPECT_TRUE(readBytes(path_ + "-wal") == damaged);
  EXPECT_TRUE(readBytes(path_) == files_.db);
  // The two are the database and its log. The prefix would also match a `-shm` file, so the read
  // may not leave one behind either.
  EXPECT_EQ(filesStartingWith(profile_.path(), "prefs.db").size(), 2u) << "no copy, nothing moved";

  // A damaged database is not moved aside by a read either.
  writeBytes(path_, "SQLite format 3" + std::string(1, '\0') + std::string(4000, 'x'));
  // Without its log, the file is judged on its own content: a valid 16-byte SQLite signature
  // followed by 4000 bytes that make no database.
  fs::remove(path_ + "-wal");
  {
    SqlitePrefBackend store(path_, readOnly);
    EXPECT_FALSE(store.persistent());
    EXPECT_NE(store.openFailure().find("the store is damaged"), std::string::npos) << store.openFailure();
  }
  EXPECT_EQ(filesStartingWith(profile_.path(), "prefs.db").size(), 1u);
}

TEST_F(DamagedLog, AnEmptyFileBesideALogIsMovedAsideWithItsLog) {
  writeBytes(path_, "");
  writeBytes(path_ + "-wal", files_.wal);
  {
    SqlitePrefBackend store(path_, noCheckpoints());
    ASSERT_TRUE(store.persistent()) << store.openFailure();
    EXPECT_NE(store.movedAsideReason().find("empty but its log holds saved changes"), std::string::npos);
    ASSERT_NE(store.movedAsidePath(), "");
    // The log is of use only with the database it belongs to, so the two move together. Left
    // behind, it would lie beside the fresh store under that store's log name.
    EXPECT_TRUE(readBytes(store.movedAsidePath() + "-wal") == files_.wal) << "the log went with its file, whole";
    EXPECT_EQ(keysRead(store), 0) << "a fresh store";
  }
  // An empty file alone is a fresh store, nothing moved.
  for (const fs::path& p : filesStartingWith(profile_.path(), "prefs.db")) fs::remove(p);
  writeBytes(path_, "");
  SqlitePrefBackend store(path_, noCheckpoints());
  EXPECT_TRUE(store.persistent());
  EXPECT_EQ(store.movedAsidePath(), "");
}

TEST_F(DamagedLog, AHeaderSqliteCannotWriteThroughIsDamageNotAReadOnlyFile) {
  {
    // Closed at the end of this scope, so the bytes read next are those of a finished store.
    SqlitePrefBackend store(path_);
    ASSERT_TRUE(store.set("TotalCoins", PrefValue::ofInt(5)));
  }
  std::string db = readBytes(path_);
  db.at(18) = 3;  // a write version this SQLite does not know
  writeBytes(path_, db);
  SqlitePrefBackend store(path_);
  ASSERT_TRUE(store.persistent()) << store.openFailure();
  // SQLite opens a file with an unknown write version for reading only. Taken as a mere read-only
  // file, the store would refuse every save, so it has to be moved aside as damaged.
  EXPECT_NE(store.movedAsideReason().find("header"), std::string::npos) << store.movedAsideReason();
  EXPECT_TRUE(store.set("TotalCoins", PrefValue::ofInt(6))) << "the fresh store saves";
  EXPECT_TRUE(readBytes(store.movedAsidePath()) == db) << "kept as it was found";
}

TEST_F(DamagedLog, ALogThatIsNoFileIsRefusedWithoutOpeningIt) {
  // Opening a FIFO for reading waits until a writer appears. The backend must look at the file's
  // type first; if it opened the log, this test would hang instead of failing.
  ASSERT_EQ(::mkfifo((path_ + "-wal").c_str(), 0600), 0);
  SqlitePrefBackend store(path_);
  EXPECT_FALSE(store.persistent());
  EXPECT_NE(store.openFailure().find("prefs.db-wal is a named pipe (FIFO), not a file"), std::string::npos)
      << store.openFailure();
}

TEST(UnreadableStore, AFileThatCannotBeReadIsToldAsSuch) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  TempFolder profile;
  const std::string path = (profile.path() / "prefs.db").string();
  { SqlitePrefBackend store(path); }
  // Mode 0200 leaves the owner write access but no read access. The content cannot be judged then,
  // so the open has to name the permissions and not report damage.
  ASSERT_EQ(::chmod(path.c_str(), 0200), 0);
  SqlitePrefBackend store(path);
  EXPECT_FALSE(store.persistent());
  EXPECT_EQ(store.openFailure(), "the file cannot be read (permissions)");
}

}  // namespace
}  // namespace sw
