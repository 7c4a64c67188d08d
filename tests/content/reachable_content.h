#pragma once
// What a player can reach in the shipped content: the scenes from the first of the build order on, every
// scene the content and the game's code load by name, and every template and resource they name, with the
// component types placed in them.

#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace game::content {

struct ReachableContent {
  // Files under content/ without their extension ("scenes/Main", "templates/player/Player").
  std::set<std::string> files;
  // Component type -> the first reached file that places it.
  std::map<std::string, std::string> placedIn;
};

// contentDir is the shipped content folder; sourceDir the game's code (its src/ folder), read for the scene,
// template and resource names it loads.
ReachableContent WalkShippedContent(const std::filesystem::path& contentDir, const std::filesystem::path& sourceDir);

}  // namespace game::content
