// Whole games in which the killing blow lands inside the shooter's own hit: the master's bullet kills a bot
// (its death destroys the bot over the network at once, on the master's own client), and an armed offline
// enemy's bullet takes the player's last health. Both games must go on to what follows the kill.

#include <cmath>
#include <string>
#include <vector>

#include "ai/AI.h"
#include "journeys/journey.h"
#include "match/ConnectMenu.h"
#include "net/MultiplayerAi.h"
#include "net/MultiplayerWaveManager.h"
#include "net/PlayerNetworkController.h"
#include "net/RoomProtocol.h"
#include "platform/net/network.h"
#include "platform/physics/physics_world.h"

namespace game::testing {
namespace {

using platform::GameObject;
using platform::Ref;
using platform::TestWorld;
using platform::vec3;

class KillingBlow : public Journey {
 protected:
  // The host makes a match of the mode with two bots for each player and a kill limit of one, as the lobby's
  // pickers would set them, and the guest joins it; both take a team and stand in the map.
  void Meet(TestWorld& host, TestWorld& guest, const std::string& modeButton) {
    ASSERT_TRUE(HostMatch(host, modeButton, [] {
      ConnectMenu::instance->maxAi = 2;
      ConnectMenu::instance->maxKills = 1;
    }));
    ASSERT_TRUE(JoinTheMatch(guest));
    Step(5);
    ASSERT_TRUE(Click(host, "Join Red"));
    // Against the waves every player is on the one side.
    bool oneSide = modeButton == "Survival";
    EXPECT_EQ(Shows(guest, "Join Blue"), !oneSide);
    ASSERT_TRUE(Click(guest, oneSide ? "Join Red" : "Join Blue"));
    ASSERT_TRUE(StepUntil([&] { return OwnCharacter(host) && OwnCharacter(guest); })) << "no characters";
  }

  static GameObject* OwnCharacter(TestWorld& w) {
    w.MakeCurrent();
    for (const auto& controller : w.FindObjectsOfType<PlayerNetworkController>()) {
      auto view = controller->GetComponent<platform::net::NetworkView>();
      if (view && view->isMine()) return &controller->gameObject();
    }
    return nullptr;
  }

  // A bot or zombie of w standing in the map, alive.
  static Ref<MultiplayerAi> LivingBot(TestWorld& w) {
    w.MakeCurrent();
    for (const auto& bot : w.FindObjectsOfType<MultiplayerAi>())
      if (bot->health > 0 && bot->transform().position().y > -100) return bot;
    return nullptr;
  }

  // Where to stand 4 m from the bot with nothing between the eye and the aim.
  static vec3 ClearShot(TestWorld& w, MultiplayerAi& bot, vec3 aim) {
    auto& physics = w.system<platform::PhysicsWorld>();
    const platform::Transform& root = bot.transform().root();
    for (int turn = 0; turn < 8; ++turn) {
      float yaw = platform::math::kDeg2Rad * 45.0f * static_cast<float>(turn);
      vec3 feet = vec3(aim.x + 4 * std::sin(yaw), 0.1f, aim.z + 4 * std::cos(yaw));
      vec3 eye = feet + vec3(0, 1.6f, 0);
      float distance = platform::math::Distance(eye, aim);
      auto hit = physics.Raycast(eye, (aim - eye) / distance, distance + 1);
      if (hit && hit->root.get() == &root) return feet;
    }
    return vec3(aim.x, 0.1f, aim.z - 4);
  }

  // The host walks up to a living bot and fires real bullets at its chest until it dies.
  void ShootABotDead(TestWorld& host, float waitForBots = 30) {
    Ref<MultiplayerAi> bot;
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(bot = LivingBot(host)); }, waitForBots))
        << "no bot came: " << Errors(host);
    for (int shot = 0; shot < 60 && bot && bot->health > 0; ++shot) {
      GameObject* me = OwnCharacter(host);
      ASSERT_TRUE(me) << "the host died before its bot";
      platform::Transform* chest = bot->transform().Find("Torso");
      vec3 aim = chest ? chest->position() : bot->transform().position() + vec3(0, 1.2f, 0);
      me->transform().SetPosition(ClearShot(host, *bot, aim));
      Step();
      Face(host, *me, aim);
      host.input().TapMouseButton(0);
      Step(8);
    }
    ASSERT_TRUE(!bot || bot->health <= 0) << "60 shots from close by never killed the bot";
    Step(2);
  }
};

