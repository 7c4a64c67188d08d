#pragma once
// The custom progression's unlock lists in the preferences store: enemy kinds, the modes of a kind and the
// maps of a kind and mode, each a ';'-separated string of names.

#include <string>
#include <vector>

namespace game::unlocks {

inline const char* const kEnemies = "UnlockedEnemys";

// The key of the modes open for an enemy kind, and of the maps open for a kind and mode.
inline std::string ModesKey(const std::string& enemy) { return enemy + "UnlockedGameModes"; }
inline std::string MapsKey(const std::string& enemy, const std::string& mode) { return enemy + mode + "UnlockedMaps"; }

// The names of a stored list, empty pieces left out.
std::vector<std::string> Split(const std::string& list);
bool Contains(const std::string& list, const std::string& name);
bool Contains(const std::vector<std::string>& names, const std::string& name);
// The list stored under key, "" when there is none.
std::string Stored(const std::string& key);

}  // namespace game::unlocks
