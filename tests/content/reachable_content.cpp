/*
 * Works out which content files a player can get to by a breadth-first walk over JSON files. The
 * constructor indexes the scenes, reads the build order and scans the source code for names, which
 * together give the starting files. Run then parses the queued files one by one, and the strings
 * inside them can queue more. The set of found files doubles as the visited mark, so files that
 * name each other do not loop. The code scan has to come before Run, because it gathers the folder
 * prefixes and component types that the content pass looks up.
 */
#include "content/reachable_content.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

namespace game::content {
namespace {

namespace fs = std::filesystem;

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for non-ASCII bytes.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// A file that cannot be opened comes back as an empty string. The JSON parser then throws on it,
// while the code scan just finds nothing in it.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class Walk {
 public:
  Walk(fs::path contentDir, const fs::path& sourceDir) : content_(std::move(contentDir)) {
    for (const auto& entry : fs::directory_iterator(content_ / "scenes"))
      if (entry.path().extension() == ".json") scenes_[Lower(entry.path().stem().string())] = entry.path().stem().string();
    const auto build = nlohmann::json::parse(ReadFile(content_ / "build.json"));
    for (const auto& name : build.at("scenes")) buildOrder_.push_back(name.get<std::string>());
    // Later build order entries are not starts; they must be named somewhere or be reached through
    // FollowBuildOrder.
    if (!buildOrder_.empty()) Reach("scenes/" + buildOrder_.front());
    ReadCode(sourceDir);
  }

  // Moves the result out, so a Walk can be run once.
  ReachableContent Run() {
    while (!queue_.empty()) {
      std::string file = queue_.front();
      queue_.pop_front();
      // Fresh for each file, so a component placed in one scene cannot move another scene on.
      std::set<std::string> placedHere;
      Visit(nlohmann::json::parse(ReadFile(content_ / (file + ".json"))), "", file, placedHere);
      if (file.starts_with("scenes/")) FollowBuildOrder(file.substr(7), placedHere);
    }
    return std::move(result_);
  }

 private:
  void Reach(const std::string& file) {
    // insert reports whether the name was new; a known file is not queued again.
    if (result_.files.insert(file).second) queue_.push_back(file);
  }

