// Every offline mode against every enemy kind, from the login screen through the set-up menu: the chosen
// kind comes, the match is won by playing it, and after leaving to the set-up menu it is played again and lost.

#include <algorithm>
#include <string>

#include "core/m_PrefsHandler.h"
#include "journeys/journey.h"
#include "platform/camera.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/resources.h"
#include "singleplayer/AiSpawner.h"
#include "singleplayer/SinglePlayerDamage.h"
#include "singleplayer/SinglePlayerGameManager.h"
#include "singleplayer/UnlockLists.h"

namespace game::testing {
namespace {

// Where the player aims on an enemy.
constexpr platform::vec3 kHead(0, 1.75f, 0);

struct Case {
  const char* kindButton;
  const char* kind;
  const char* folder;  // where that kind's enemy templates lie
  const char* modeButton;
  const char* mode;
};

class OfflineModeJourney : public Journey, public ::testing::WithParamInterface<Case> {
 protected:
  // A player whose progress has opened every kind and mode, at the set-up menu with this case chosen.
  platform::TestWorld& AtTheSetUp() {
    auto& game = Guest();
    game.MakeCurrent();
    m_PrefsHandler::SetString(unlocks::kEnemies, "Zombies;Humans;ImZombie;");
    for (const char* kind : {"Zombies", "Humans", "ImZombie"})
      m_PrefsHandler::SetString(unlocks::ModesKey(kind), "SpFind Object;SpKill a number of zombies;SpTime;SpWave;");
    EXPECT_TRUE(Click(game, "Play offline"));
    EXPECT_TRUE(StepUntilScene(game, "Singleplayer menu")) << Scene(game) << " " << Popup(game) << Errors(game);
    EXPECT_TRUE(Click(game, GetParam().kindButton));
    Step(2);
    EXPECT_TRUE(Click(game, GetParam().modeButton));
    Step(2);
    return game;
  }

  bool StartOnEmpire(platform::TestWorld& game) {
    if (!Click(game, "Choose a map") || !Click(game, "Empire") || !Click(game, "Start")) return false;
    if (!StepUntilScene(game, "SpEmpire")) {
      ADD_FAILURE() << Scene(game) << " " << Popup(game) << Errors(game);
      return false;
    }
    return StepUntilShown(game, "$ 2500", 2);
  }

  // The enemies in the map, all of the chosen kind.
  std::vector<platform::GameObject*> Enemies(platform::TestWorld& game) {
    game.MakeCurrent();
    std::vector<platform::GameObject*> placed;
    auto* spawner = AiSpawner::Instance();
    if (!spawner) return placed;
    for (const auto& enemy : spawner->aiAlive)
      if (enemy && enemy->activeInHierarchy()) placed.push_back(enemy.get());
    for (auto* enemy : placed)
      if (std::find(kindNames.begin(), kindNames.end(), enemy->name()) == kindNames.end())
        ADD_FAILURE() << enemy->name() << " is not of the kind " << GetParam().kind;
    return placed;
  }

  // At a station, buys what its button says, as a player walks up, presses E and clicks; the menu then closes.
  void Buy(platform::TestWorld& game, const char* station, const char* item) {
    game.input().SetMouseButton(0, false);
    game.input().SetMouseButton(1, false);
    auto player = game.FindWithTag("Player");
    platform::vec3 at = game.FindWithTag(station)->transform().position();
    player->transform().SetPosition(at + platform::vec3(0, -0.9f, -2.5f));
    Step();
    if (!player || !platform::Camera::main(game)) return;  // killed on the way there
    Face(game, *player, at);
    game.input().Tap("E");
    Step(2);
    Click(game, item);
    // And back to the open middle of the map, where the station stands in no line of fire.
    player->transform().SetPosition(platform::vec3(0, 0.1f, 0));
    Step();
  }

