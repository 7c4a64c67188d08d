/*
 * Builds the record of an enemy wave, either from parts already loaded or from the JSON texts of
 * saved enemy kinds. Each text is parsed into an XmlWaveAi, its path is checked, the template is
 * loaded and the result is merged into Ai. An entry that fails a step is logged and skipped, so
 * one bad text does not lose the others.
 */
#include "singleplayer/Wave.h"

#include <algorithm>
#include <sstream>

#include "platform/field_codec.h"
#include "platform/resources.h"
#include "singleplayer/XmlWaveAi.h"

namespace game {

void WaveAi::Describe(platform::TypeInfo<WaveAi>& t) {
  t.field("template", &WaveAi::template_).field("numberToSpawn", &WaveAi::numberToSpawn);
}

void Wave::Describe(platform::TypeInfo<Wave>& t) {
  t.field("msg", &Wave::msg)
      .field("numberToSpawn", &Wave::numberToSpawn)
      .field("folders", &Wave::folders)
      .field("Ai", &Wave::Ai)
      .field("spawnPoints", &Wave::spawnPoints)
      .field("sound", &Wave::sound);
}

Wave::Wave(std::string msg, platform::Ref<platform::AudioClip> sound, std::vector<platform::Ref<platform::Transform>> spawnPoints,
           int numberToSpawn, std::string folders)
    : msg(std::move(msg)),
      numberToSpawn(numberToSpawn),
      folders(std::move(folders)),
      spawnPoints(std::move(spawnPoints)),
      sound(std::move(sound)) {}

Wave::Wave(std::string msg, const std::vector<std::string>& aiTexts, int numberToSpawn, std::string folders)
    : msg(std::move(msg)), numberToSpawn(numberToSpawn), folders(std::move(folders)) {
  // A plain record has no world() as the components do, so logging and loading go through the
  // current one.
  platform::World& world = platform::World::Current();
  for (const std::string& text : aiTexts) {
    // With exceptions turned off, text that does not parse comes back as a discarded value, which
    // must be tested before LoadField reads it.
    auto json = platform::Json::parse(text, nullptr, false);
    XmlWaveAi saved;
    platform::LoadContext ctx(world, "saved wave enemy");
    if (json.is_discarded() || !platform::LoadField(json, saved, ctx)) {
      world.log().Error("Wave: \"" + text + "\" is not a saved wave enemy");
      continue;
    }
    // The path comes from saved text: it may only name an enemy template.
    if (saved.template_.rfind("WaveAI/", 0) != 0 || saved.template_.find("..") != std::string::npos) {
      world.log().Error("Wave: \"" + saved.template_ + "\" is not an enemy template");
      continue;
    }
    auto loaded = world.resources().Load<platform::Template>(saved.template_);
    if (!loaded) {
      world.log().Error("Wave: no enemy template \"" + saved.template_ + "\"");
      continue;
    }
    auto same = std::find_if(Ai.begin(), Ai.end(), [&](const WaveAi& e) { return e.template_ == loaded; });
    if (same != Ai.end()) {
      // Two texts asking for 3 and 4 of one template leave a single entry of 7. The wave's own
      // numberToSpawn comes from the caller and is not adjusted.
      same->numberToSpawn += saved.numberToSpawn;
    } else {
      Ai.push_back(WaveAi{loaded, saved.numberToSpawn});
    }
  }
}

std::vector<SplitAiFolders> Wave::SplitFolders() const { return SplitFolderList(folders); }

std::vector<SplitAiFolders> SplitFolderList(const std::string& folders) {
  std::vector<SplitAiFolders> names;
  std::stringstream list(folders);
  std::string name;
  // "Fast,,Slow," gives "Fast" and "Slow"; a space next to a comma stays part of the name.
  while (std::getline(list, name, ','))
    if (!name.empty()) names.push_back(SplitAiFolders{name});
  return names;
}

}  // namespace game
