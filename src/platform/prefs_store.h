#pragma once
// The persistent key-value preferences store: integer, float and string entries.
//
// A read of a key that holds another kind than the one asked for returns that
// kind's empty value (0, 0.0 or ""), as a missing key does; nothing converts.
// Writes go to memory at once and reach the file at Save() and at the end of
// every frame that changed something, so at most one frame is lost by a crash.

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

class Log;

class PrefsStore {
 public:
  using Entry = std::variant<int, float, std::string>;

  // In memory only: for tests.
  PrefsStore();
  // Backed by `folder`/prefs.db. A file that is no database, or a corrupt one, is moved aside and a fresh one
  // started; one that another process holds is waited for up to `busyWait`, then read if it can be, and the
  // preferences stay in memory.
  PrefsStore(const std::filesystem::path& folder, Log& log, std::chrono::milliseconds busyWait = std::chrono::seconds(2));
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  int GetInt(std::string_view key) const;
  float GetFloat(std::string_view key) const;
  std::string GetString(std::string_view key) const;
  void SetInt(std::string_view key, int value) { Set(key, value); }
  void SetFloat(std::string_view key, float value) { Set(key, value); }
  void SetString(std::string_view key, std::string value) { Set(key, std::move(value)); }
  bool HasKey(std::string_view key) const { return entries_.find(key) != entries_.end(); }
  void DeleteKey(std::string_view key);
  void DeleteAll();
  // Writes pending changes to the file now.
  void Save();
  bool dirty() const { return dirty_; }

  const std::map<std::string, Entry, std::less<>>& entries() const { return entries_; }

 private:
  class File;
  void Set(std::string_view key, Entry value);

  std::map<std::string, Entry, std::less<>> entries_;
  std::map<std::string, bool, std::less<>> changed_;  // key -> still present
  bool cleared_ = false;
  bool dirty_ = false;
  std::unique_ptr<File> file_;
};

// The user's data folder: $XDG_DATA_HOME/brackenfall, else ~/.local/share/brackenfall.
std::filesystem::path DefaultDataFolder();

}  // namespace platform
