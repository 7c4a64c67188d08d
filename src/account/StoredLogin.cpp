/*
 * Typed access to the preference keys of the last login. Nothing is cached here, so each call
 * reads or writes m_PrefsHandler directly.
 */
#include "account/StoredLogin.h"

#include <algorithm>

#include "account/Encryption.h"
#include "core/m_PrefsHandler.h"

namespace game {

namespace {
// Exactly 32 characters, digits or lowercase a to f; uppercase letters do not pass.
bool IsDigest(const std::string& s) {
  return s.size() == 32 && std::all_of(s.begin(), s.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// Deleting matters as well as zeroing: ShowLevel tests HasKey and would show a remaining 0 instead
// of its fallback level 1.
void ClearInt(const char* key) {
  m_PrefsHandler::SetInt(key, 0);
  m_PrefsHandler::DeleteKey(key);
}
}  // namespace

bool StoredLogin::HasUsername() { return m_PrefsHandler::HasKey("username"); }
std::string StoredLogin::Username() { return m_PrefsHandler::GetString("username", ""); }
void StoredLogin::SetUsername(const std::string& username) { m_PrefsHandler::SetString("username", username); }

// Reading can also write: a value not in digest form, including the empty text read for a missing
// key, goes through Encrypt and is stored before it is returned.
std::string StoredLogin::PasswordDigest() {
  std::string stored = m_PrefsHandler::GetString("password", "");
  if (IsDigest(stored)) return stored;
  std::string digest = Encryption::Encrypt(stored);
  SetPasswordDigest(digest);
  return digest;
}

void StoredLogin::SetPasswordDigest(const std::string& digest) { m_PrefsHandler::SetString("password", digest); }

bool StoredLogin::GuestLastTime() { return m_PrefsHandler::GetInt("GuestLastTime", m_PrefsHandler::kNoDefault) == 1; }
// Set to 0 rather than deleted, so the key still tells WelcomeWindowBehaviour that the device has
// been played on.
void StoredLogin::ForgetGuest() { m_PrefsHandler::SetInt("GuestLastTime", 0); }

void StoredLogin::ClearCustomName() {
  m_PrefsHandler::SetString("CustomName", "");
  m_PrefsHandler::DeleteKey("CustomName");
}

void StoredLogin::ClearCounters() {
  for (const char* key : {"Level", "Kills", "Deaths", "GamesPlayed", "GamesWon", "ZombieKills"}) ClearInt(key);
  // Experience is kept as a float, so it is cleared apart from the integer counters.
  m_PrefsHandler::SetFloat("Experience", 0.0f);
  m_PrefsHandler::DeleteKey("Experience");
}

}  // namespace game
