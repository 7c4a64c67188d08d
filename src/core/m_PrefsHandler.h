#pragma once
// The one gate to the preferences store: every key gets the game's prefix, and
// a read that names a real default writes it back on first use.

#include <string>
#include <string_view>

#include "platform/behaviour.h"

namespace game {

class m_PrefsHandler : public platform::Behaviour {
 public:
  static inline const std::string UniqueGameID = "Thistlewood Orchards Ledger Sundials x9";

  // Defaults that mean "read without storing a default".
  static constexpr int kNoDefault = -1000;
  static constexpr float kNoDefaultFloat = -1000.0f;

  static int GetInt(std::string_view name, int defaultValue);
  static float GetFloat(std::string_view name, float defaultValue);
  static bool GetBool(std::string_view name, int defaultValue);
  // An empty default reads without storing one.
  static std::string GetString(std::string_view name, std::string_view defaultValue);

  static void SetInt(std::string_view name, int value);
  static void SetFloat(std::string_view name, float value);
  static void SetBool(std::string_view name, bool value);
  static void SetString(std::string_view name, std::string_view value);

  static bool HasKey(std::string_view name);
  static void DeleteKey(std::string_view name);
  static void RemoveKey(std::string_view name);
  // Clears the whole store, unprefixed keys too.
  static void DeleteAll();
  static void Save();

  static std::string Key(std::string_view name) { return UniqueGameID + std::string(name); }
};

}  // namespace game
