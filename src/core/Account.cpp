/*
 * Writes the progression counters through to the preferences and reads them back. The setters here
 * change a field and its key together, while ReadStoredCounters goes the other way. The two
 * directions meet only in the key strings: a key renamed on one side alone would lose that counter
 * at the next start.
 */
#include "core/Account.h"

#include <type_traits>

#include "core/m_PrefsHandler.h"

namespace game {

namespace {
// Stores the value as given, with no range check; a lower value replaces a higher one.
void Store(int& field, const char* key, int value) {
  field = value;
  m_PrefsHandler::SetInt(key, value);
}

// A missing key leaves the field alone, so a new Account stays at level 1 instead of taking the
// fallback passed to the getter. The type of the field selects the float or the int getter.
template <class T>
void ReadIfStored(T& field, const char* key) {
  if (!m_PrefsHandler::HasKey(key)) return;
  if constexpr (std::is_same_v<T, float>) field = m_PrefsHandler::GetFloat(key, m_PrefsHandler::kNoDefaultFloat);
  else field = m_PrefsHandler::GetInt(key, m_PrefsHandler::kNoDefault);
}
}  // namespace

void Account::gamesPlayed(int value) { Store(_gamesPlayed, "GamesPlayed", value); }
void Account::gamesWon(int value) { Store(_gamesWon, "GamesWon", value); }
void Account::level(int value) { Store(_level, "Level", value); }
// Store takes an int field, so the float counter writes its key itself.
void Account::experience(float value) {
  _experience = value;
  m_PrefsHandler::SetFloat("Experience", value);
}
void Account::kills(int value) { Store(_kills, "Kills", value); }
void Account::deaths(int value) { Store(_deaths, "Deaths", value); }
void Account::zombieKills(int value) { Store(_zombieKills, "ZombieKills", value); }
void Account::gameLost(int value) { Store(_gameLost, "GameLost", value); }
void Account::gameWin(int value) { Store(_gameWin, "GameWin", value); }
void Account::botKills(int value) { Store(_botKills, "BotKills", value); }
void Account::spbotKills(int value) { Store(_spbotKills, "SpBotKills", value); }
void Account::spWin(int value) { Store(_spWin, "SpWin", value); }
void Account::spLose(int value) { Store(_spLose, "SpLose", value); }
void Account::gamesPlayedsP(int value) { Store(_gamesPlayedsP, "GamesPlayedsP", value); }

void Account::ReadStoredCounters() {
  // "GamesLost" is read though this profile never writes it: another writer may.
  ReadIfStored(_gamesPlayed, "GamesPlayed");
  ReadIfStored(_gamesWon, "GamesWon");
  ReadIfStored(_gamesLost, "GamesLost");
  ReadIfStored(_level, "Level");
  ReadIfStored(_experience, "Experience");
  ReadIfStored(_kills, "Kills");
  ReadIfStored(_deaths, "Deaths");
  ReadIfStored(_zombieKills, "ZombieKills");
  // A separate counter from "GamesLost" above, with its own key and field.
  ReadIfStored(_gameLost, "GameLost");
  ReadIfStored(_gameWin, "GameWin");
  ReadIfStored(_botKills, "BotKills");
  ReadIfStored(_spbotKills, "SpBotKills");
  ReadIfStored(_spWin, "SpWin");
  ReadIfStored(_spLose, "SpLose");
  ReadIfStored(_gamesPlayedsP, "GamesPlayedsP");
}

}  // namespace game
