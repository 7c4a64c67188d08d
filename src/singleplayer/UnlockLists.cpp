/*
 * Reads the ';'-separated name lists in the preferences and answers whether a name is in one.
 */
#include "singleplayer/UnlockLists.h"

#include <algorithm>
#include <sstream>

#include "core/m_PrefsHandler.h"

namespace game::unlocks {

std::vector<std::string> Split(const std::string& list) {
  std::vector<std::string> names;
  std::stringstream in(list);
  // "A;;B;" gives "A" and "B".
  for (std::string piece; std::getline(in, piece, ';');)
    if (!piece.empty()) names.push_back(piece);
  return names;
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Splitting first compares whole names, so "Map1" is not found in "Map10;".
bool Contains(const std::string& list, const std::string& name) { return Contains(Split(list), name); }

std::string Stored(const std::string& key) { return m_PrefsHandler::GetString(key, ""); }

}  // namespace game::unlocks
