// Whole games in which the killing blow lands inside the shooter's own hit: the master's bullet kills a bot
// (its death destroys the bot over the network at once, on the master's own client), and an armed offline
// enemy's bullet takes the player's last health. Both games must go on to what follows the kill.

#include <algorithm>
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
#include "platform/camera.h"
#include "platform/net/network.h"
#include "platform/physics/physics_world.h"

namespace game::testing {
namespace {

using platform::GameObject;
using platform::Ref;
using platform::TestWorld;
using platform::vec3;

// How a player joins a match of the mode: the buttons its team choice offers, the one the host and the guest
// click, and the buttons it must not offer.
struct BotMode {
  const char* button;
  const char* mode;
  std::vector<std::string> offered;
  const char* hostJoins;
  const char* guestJoins;
};

const std::vector<std::string> kTeamButtons = {"Join Red", "Join Blue", "Play"};

class KillingBlow : public Journey {
 protected:
  // The host makes a match of the mode with two bots for each player and a kill limit of one, as the lobby's
  // pickers would set them, and the guest joins it; both join as the mode's team choice offers and stand in the
  // map.
  void Meet(TestWorld& host, TestWorld& guest, const BotMode& m) {
    ASSERT_TRUE(HostMatch(host, m.button, [] {
      ConnectMenu::instance->maxAi = 2;
      ConnectMenu::instance->maxKills = 1;
    }));
    ASSERT_TRUE(JoinTheMatch(guest));
    Step(5);
    for (auto* w : {&host, &guest})
      for (const auto& button : kTeamButtons)
        EXPECT_EQ(Shows(*w, button), std::ranges::count(m.offered, button) == 1) << button << " on the team choice";
    ASSERT_TRUE(Click(host, m.hostJoins));
    ASSERT_TRUE(Click(guest, m.guestJoins));
    ASSERT_TRUE(StepUntil([&] { return OwnCharacter(host) && OwnCharacter(guest); })) << "no characters";
    // The search's way in also shows how many objects there are to find.
    if (m.mode == std::string(protocol::mode::FindObject)) {
      for (auto* w : {&host, &guest}) {
        EXPECT_TRUE(std::ranges::any_of(Texts(*w), [](const std::string& t) { return t.starts_with("Object#: "); }))
            << Describe(Texts(*w));
      }
    }
  }

  static GameObject* OwnCharacter(TestWorld& w) {
    w.MakeCurrent();
    for (const auto& controller : w.FindObjectsOfType<PlayerNetworkController>()) {
      auto view = controller->GetComponent<platform::net::NetworkView>();
      if (view && view->isMine()) return &controller->gameObject();
    }
    return nullptr;
  }

  // The player of w stands in the map and looks through his own eyes, not those of the body he left.
  static bool Sees(TestWorld& w) {
    GameObject* me = OwnCharacter(w);
    auto camera = platform::Camera::main(w);
    return me && camera && &camera->transform().root() == &me->transform();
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

  // The host walks up to a living bot and fires real bullets at its chest until it dies. Bots shoot back: a
  // host they kill comes back after the respawn countdown and goes on.
  void ShootABotDead(TestWorld& host, float waitForBots = 30) {
    Ref<MultiplayerAi> bot;
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(bot = LivingBot(host)); }, waitForBots))
        << "no bot came: " << Errors(host);
    for (int shot = 0; shot < 60 && bot && bot->health > 0; ++shot) {
      ASSERT_TRUE(StepUntil([&] { return Sees(host); }, 10)) << "the host never came back";
      if (!bot) break;  // gone while the host was away
      platform::Transform* chest = bot->transform().Find("Torso");
      vec3 aim = chest ? chest->position() : bot->transform().position() + vec3(0, 1.2f, 0);
      OwnCharacter(host)->transform().SetPosition(ClearShot(host, *bot, aim));
      Step();
      GameObject* me = OwnCharacter(host);
      if (!Sees(host) || !bot) continue;
      Face(host, *me, aim);
      host.input().TapMouseButton(0);
      Step(8);
    }
    ASSERT_TRUE(!bot || bot->health <= 0) << "60 shots from close by never killed the bot";
    Step(2);
  }
};

TEST_F(KillingBlow, TheMastersBulletKillsABotInEveryModeWithBotsAndTheMatchGoesOn) {
  // Two sides in the team match; one way in where everyone is on his own; the players' side only against
  // the bots and against the waves.
  const BotMode modes[] = {
      {"Team Deathmatch", protocol::mode::TDM, {"Join Red", "Join Blue"}, "Join Red", "Join Blue"},
      {"Deathmatch", protocol::mode::DM, {"Play"}, "Play", "Play"},
      {"You Vs Bots", protocol::mode::YouVsBots, {"Join Red"}, "Join Red", "Join Red"},
      {"Gun Game", protocol::mode::GunGame, {"Play"}, "Play", "Play"},
      {"Find Objects", protocol::mode::FindObject, {"Play"}, "Play", "Play"},
      {"Survival", protocol::mode::Survival, {"Join Red"}, "Join Red", "Join Red"}};
  for (const auto& m : modes) {
    SCOPED_TRACE(m.mode);
    worlds.clear();
    auto& host = GuestInLobby(std::string("host ") + m.mode);
    auto& guest = GuestInLobby(std::string("guest ") + m.mode);
    Meet(host, guest, m);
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
