// Wave records made from the JSON texts of saved enemy kinds.

#include <gtest/gtest.h>

#include "platform/resources.h"
#include "platform/test_world.h"
#include "singleplayer/Wave.h"

namespace game::testing {
namespace {

TEST(Wave, SavedEnemyKindsNameTheirTemplateAsPrefabAndTheSameTemplateAddsUp) {
  platform::TestWorld world;
  // The Wave constructor is given no world, so the one it loads templates from and logs to must be
  // made current first.
  world.MakeCurrent();
  // The two Walker texts merge into one entry of 2 + 3 = 5 at the place of the first, and the
  // Rifleman follows with 1. The 6 is the wave's own total, passed in separately.
  Wave wave("Incoming", {R"({"prefab": "WaveAI/Zombies/Walker", "numberToSpawn": 2})",
                         R"({"prefab": "WaveAI/Humans/Rifleman", "numberToSpawn": 1})",
                         R"({"prefab": "WaveAI/Zombies/Walker", "numberToSpawn": 3})"},
            6, "Zombies,Humans");
  ASSERT_EQ(wave.Ai.size(), 2u);
  EXPECT_EQ(wave.Ai[0].template_, world.resources().Load<platform::Template>("WaveAI/Zombies/Walker"));
  EXPECT_EQ(wave.Ai[0].numberToSpawn, 5);
  EXPECT_EQ(wave.Ai[1].template_->name(), "Rifleman");
  EXPECT_EQ(wave.Ai[1].numberToSpawn, 1);
  EXPECT_EQ(wave.msg, "Incoming");
  EXPECT_EQ(wave.numberToSpawn, 6);
  // Errors are logged with this prefix, so its absence means that no text was refused.
  EXPECT_FALSE(world.log().Contains("Wave:"));
}

TEST(Wave, TextsThatAreNotSavedEnemiesOfTheEnemyFoldersAreSkippedWithAnErrorLine) {
  // In order: no JSON, a prefab that is not a string, a path climbing out of the enemy folder, a
  // path that never starts in it, and a template that is not there.
  const char* texts[] = {
      "not json at all",
      R"({"prefab": 12, "numberToSpawn": 1})",
      R"({"prefab": "WaveAI/../templates/offline/ZombieRagdoll", "numberToSpawn": 1})",
      R"({"prefab": "templates/offline/ZombieRagdoll", "numberToSpawn": 1})",
      R"({"prefab": "WaveAI/Zombies/Nobody", "numberToSpawn": 1})",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    // A new world for each text gives an empty log, so the error line found belongs to this text.
    platform::TestWorld world;
    world.MakeCurrent();
    Wave wave("Incoming", {text}, 1, "Zombies");
    EXPECT_TRUE(wave.Ai.empty());
    EXPECT_TRUE(world.log().Contains("Wave:"));
  }
}

TEST(Wave, FolderListsSplitOnCommasWithoutEmptyNames) {
  std::vector<std::string> names;
  // Covers a leading, a doubled and a trailing comma at once; the order of the names is kept.
  for (const auto& f : SplitFolderList(",Zombies,,Humans,")) names.push_back(f.Folder);
  EXPECT_EQ(names, (std::vector<std::string>{"Zombies", "Humans"}));
  EXPECT_TRUE(SplitFolderList("").empty());
}

}  // namespace
}  // namespace game::testing