struct BotMode {
  const char* button;
  const char* mode;
};

TEST_F(KillingBlow, TheMastersBulletKillsABotInEveryModeWithBotsAndTheMatchGoesOn) {
  const BotMode modes[] = {{"Team Deathmatch", protocol::mode::TDM}, {"Deathmatch", protocol::mode::DM},
                           {"You Vs Bots", protocol::mode::YouVsBots}, {"Gun Game", protocol::mode::GunGame},
                           {"Find Objects", protocol::mode::FindObject}, {"Survival", protocol::mode::Survival}};
  for (const auto& m : modes) {
    SCOPED_TRACE(m.mode);
    worlds.clear();
    auto& host = GuestInLobby(std::string("host ") + m.mode);
    auto& guest = GuestInLobby(std::string("guest ") + m.mode);
    Meet(host, guest, m.button);
    if (HasFatalFailure()) return;
    ShootABotDead(host);
    if (HasFatalFailure()) return;
    EXPECT_EQ(Scene(host), "Outpost");
    EXPECT_EQ(Scene(guest), "Outpost");
    // The kill limit of one ends the round of the kill-counting modes: the end screen, then a new round.
    bool limited = m.mode == std::string(protocol::mode::TDM) || m.mode == std::string(protocol::mode::DM) ||
                   m.mode == std::string(protocol::mode::YouVsBots);
    if (limited) {
      EXPECT_TRUE(StepUntilShown(host, "YOU WIN", 5)) << Describe(Texts(host));
      EXPECT_TRUE(StepUntil([&] { return !Shows(host, "YOU WIN") && OwnCharacter(host); }, 15))
          << "no next round: " << Describe(Texts(host));
    }
    // The match goes on: the master kills the next bot too.
    ShootABotDead(host);
    if (HasFatalFailure()) return;
    EXPECT_EQ(Scene(host), "Outpost");
    EXPECT_EQ(Scene(guest), "Outpost");
  }
}

// Offline against armed humans: an enemy's bullet takes the player's last health inside its own hit.
TEST_F(KillingBlow, AnArmedOfflineEnemyShootsThePlayerDeadAndTheEndScreenLeadsToTheNextMatch) {
  auto& game = GuestFacingHumans();
  ASSERT_EQ(Scene(game), "SpEmpire");

  Ref<AI> enemy;
  auto armed = [&] {
    game.MakeCurrent();
    for (const auto& each : game.FindObjectsOfType<AI>())
      if (each->usesGuns && each->health > 0) return enemy = each, true;
    return false;
  };
  ASSERT_TRUE(StepUntil(armed, 30)) << "no armed enemy came: " << Errors(game);
  // The player stands still in the open before it, until its bullets take the last health.
  for (int second = 0; second < 60 && game.FindWithTag("Player"); ++second) {
    Ref<GameObject> player = game.FindWithTag("Player");
    if (!enemy && !armed()) break;
    vec3 at = enemy->transform().position();
    player->transform().SetPosition(at + platform::math::Normalize(vec3(-at.x, 0, -at.z) + vec3(0.01f, 0, 0)) * 6.0f +
                                    vec3(0, 0.1f, 0));
    StepSeconds(1);
  }
  ASSERT_FALSE(game.FindWithTag("Player")) << "a minute in front of an armed enemy never killed the player";
  EXPECT_EQ(Scene(game), "SpEmpire");
  ASSERT_TRUE(StepUntilShown(game, "You died", 10)) << Describe(Texts(game));
  ASSERT_TRUE(Click(game, "Restart"));
  ASSERT_TRUE(StepUntil([&] { return game.FindWithTag("Player") && Scene(game) == "SpEmpire"; }, 10))
      << Scene(game) << " " << Describe(Texts(game)) << Errors(game);
  EXPECT_TRUE(StepUntilShown(game, "12 | 60", 3)) << "the next match has an armed player: " << Describe(Texts(game));
}

}  // namespace
}  // namespace game::testing