  // The game's code loads scenes by literal name, resources by literal folder or as a literal prefix
  // before a name from the content ("WaveAI/" + "Zombies"); names of fields and messages are not loads.
  void ReadCode(const fs::path& sourceDir) {
    static const std::regex kDescribed(R"re(\.(field|message)\("[^"]*")re");
    static const std::regex kLiteral(R"re("([A-Za-z0-9_ /]+)")re");
    // Skips namespaces in front of the type: PLATFORM_COMPONENT(game::Timer) captures Timer.
    static const std::regex kRegistered(R"re(PLATFORM_COMPONENT\((?:\w+::)*(\w+)\))re");
    // The empty prefix lets Follow look up a content string directly under resources/.
    prefixes_.push_back("");
    for (const auto& entry : fs::recursive_directory_iterator(sourceDir)) {
      const auto ext = entry.path().extension();
      if (ext != ".cpp" && ext != ".h") continue;
      if (entry.path().lexically_relative(sourceDir).begin()->string() == "platform") continue;
      const std::string code = std::regex_replace(ReadFile(entry.path()), kDescribed, "");
      // The match is per file: one such call marks all the types registered in the same file.
      if (code.find("LoadNextSceneInBuildOrder(world") != std::string::npos)
        for (std::sregex_iterator it(code.begin(), code.end(), kRegistered), end; it != end; ++it)
          loadsNextScene_.insert((*it)[1]);
      for (std::sregex_iterator it(code.begin(), code.end(), kLiteral), end; it != end; ++it) {
        std::string name = (*it)[1];
        while (!name.empty() && name.back() == '/') name.pop_back();
        // A literal of slashes alone ends up empty here. Looked up as a folder, it would be
        // resources/ itself and make everything in it reachable.
        if (name.empty()) continue;
        if (fs::is_directory(content_ / "resources" / name)) {
          prefixes_.push_back(name + "/");
          ReachFolder(content_ / "resources" / name);
        } else if (fs::exists(content_ / "resources" / (name + ".json"))) {
          Reach("resources/" + name);
        } else if (IsTemplatePath(name)) {
          Reach(name);
        } else if (auto scene = scenes_.find(Lower(name)); scene != scenes_.end()) {
          Reach("scenes/" + scene->second);
        }
      }
    }
  }

  // The slash requirement keeps plain words from matching files at the content root: "build" would
  // otherwise match build.json.
  bool IsTemplatePath(const std::string& s) const {
    return s.find('/') != std::string::npos && !s.starts_with("tests/") && fs::exists(content_ / (s + ".json"));
  }

  // Turns a path such as resources/WaveAI/Zombies.json into the key "resources/WaveAI/Zombies".
  // generic_string keeps forward slashes on every platform, so the keys equal those joined by hand
  // elsewhere.
  void ReachFolder(const fs::path& folder) {
    for (const auto& entry : fs::recursive_directory_iterator(folder))
      if (entry.path().extension() == ".json")
        Reach(fs::path(entry.path().lexically_relative(content_)).replace_extension().generic_string());
  }

  // A string of a reached file: a template or resource it names, or a scene named in a field that holds
  // scene or map names (or the argument of a button's call).
  void Follow(const std::string& s, const std::string& key) {
    if (s.empty() || key == "name" || key == "text" || key == "tag" || key == "id") return;
    if (IsTemplatePath(s)) Reach(s);
    // Does not stop at the first match, so one name can reach files in several folders.
    for (const auto& prefix : prefixes_) {
      const std::string path = prefix + s;
      if (fs::exists(content_ / "resources" / (path + ".json"))) Reach("resources/" + path);
      else if (fs::is_directory(content_ / "resources" / path)) ReachFolder(content_ / "resources" / path);
    }
    static const std::regex kSceneKey("scene|map|level", std::regex::icase);
    // The pattern may match any part of the key in any case, so keys like "nextScene" and
    // "mapName" both count.
    if (key == "arg" || std::regex_search(key, kSceneKey))
      if (auto scene = scenes_.find(Lower(s)); scene != scenes_.end()) Reach("scenes/" + scene->second);
  }

  // Array elements inherit the key of their array, so the strings in "maps": ["A", "B"] are
  // followed as if each stood under "maps".
  void Visit(const nlohmann::json& value, const std::string& key, const std::string& file,
             std::set<std::string>& placedHere) {
    if (value.is_object()) {
      for (const auto& [k, v] : value.items()) Visit(v, k, file, placedHere);
    } else if (value.is_array()) {
      for (const auto& element : value) {
        if (key == "components" && element.is_object() && element.contains("type") && element["type"].is_string()) {
          const std::string type = element["type"];
          placedHere.insert(type);
          // try_emplace keeps an existing entry, so the file visited first stays recorded.
          result_.placedIn.try_emplace(type, file);
        }
        Visit(element, key, file, placedHere);
      }
    } else if (value.is_string()) {
      Follow(value.get<std::string>(), key);
    }
  }

  // Some front-end screens move on to the scene after theirs in the build order.
  void FollowBuildOrder(const std::string& scene, const std::set<std::string>& placedHere) {
    auto at = std::find(buildOrder_.begin(), buildOrder_.end(), scene);
    if (at == buildOrder_.end() || std::next(at) == buildOrder_.end()) return;
    for (const auto& type : placedHere)
      if (loadsNextScene_.contains(type)) return Reach("scenes/" + *std::next(at));
  }

  fs::path content_;
  std::map<std::string, std::string> scenes_;  // lower-case name -> name, as scene loads match them
  std::vector<std::string> buildOrder_;
  std::vector<std::string> prefixes_;
  std::set<std::string> loadsNextScene_;
  std::deque<std::string> queue_;
  ReachableContent result_;
};

}  // namespace

// A missing folder, or a queued scene without a readable JSON file, ends the walk with an
// exception instead of a partial result.
ReachableContent WalkShippedContent(const fs::path& contentDir, const fs::path& sourceDir) {
  return Walk(contentDir, sourceDir).Run();
}

}  // namespace game::content
