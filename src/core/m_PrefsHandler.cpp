/*
 * Forwards typed reads and writes to the current world's preferences store, passing every name
 * through Key() first. The getters with a default share one path: a stored value wins, otherwise
 * the default is stored and returned. Nothing here saves by itself; callers use Save() for that.
 */
#include "core/m_PrefsHandler.h"

#include "platform/world.h"

namespace game {

namespace {
platform::PrefsStore& Store() { return platform::World::Current().prefs(); }
}  // namespace

int m_PrefsHandler::GetInt(std::string_view name, int defaultValue) {
  std::string key = Key(name);
  // kNoDefault goes straight to the store, so an absent key stays absent and later HasKey() checks
  // still report it missing.
  if (defaultValue == kNoDefault || Store().HasKey(key)) return Store().GetInt(key);
  Store().SetInt(key, defaultValue);
  return defaultValue;
}

float m_PrefsHandler::GetFloat(std::string_view name, float defaultValue) {
  std::string key = Key(name);
  // Exact comparison works because callers pass the very constant, and -1000 has an exact float
  // form.
  if (defaultValue == kNoDefaultFloat || Store().HasKey(key)) return Store().GetFloat(key);
  Store().SetFloat(key, defaultValue);
  return defaultValue;
}

// The default is an int so that kNoDefault can pass through; a stored value other than 1 reads as
// false.
bool m_PrefsHandler::GetBool(std::string_view name, int defaultValue) { return GetInt(name, defaultValue) == 1; }

std::string m_PrefsHandler::GetString(std::string_view name, std::string_view defaultValue) {
  std::string key = Key(name);
  if (defaultValue.empty() || Store().HasKey(key)) return Store().GetString(key);
  Store().SetString(key, std::string(defaultValue));
  return std::string(defaultValue);
}

void m_PrefsHandler::SetInt(std::string_view name, int value) { Store().SetInt(Key(name), value); }
void m_PrefsHandler::SetFloat(std::string_view name, float value) { Store().SetFloat(Key(name), value); }
// Stored as an int because GetBool reads through GetInt.
void m_PrefsHandler::SetBool(std::string_view name, bool value) { Store().SetInt(Key(name), value ? 1 : 0); }
void m_PrefsHandler::SetString(std::string_view name, std::string_view value) { Store().SetString(Key(name), std::string(value)); }
bool m_PrefsHandler::HasKey(std::string_view name) { return Store().HasKey(Key(name)); }
void m_PrefsHandler::DeleteKey(std::string_view name) { Store().DeleteKey(Key(name)); }
void m_PrefsHandler::RemoveKey(std::string_view name) { DeleteKey(name); }
void m_PrefsHandler::DeleteAll() { Store().DeleteAll(); }
void m_PrefsHandler::Save() { Store().Save(); }

PLATFORM_COMPONENT(m_PrefsHandler);

}  // namespace game
