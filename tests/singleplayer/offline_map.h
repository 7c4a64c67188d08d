#pragma once
// The offline test map with its player, spawner and match manager, a wall clock that follows the frames,
// and helpers to place enemies and drive the player.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "account/Authentication.h"
#include "ai/AI.h"
#include "core/GameResources.h"
#include "match/ConnectMenu.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/resources.h"
#include "platform/test_world.h"
#include "player/FPSMouseLook.h"
#include "singleplayer/AiSpawner.h"
#include "singleplayer/SinglePlayerDamage.h"
#include "singleplayer/SinglePlayerGameManager.h"
#include "singleplayer/WallClock.h"
#include "singleplayer/popups.h"
#include "weapons/WeaponManager.h"

namespace game::testing {

class OfflineMap : public ::testing::Test {
 protected:
  // The wall clock starts on a whole second (local offsets are whole seconds too).
  static constexpr long long kStartOfDay = 8 * 3600;

  void SetUp() override {
    world.MakeCurrent();
    world.time().SetWallClock([this] {
      using namespace std::chrono;
      auto since = duration_cast<system_clock::duration>(duration<double>(world.time().realtimeSinceStartup() + clockShift));
      return base + since;
    });
    auto& connect = world.CreateObject("ConnectMenu");
    settings = &connect.AddComponent<ConnectMenu>();
    auto& auth = world.CreateObject("Authentication");
    account = &auth.AddComponent<Authentication>();
    world.StepFrames(1);
    settings->gameMode = "SpFind Object";
    settings->enemyType = "Zombies";
    settings->aiFolders = "Zombies";
    if (!account->MyAccount) account->MyAccount.emplace();
  }

  // Loads the map with no mode handed to the spawner, which then waits for the test's own SetGameMode;
  // afterwards the settings name the find-object mode the enemies read. Its player stands at the spawner
  // once the first frame has run.
  void LoadMap() {
    settings->gameMode.clear();
    LoadMatch();
    settings->gameMode = "SpFind Object";
  }

  // Loads a map as a match of the mode the settings hold.
  void LoadMatch(const std::string& map = "SpTestMap") {
    ASSERT_TRUE(world.Load("scenes/" + map));
    world.StepFrames(2);
    ASSERT_TRUE(world.FindWithTag("Player"));
  }

  void AddPopups() { testing::AddPopups(world); }
  // A find-object match without enemies, which only the player's death ends.
  void WithoutEnemies() {
    AddPopups();
    settings->maxAi = 0;
    settings->objectsToFind = 3;
  }

  platform::GameObject& Player() { return *world.FindWithTag("Player"); }
  SinglePlayerDamage& Health() { return *Player().GetComponent<SinglePlayerDamage>(); }
  AiSpawner& Spawner() { return *AiSpawner::Instance(); }
  SinglePlayerGameManager& Manager() { return *SinglePlayerGameManager::Instance.get(); }

  // Puts the player's feet at `feet` facing +z.
  void PlaceAt(platform::vec3 feet) {
    Player().transform().SetPosition(feet);
    world.StepFrames(1);
  }

  // Hands the player a pistol and an SMG, the SMG in hand.
  void Arm() {
    std::vector<Weapon> loadout;
    for (const char* name : {"Knife", "Grenade", "Pistol", "SMG"})
      for (const auto& w : GameResources::instance->GameWeapons)
        if (w.Name == name) loadout.push_back(w);
    settings->Loadout = loadout;
    world.Find<WeaponManager>().ReInit();
    world.StepSeconds(1);
  }

  // Turns the player's body and the camera's pitch so that the view's centre lies on `point`.
  void AimAt(platform::vec3 point) {
    auto camera = platform::Camera::main(world);
    platform::vec3 to = point - camera->transform().position();
    float yaw = std::atan2(to.x, to.z) * platform::math::kRad2Deg;
    Player().transform().SetRotation(platform::math::Euler(0, yaw, 0));
    float down = std::atan2(-to.y, std::sqrt(to.x * to.x + to.z * to.z)) * platform::math::kRad2Deg;
    camera->transform().parent()->gameObject().GetComponent<FPSMouseLook>()->rotationY = -down;
    world.StepFrames(1);
  }

  // An enemy from "WaveAI/<path>" standing at `at`.
  AI& Enemy(const std::string& path, platform::vec3 at) {
    auto tpl = world.resources().Load<platform::Template>("WaveAI/" + path);
    EXPECT_TRUE(tpl) << path;
    auto& enemy = world.Instantiate(*tpl, at, platform::kIdentity);
    return *enemy.GetComponent<AI>();
  }

  // Steps until the condition holds or `seconds` have passed; whether it held.
  template <class F>
  bool StepUntil(F condition, float seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      if (condition()) return true;
      world.StepFrames(1);
    }
    return condition();
  }

  std::vector<std::string> Played() {
    std::vector<std::string> names;
    for (const auto& v : world.system<platform::AudioSystem>().played()) names.push_back(v.clipName);
    return names;
  }
  int TimesPlayed(const std::string& clip) {
    int n = 0;
    for (const auto& name : Played()) n += name == clip ? 1 : 0;
    return n;
  }

  platform::TestWorld world;
  ConnectMenu* settings = nullptr;
  Authentication* account = nullptr;
  double clockShift = 0;  // seconds the wall clock is set ahead of the frames
  std::chrono::system_clock::time_point base{std::chrono::seconds(1700006400 + static_cast<long long>(kStartOfDay))};
};

}  // namespace game::testing
