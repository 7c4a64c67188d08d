/*
 * Keeps preferences in a map in memory and mirrors them to an SQLite table. Opening reads the rows
 * into the map, and from then on lookups use the map alone. Set and the delete calls change the
 * map at once and note the change in changed_ and cleared_; Save replays those notes against the
 * table in one transaction. When no writable file could be opened, file_ is null and the store
 * runs from memory.
 */
#include "platform/prefs_store.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <system_error>

#include "platform/log.h"

namespace platform {

// The SQLite file behind a store: one table of typed entries, in WAL mode.
class PrefsStore::File {
 public:
  // Only a file SQLite finds to be no database, or a corrupt one, is moved aside; a busy or unwritable
  // file is read if it can be and kept as it is, and the preferences stay in memory.
  static std::unique_ptr<File> Open(const std::filesystem::path& path, Log& log, std::chrono::milliseconds busyWait,
                                    std::map<std::string, Entry, std::less<>>& into) {
    std::error_code ec;
    // SQLite takes an empty file for a new database and opens it without an error, so this is the
    // one place that reports it.
    if (std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) == 0)
      log.Error("preferences file " + path.string() + " is empty; starting with no preferences");
    auto file = std::unique_ptr<File>(new File(log, busyWait));
    int rc = file->OpenAndRead(path, false, into);
    if (rc == SQLITE_OK) return file;
    // The message belongs to the connection, so it is taken before file is replaced or reset. Rows
    // read before the failure may already be in the map, hence the clear.
    std::string why = file->Message(rc);
    into.clear();
    if (rc != SQLITE_NOTADB && rc != SQLITE_CORRUPT) {
      file = std::unique_ptr<File>(new File(log, busyWait));
      if (file->OpenAndRead(path, true, into) == SQLITE_OK) {
        log.Error("preferences file " + path.string() + " cannot be written (" + why +
                  "); read it, changes stay in memory");
      } else {
        into.clear();
        log.Error("preferences file " + path.string() + " cannot be read (" + why +
                  "); left as it is, preferences stay in memory");
      }
      // Null even when the read-only attempt worked: the entries stay in the map, and with no File
      // a save writes nothing.
      return nullptr;
    }
    auto aside = path;
    aside += ".unreadable-" + std::to_string(std::chrono::system_clock::now().time_since_epoch().count());
    // Closes the connection before the file under it is renamed.
    file.reset();
    std::filesystem::rename(path, aside, ec);
    log.Error("preferences file " + path.string() + " is unreadable; moved aside to " + aside.string() +
              " and starting fresh (" + why + ")");
    // SQLite finds these two by the database's name, so left behind they would be taken as
    // belonging to the fresh file.
    std::filesystem::remove(path.string() + "-wal", ec);
    std::filesystem::remove(path.string() + "-shm", ec);
    file = std::unique_ptr<File>(new File(log, busyWait));
    if (file->OpenAndRead(path, false, into) == SQLITE_OK) return file;
    into.clear();
    log.Error("preferences file " + path.string() + " cannot be created; preferences stay in memory");
    return nullptr;
  }

  ~File() {
    if (db_) sqlite3_close(db_);
  }

  // Clears first, then applies each changed key, so DeleteAll followed by SetInt("a", 1) leaves
  // just the row "a". On false the caller keeps its notes for another try.
  bool Write(const std::map<std::string, Entry, std::less<>>& entries, const std::map<std::string, bool, std::less<>>& changed,
             bool cleared) {
    if (!Exec("BEGIN")) return false;
    bool ok = !cleared || Exec("DELETE FROM prefs");
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* del = nullptr;
    ok = ok && sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs(key, kind, ivalue, fvalue, svalue) VALUES(?,?,?,?,?)", -1,
                                  &put, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?", -1, &del, nullptr) == SQLITE_OK;
    for (const auto& [key, present] : changed) {
      if (!ok) break;
      sqlite3_stmt* st = present ? put : del;
      // The statements are reused for each key. Without clearing, an int written after a string
      // would keep that string in svalue.
      sqlite3_reset(st);
      sqlite3_clear_bindings(st);
      sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      if (present) {
        // The find cannot miss: a key marked true in changed_ is in entries, since Set adds to
        // both, DeleteKey marks it false and DeleteAll empties both.
        const Entry& e = entries.find(key)->second;
        // The kind stored is the variant's index: 0 int, 1 float, 2 string. Reordering Entry's
        // alternatives would make existing files read wrongly.
        sqlite3_bind_int(st, 2, static_cast<int>(e.index()));
        if (auto i = std::get_if<int>(&e)) sqlite3_bind_int(st, 3, *i);
        if (auto f = std::get_if<float>(&e)) sqlite3_bind_double(st, 4, *f);
        if (auto s = std::get_if<std::string>(&e)) sqlite3_bind_text(st, 5, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
      }
      ok = sqlite3_step(st) == SQLITE_DONE;
    }
    // Finalizing a null statement does nothing, which covers a prepare that failed or was skipped.
    sqlite3_finalize(put);
    sqlite3_finalize(del);
    if (!ok) {
      log_.Error(std::string("preferences could not be saved: ") + sqlite3_errmsg(db_));
      Exec("ROLLBACK");
      return false;
    }
    return Exec("COMMIT");
  }

 private:
  File(Log& log, std::chrono::milliseconds busyWait) : log_(log), busyWait_(busyWait) {}

  bool Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
  // The primary result code of the last failure.
  int Failure() const { return db_ ? sqlite3_errcode(db_) & 0xff : SQLITE_CANTOPEN; }
  std::string Message(int rc) const { return db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc); }