  // Walks up to an object to find, faces it and takes it.
  void PickUp(platform::TestWorld& game, platform::GameObject& object) {
    game.input().SetMouseButton(0, false);
    game.input().SetMouseButton(1, false);
    auto player = game.FindWithTag("Player");
    platform::vec3 at = object.transform().position();
    player->transform().SetPosition(at + platform::vec3(0, 0, -2));
    Step();
    Face(game, *player, at);
    Step();
    game.input().Tap("E");
    Step(2);
  }

  // Plays on, fighting the nearest enemy, until done or the time is up; buys ammunition when the gun is
  // empty and health when low, while the money lasts.
  bool Fight(platform::TestWorld& game, const std::function<bool()>& done, float seconds) {
    bool ended = StepUntil([&] {
      if (done()) return true;
      game.MakeCurrent();
      auto player = game.FindWithTag("Player");
      if (!player) return false;
      auto& manager = *SinglePlayerGameManager::Instance.get();
      int money = manager.upgradePoints();
      if (Shows(game, "0 | 0") && money >= 400) {
        Buy(game, "BuyHealthAndAmmoObject", "Full ammo");
        return false;
      }
      if (player->GetComponent<SinglePlayerDamage>()->hp < 60 && money >= 500) {
        Buy(game, "BuyHealthAndAmmoObject", "Full health");
        return false;
      }
      // He goes after the nearest enemy, and shoots at the nearest he sees: one behind a station takes no bullet.
      platform::vec3 me = player->transform().position();
      platform::GameObject* nearest = nullptr;
      platform::GameObject* inView = nullptr;
      auto nearer = [&](platform::GameObject* enemy, platform::GameObject* than) {
        return !than || glm::distance(enemy->transform().position(), me) < glm::distance(than->transform().position(), me);
      };
      for (auto* enemy : Enemies(game)) {
        if (nearer(enemy, nearest)) nearest = enemy;
        if (nearer(enemy, inView) && InClearView(game, enemy->transform().position() + kHead)) inView = enemy;
      }
      for (const auto& line : Texts(game))
        if (line.rfind("0 | ", 0) == 0 && line != "0 | 0") game.input().Tap("R");
      // A while without a kill: the enemy is out of the line of fire, so the player goes after it.
      int kills = AiSpawner::Instance()->Killed();
      if (kills != lastKills) {
        lastKills = kills;
        sinceKill = 0;
      }
      sinceKill += frame;
      if (nearest && sinceKill > 8) {
        platform::vec3 at = nearest->transform().position();
        platform::vec3 back = me - at;
        back.y = 0;
        player->transform().SetPosition(at + glm::normalize(back) * 5.0f + platform::vec3(0, 0.1f, 0));
        sinceKill = 0;
        return false;
      }
      bool near = nearest && glm::distance(nearest->transform().position(), me) < 10;
      if (!near && !manager.activeCollectibleObjects.empty() && manager.activeCollectibleObjects.front()) {
        PickUp(game, *manager.activeCollectibleObjects.front());
        return false;
      }
      // Down the sights, a press a frame, as a player clicks a gun that fires once a press.
      trigger = !trigger && inView != nullptr;
      game.input().SetMouseButton(1, inView != nullptr);
      game.input().SetMouseButton(0, trigger);
      if (inView) {
        Aim(game, *player, inView->transform().position() + kHead);
      } else {
        // Nobody in sight: the player looks around, where the next ones may come from.
        player->transform().Rotate(platform::vec3(0, 90 * frame, 0));
      }
      return false;
    }, seconds);
    game.input().SetMouseButton(0, false);
    game.input().SetMouseButton(1, false);
    Step();
    return ended;
  }

  // Stands still, unarmed in effect, until the enemies have killed the player; those that reach him keep at
  // least their radius apart.
  bool Die(platform::TestWorld& game) {
    game.input().SetMouseButton(0, false);
    float closest = 1e9f, radius = 0;
    bool died = StepUntil([&] {
      if (Shows(game, "You died")) return true;
      auto player = game.FindWithTag("Player");
      if (!player) return false;
      std::vector<platform::GameObject*> near;
      for (auto* enemy : Enemies(game))
        if (glm::distance(enemy->transform().position(), player->transform().position()) < 3) near.push_back(enemy);
      for (size_t i = 0; i < near.size(); ++i)
        for (size_t j = i + 1; j < near.size(); ++j) {
          closest = std::min(closest, glm::distance(near[i]->transform().position(), near[j]->transform().position()));
          radius = near[i]->GetComponentInChildren<platform::NavMeshAgent>()->radius;
        }
      return false;
    }, 120);
    if (radius > 0) {
      EXPECT_GE(closest, radius) << "enemies at the player stood in one another";
    }
    return died;
  }

