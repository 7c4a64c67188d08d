// The offline enemies as a player meets them on the shipped maps, from the login screen: they appear where he
// does not see them come, and they walk round a prop put in their way after the map has loaded.

#include <set>
#include <string>

#include "ai/AI.h"
#include "core/m_PrefsHandler.h"
#include "journeys/journey.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/character_controller.h"
#include "platform/resources.h"
#include "singleplayer/AiSpawner.h"
#include "singleplayer/SinglePlayerDamage.h"
#include "singleplayer/UnlockLists.h"

namespace game::testing {
namespace {

// Closer than this an enemy the player has a clear view of pops up before his eyes.
constexpr float kCloseRange = 20;

struct OfflineMap {
  const char* button;
  const char* scene;
};

class OfflineEnemies : public Journey, public ::testing::WithParamInterface<OfflineMap> {
 protected:
  // A guest whose progress has opened every map, in a match of that mode against zombies on this map.
  platform::TestWorld& InAMatch(const char* modeButton, const char* mode) {
    auto& game = Guest();
    game.MakeCurrent();
    m_PrefsHandler::SetString(unlocks::ModesKey("Zombies"), "SpFind Object;SpKill a number of zombies;SpTime;SpWave;");
    m_PrefsHandler::SetString(unlocks::MapsKey("Zombies", mode), ";SpEmpire;SpDocks;SpQuarry;SpFarm;");
    EXPECT_TRUE(Click(game, "Play offline"));
    EXPECT_TRUE(StepUntilScene(game, "Singleplayer menu")) << Scene(game) << " " << Popup(game) << Errors(game);
    EXPECT_TRUE(Click(game, "Zombies"));
    Step(2);
    EXPECT_TRUE(Click(game, modeButton));
    Step(2);
    EXPECT_TRUE(Click(game, "Choose a map") && Click(game, GetParam().button) && Click(game, "Start"));
    EXPECT_TRUE(StepUntilScene(game, GetParam().scene)) << Scene(game) << " " << Popup(game) << Errors(game);
    EXPECT_TRUE(StepUntilShown(game, "$ 2500", 2)) << Describe(Texts(game));
    return game;
  }

  static std::vector<platform::GameObject*> Enemies() {
    std::vector<platform::GameObject*> placed;
    for (const auto& enemy : AiSpawner::Instance()->aiAlive)
      if (enemy && enemy->activeInHierarchy()) placed.push_back(enemy.get());
    return placed;
  }

