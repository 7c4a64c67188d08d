// The scene spawners as a map loads: which templates appear where, and the places a spawn manager uses up.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/test_world.h"
#include "singleplayer/Spawner.h"

namespace game {
namespace {

class SceneSpawners : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(world.Load("tests/singleplayer/spawners"));
    world.StepFrames(1);
  }
  // The dressing created from the folder, each as "<name> at x,z".
  std::multiset<std::string> Dressing() {
    std::multiset<std::string> found;
    for (auto* root : world.RootObjects()) {
      const std::string& name = root->name();
      if (name.rfind("Crate", 0) != 0 && name.rfind("Barrel", 0) != 0) continue;
      auto p = root->transform().position();
      found.insert(std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.z)));
    }
    return found;
  }
  platform::TestWorld world;
};

TEST_F(SceneSpawners, DressTheirPlacesOnceWithTemplatesOfTheirFolder) {
  auto dressing = Dressing();
  EXPECT_EQ(dressing.size(), 2u + 4u + 1u);
  for (const char* corner : {"-20,-20", "20,-20", "20,20", "-20,20"}) EXPECT_EQ(dressing.count(corner), 1u) << corner;
  EXPECT_EQ(dressing.count("0,-30"), 1u) << "the lone spawner dresses its own place";

  // The manager used two different places of five and removed them.
  int placesLeft = world.Find("Pick Two")->transform().childCount();
  EXPECT_EQ(placesLeft, 3);
  std::set<std::string> used;
  for (const auto& at : dressing)
    if (at.size() > 2 && at.substr(at.size() - 3) == ",10") used.insert(at);
  EXPECT_EQ(used.size(), 2u);
  for (int i = 0; i < placesLeft; ++i) {
    auto p = world.Find("Pick Two")->transform().GetChild(i).position();
    EXPECT_EQ(used.count(std::to_string(static_cast<int>(p.x)) + ",10"), 0u) << "a place left is one not used";
  }
  EXPECT_TRUE(world.log().Contains("no templates in the resource folder \"Nothing\"")) << "an empty folder is reported";
}

TEST_F(SceneSpawners, AManagerAskedForMoreThanItHasUsesEveryPlaceOnce) {
  auto& manager = world.CreateObject("Pick Many");
  for (int i = 0; i < 3; ++i) {
    auto& place = world.CreateObject("Place");
    place.transform().SetParent(&manager.transform());
    place.transform().SetPosition({100.0f + i, 0, 0});
    place.AddComponent<Spawner>().m_folder = "Scenery";
  }
  manager.SetActive(false);  // wakes with its number set
  manager.AddComponent<SpawnManager>().m_numberToSpawn = 5;
  manager.SetActive(true);
  world.StepFrames(1);
  EXPECT_EQ(manager.transform().childCount(), 0);
  int far = 0;
  for (const auto& at : Dressing()) far += at.rfind("10", 0) == 0 ? 1 : 0;
  EXPECT_EQ(far, 3);
  EXPECT_TRUE(world.log().Contains("SpawnManager: asked for 5 spawns with only 3 spawners"));
}

// Each offline map is dressed as it loads: two of its five crate places, its three wall props and its corner.
TEST(ShippedSceneSpawners, DressEveryOfflineMapAsItLoads) {
  for (const char* map : {"scenes/SpEmpire", "scenes/SpDocks"}) {
    SCOPED_TRACE(map);
    platform::TestWorld world;
    world.MakeCurrent();
    ASSERT_TRUE(world.Load(map));
    world.StepFrames(2);
    int dressing = 0;
    for (auto* root : world.RootObjects())
      if (root->name().rfind("Crate", 0) == 0 || root->name().rfind("Barrel", 0) == 0) ++dressing;
    EXPECT_EQ(dressing, 2 + 3 + 1);
    auto crates = world.Find("Random Crates");
    ASSERT_TRUE(crates);
    EXPECT_EQ(crates->transform().childCount(), 3) << "the two places used are gone";
  }
}

}  // namespace
}  // namespace game