  void SetUp() override {
    platform::TestWorld scratch;
    for (const auto& tpl : scratch.resources().LoadAll<platform::Template>(std::string("WaveAI/") + GetParam().folder))
      kindNames.push_back(tpl->root().name());
  }

  std::vector<std::string> kindNames;
  bool trigger = false;
  int lastKills = 0;
  float sinceKill = 0;
};

TEST_P(OfflineModeJourney, IsWonByPlayingAndLostByStandingStill) {
  auto& game = AtTheSetUp();
  ASSERT_TRUE(StartOnEmpire(game)) << Describe(Texts(game));
  // A third of the frames for the same time: the match clocks follow the frames.
  frame = 1.0f / 20;
  auto& manager = *SinglePlayerGameManager::Instance.get();
  bool findObjects = std::string(GetParam().mode) == "SpFind Object";
  EXPECT_TRUE(Fight(game, [&] { return manager.wonGame; }, 240)) << Describe(Texts(game));
  ASSERT_TRUE(StepUntilShown(game, "Mission complete", 20)) << Describe(Texts(game));
  if (!findObjects) {
    EXPECT_GT(AiSpawner::Instance()->aiSpawned, 0) << "no enemies came";
  }

  ASSERT_TRUE(Click(game, "Leave"));
  ASSERT_TRUE(StepUntilScene(game, "Singleplayer menu")) << Scene(game) << " " << Popup(game) << Errors(game);
  Step(2);
  ASSERT_TRUE(StartOnEmpire(game)) << Describe(Texts(game));
  ASSERT_TRUE(StepUntil([&] { return !Enemies(game).empty(); }, 30)) << "no enemies came";
  ASSERT_TRUE(Die(game)) << Describe(Texts(game));
  EXPECT_FALSE(Shows(game, "Next map")) << "a lost map opens no next one";
  EXPECT_TRUE(Shows(game, "Restart"));
  ASSERT_TRUE(Click(game, "Leave"));
  EXPECT_TRUE(StepUntilScene(game, "Singleplayer menu")) << Scene(game) << " " << Popup(game) << Errors(game);
}

const Case kCases[] = {
    {"Zombies", "Zombies", "Zombies", "Find objects", "SpFind Object"},
    {"Zombies", "Zombies", "Zombies", "Kill a number", "SpKill a number of zombies"},
    {"Zombies", "Zombies", "Zombies", "Survive a time", "SpTime"},
    {"Zombies", "Zombies", "Zombies", "Waves", "SpWave"},
    {"Humans", "Humans", "Humans", "Find objects", "SpFind Object"},
    {"Humans", "Humans", "Humans", "Kill a number", "SpKill a number of zombies"},
    {"Humans", "Humans", "Humans", "Survive a time", "SpTime"},
    {"Humans", "Humans", "Humans", "Waves", "SpWave"},
    {"Play a zombie", "ImZombie", "Humans", "Find objects", "SpFind Object"},
    {"Play a zombie", "ImZombie", "Humans", "Kill a number", "SpKill a number of zombies"},
    {"Play a zombie", "ImZombie", "Humans", "Survive a time", "SpTime"},
    {"Play a zombie", "ImZombie", "Humans", "Waves", "SpWave"},
};

INSTANTIATE_TEST_SUITE_P(EveryModeAndKind, OfflineModeJourney, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name = std::string(info.param.kind) + "_" + info.param.mode;
  std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)) && c != '_'; });
  return name;
});

}  // namespace
}  // namespace game::testing
