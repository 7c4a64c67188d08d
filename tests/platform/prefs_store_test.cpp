/*
 * Tests how the preferences store treats a database file it cannot simply use: one locked by
 * another connection, and one of zero length. Each test has its own temporary directory, and a raw
 * SQLite connection plays the other process. A locked case writes a value, takes the lock, opens a
 * store against it, releases the lock and opens the file once more to see what it holds.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/log.h"
#include "platform/prefs_store.h"

namespace {

using namespace std::chrono_literals;
using platform::PrefsStore;

class PrefsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run side by side out of each other's
    // directory.
    dir = std::filesystem::temp_directory_path() / ("bf-prefs-file-" + std::to_string(::getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    log.SetEcho(false);
  }
  void TearDown() override {
    if (other) sqlite3_close(other);
    std::filesystem::remove_all(dir);
  }
  // Another process's connection to the same file, running `sql`.
  void Hold(const char* sql) {
    ASSERT_EQ(sqlite3_open((dir / "prefs.db").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(other);
  }
  // Ends the transaction that Hold began, so the 99 inserted by the first case is dropped and
  // never committed.
  void Release() { ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK); }
  int FilesMovedAside() const {
    int aside = 0;
    for (auto& e : std::filesystem::directory_iterator(dir))
      if (e.path().filename().string().find("prefs.db.unreadable-") == 0) ++aside;
    return aside;
  }

  std::filesystem::path dir;
  platform::Log log;
  sqlite3* other = nullptr;
};

TEST_F(PrefsFile, AFileAnotherProcessHoldsIsWaitedForReadWhereItCanBeAndNeverMovedAside) {
  struct Case {
    const char* hold;
    const char* line;
    int kills;  // what the player starts with
  };
  const Case cases[] = {
      // A writer in the middle of a change: the committed entries can still be read.
      {"PRAGMA journal_mode=DELETE; BEGIN IMMEDIATE; INSERT OR REPLACE INTO prefs(key, kind, ivalue) VALUES('Kills', 0, 99)",
       "cannot be written (database is locked); read it, changes stay in memory", 12},
      // A process that keeps the file to itself: nothing can be read.
      {"PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", "cannot be read (database is locked); left as it is", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hold);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    { PrefsStore(dir, log).SetInt("Kills", 12); }
    // The store above is destroyed at the end of its own statement, so 12 must be in the file
    // before the lock is taken.
    Hold(c.hold);
    // Drops lines from the first opening, so the expected one can come from the held store alone.
    log.Clear();
    {
      PrefsStore held(dir, log, 50ms);
      EXPECT_TRUE(log.Contains(c.line));
      EXPECT_EQ(held.GetInt("Kills"), c.kills);
      // The lock outlives this store, so 13 can exist in memory only; the reopened store must
      // still read 12.
      held.SetInt("Kills", 13);
      held.Save();
    }
    Release();
    sqlite3_close(other);
    other = nullptr;
    EXPECT_EQ(FilesMovedAside(), 0);
    PrefsStore again(dir, log);
    EXPECT_EQ(again.GetInt("Kills"), 12) << "the file is as it was";
  }
}

TEST_F(PrefsFile, AZeroLengthFileIsReportedAndThenUsed) {
  { std::ofstream(dir / "prefs.db"); }
  {
    PrefsStore store(dir, log);
    EXPECT_TRUE(log.Contains("prefs.db is empty; starting with no preferences"));
    store.SetString("GuestName", "Survivor 4");
  }
  EXPECT_EQ(FilesMovedAside(), 0);
  log.Clear();
  PrefsStore again(dir, log);
  EXPECT_EQ(again.GetString("GuestName"), "Survivor 4");
  // No line at all on the second opening shows that the empty file has become an ordinary
  // database.
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