  // SQLITE_OK once every entry is read; read-only leaves the file exactly as it is.
  int OpenAndRead(const std::filesystem::path& path, bool readOnly, std::map<std::string, Entry, std::less<>>& into) {
    int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) return Failure();
    sqlite3_busy_timeout(db_, static_cast<int>(busyWait_.count()));
    if (!readOnly) {
      // sqlite3_open_v2 does not read the file's contents, so a file that is no database shows up
      // here or, when read-only, at the SELECT.
      if (!Exec("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=NORMAL")) return Failure();
      if (!Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, ivalue INTEGER, fvalue REAL, svalue TEXT)"))
        return Failure();
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, kind, ivalue, fvalue, svalue FROM prefs", -1, &st, nullptr) != SQLITE_OK)
      return Failure();
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      std::string key(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), sqlite3_column_bytes(st, 0));
      switch (sqlite3_column_int(st, 1)) {
        case 0: into[key] = sqlite3_column_int(st, 2); break;
        case 1: into[key] = static_cast<float>(sqlite3_column_double(st, 3)); break;
        default: {
          // A NULL svalue gives a null pointer and a length of 0, which reads as an empty string.
          auto text = sqlite3_column_text(st, 4);
          into[key] = std::string(text ? reinterpret_cast<const char*>(text) : "", sqlite3_column_bytes(st, 4));
        }
      }
    }
    sqlite3_finalize(st);
    // The low byte is the primary code, which Open compares: SQLITE_CORRUPT_VTAB, 267, becomes 11,
    // SQLITE_CORRUPT.
    return rc == SQLITE_DONE ? SQLITE_OK : rc & 0xff;
  }

  Log& log_;
  std::chrono::milliseconds busyWait_;
  sqlite3* db_ = nullptr;
};

PrefsStore::PrefsStore() = default;

PrefsStore::PrefsStore(const std::filesystem::path& folder, Log& log, std::chrono::milliseconds busyWait) {
  // A failure to make the folder is not checked here; opening the file in it then fails and is
  // logged.
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  file_ = File::Open(folder / "prefs.db", log, busyWait, entries_);
}

// Members are still whole while this body runs, so the last changes can reach the file. File holds
// a reference to the log, which must therefore outlive the store.
PrefsStore::~PrefsStore() { Save(); }

int PrefsStore::GetInt(std::string_view key) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return 0;
  auto v = std::get_if<int>(&it->second);
  return v ? *v : 0;
}

float PrefsStore::GetFloat(std::string_view key) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return 0;
  auto v = std::get_if<float>(&it->second);
  return v ? *v : 0.0f;
}

std::string PrefsStore::GetString(std::string_view key) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return {};
  auto v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string();
}

void PrefsStore::Set(std::string_view key, Entry value) {
  entries_.insert_or_assign(std::string(key), std::move(value));
  changed_.insert_or_assign(std::string(key), true);
  dirty_ = true;
}

// Deleting a missing key leaves the store as it was, dirty or not.
void PrefsStore::DeleteKey(std::string_view key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return;
  entries_.erase(it);
  changed_.insert_or_assign(std::string(key), false);
  dirty_ = true;
}

void PrefsStore::DeleteAll() {
  entries_.clear();
  // Earlier notes are dropped because cleared_ removes every row anyway; keys set afterwards are
  // noted anew.
  changed_.clear();
  cleared_ = true;
  dirty_ = true;
}

// Without a file the notes are simply dropped, so dirty() turns false here as well.
void PrefsStore::Save() {
  if (!dirty_) return;
  if (file_ && !file_->Write(entries_, changed_, cleared_)) return;  // kept dirty: the next save tries again
  changed_.clear();
  cleared_ = false;
  dirty_ = false;
}

std::filesystem::path DefaultDataFolder() {
  // A variable that is set but empty counts as unset. With neither usable, the folder is relative
  // to the working directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "brackenfall";
  if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".local/share/brackenfall";
  return std::filesystem::path(".brackenfall");
}

}  // namespace platform