  // Keeps the player alive and standing where he was put.
  static void Hold(platform::GameObject& player, platform::vec3 at) {
    player.GetComponent<SinglePlayerDamage>()->hp = 100;
    player.transform().SetPosition(at);
  }
};

// The player stands on each spawn point in turn and then a few steps in front of it, looking at it, while the
// enemies are killed as they come so that the map keeps filling up again.
TEST_P(OfflineEnemies, AppearOutOfThePlayersSightAndNeverOnHim) {
  auto& game = InAMatch("Find objects", "SpFind Object");
  frame = 1.0f / 20;
  auto player = game.FindWithTag("Player");
  ASSERT_TRUE(player);
  float playerRadius = player->GetComponent<platform::CharacterController>()->radius;
  std::vector<platform::vec3> points;
  for (const auto& point : AiSpawner::Instance()->waveSpawnPoints) points.push_back(point->position());
  ASSERT_GE(points.size(), 2u);

  std::set<const platform::GameObject*> seen;
  int appeared = 0;
  for (int round = 0; round < 2; ++round)
    for (size_t p = 0; p < points.size(); ++p) {
      // On the point itself, then five metres towards the middle of the map, facing the point.
      platform::vec3 towardsMiddle = glm::normalize(platform::vec3(-points[p].x, 0, -points[p].z));
      platform::vec3 at = points[p] + (round == 0 ? platform::vec3(0) : towardsMiddle * 5.0f) + platform::vec3(0, 0.1f, 0);
      Hold(*player, at);
      Face(game, *player, points[p] + platform::vec3(0, 1.2f, 0));
      for (int f = 0; f < 30; ++f) {
        Hold(*player, at);
        Step();
        for (auto* enemy : Enemies()) {
          if (!seen.insert(enemy).second) continue;
          ++appeared;
          platform::vec3 apart = enemy->transform().position() - player->transform().position();
          float distance = glm::length(platform::vec3(apart.x, 0, apart.z));
          EXPECT_GT(distance, playerRadius) << "an enemy appeared on the player at point " << p;
          if (distance < kCloseRange) {
            EXPECT_FALSE(InClearView(game, enemy->transform().position() + platform::vec3(0, 1.2f, 0)))
                << "an enemy appeared " << distance << " m before the player's eyes near point " << p;
          }
        }
        // Those seen are killed at once, so more come.
        if (f % 8 == 7)
          for (auto* enemy : Enemies()) enemy->GetComponent<AI>()->ApplyDamage(100000);
      }
    }
  EXPECT_GE(appeared, static_cast<int>(points.size()) * 3) << "too few enemies came to tell";
}

// A container is dropped across the way of an enemy chasing the player; the enemy walks round it to him.
TEST_P(OfflineEnemies, WalkRoundAPropPlacedInTheirWayAfterTheMapLoaded) {
  auto& game = InAMatch("Survive a time", "SpTime");
  frame = 1.0f / 30;
  auto player = game.FindWithTag("Player");
  ASSERT_TRUE(player);
  platform::vec3 stand = player->transform().position();
  platform::GameObject* chaser = nullptr;
  ASSERT_TRUE(StepUntil([&] {
    Hold(*player, stand);
    for (auto* enemy : Enemies()) {
      platform::vec3 apart = enemy->transform().position() - stand;
      float distance = glm::length(platform::vec3(apart.x, 0, apart.z));
      if (enemy->GetComponent<AI>()->state == AI::States::Attack && distance > 10 && distance < 16) chaser = enemy;
    }
    return chaser != nullptr;
  }, 60)) << "no enemy came for the player";

  platform::vec3 from = chaser->transform().position();
  platform::vec3 way = glm::normalize(platform::vec3(stand.x - from.x, 0, stand.z - from.z));
  platform::vec3 middle = (from + stand) * 0.5f;
  float yaw = std::atan2(way.x, way.z);
  platform::quat across = glm::angleAxis(yaw, platform::vec3(0, 1, 0));
  auto container = game.resources().LoadContent<platform::Template>("templates/props/Container");
  ASSERT_TRUE(container);
  auto& prop = game.Instantiate(*container, platform::vec3(middle.x, 1.3f, middle.z), across);
  const platform::vec3 half = prop.transform().localScale() * 0.5f;
  platform::Ref<platform::GameObject> followed(*chaser);
  float radius = chaser->GetComponentInChildren<platform::NavMeshAgent>()->radius;
  bool walkedIn = false;
  bool reached = StepUntil([&] {
    Hold(*player, stand);
    if (!followed) return false;
    platform::vec3 local = glm::inverse(across) * (followed->transform().position() - prop.transform().position());
    walkedIn = walkedIn || (std::abs(local.x) < half.x && std::abs(local.z) < half.z);
    platform::vec3 apart = followed->transform().position() - stand;
    return glm::length(platform::vec3(apart.x, 0, apart.z)) < 1.4f + radius + 0.5f;
  }, 20);
  ASSERT_TRUE(followed) << "the enemy died on the way";
  EXPECT_FALSE(walkedIn) << "the enemy walked through the container";
  EXPECT_TRUE(reached) << "the enemy never came round the container";
}

INSTANTIATE_TEST_SUITE_P(ShippedMaps, OfflineEnemies,
                         ::testing::Values(OfflineMap{"Empire", "SpEmpire"}, OfflineMap{"Docks", "SpDocks"},
                                           OfflineMap{"Quarry", "SpQuarry"}, OfflineMap{"Farm", "SpFarm"}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
}  // namespace game::testing
