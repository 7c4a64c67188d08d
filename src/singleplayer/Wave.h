#pragma once
// The records of enemy waves, offline and online: a wave's announcement, what it still has to create, from
// which template folders, where, and its music.

#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/transform.h"
#include "platform/type_registry.h"

namespace game {

class WaveAi {
 public:
  platform::Ref<platform::Template> template_;
  int numberToSpawn = 0;

  static void Describe(platform::TypeInfo<WaveAi>& t);
};

// One name of a ','-separated list of template folders.
class SplitAiFolders {
 public:
  std::string Folder;
};

class Wave {
 public:
  std::string msg;
  int numberToSpawn = 1;  // enemies still to create
  std::string folders;    // ','-separated folders under "WaveAI/"
  std::vector<WaveAi> Ai;
  std::vector<platform::Ref<platform::Transform>> spawnPoints;
  platform::Ref<platform::AudioClip> sound;

  Wave() = default;
  Wave(std::string msg, platform::Ref<platform::AudioClip> sound, std::vector<platform::Ref<platform::Transform>> spawnPoints,
       int numberToSpawn, std::string folders);
  // From the JSON texts of saved enemy kinds: entries of the same template add up.
  Wave(std::string msg, const std::vector<std::string>& aiTexts, int numberToSpawn, std::string folders);

  static void Describe(platform::TypeInfo<Wave>& t);
  // The folder names of `folders`, empty ones dropped.
  std::vector<SplitAiFolders> SplitFolders() const;
};

// The names of a ','-separated folder list, empty ones dropped.
std::vector<SplitAiFolders> SplitFolderList(const std::string& folders);

}  // namespace game
