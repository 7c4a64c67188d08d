#pragma once
// What this device keeps of the last login: the account's name, its password
// digest, the guest flag, and the progress counters it has earned here.

#include <string>

namespace game {

struct StoredLogin {
  static bool HasUsername();
  static std::string Username();
  static void SetUsername(const std::string& username);
  // The stored password digest; a clear password left by an earlier build is digested and replaced.
  static std::string PasswordDigest();
  static void SetPasswordDigest(const std::string& digest);
  static bool GuestLastTime();
  static void ForgetGuest();
  static void ClearCustomName();
  // Drops the seven counters that a login carries to the server.
  static void ClearCounters();
};

}  // namespace game
