// Long games played by scripted players who shoot, switch, reload, throw grenades and get in and out of
// vehicles, online on Outpost with bots and three client worlds and offline on SpEmpire against armed humans.
// Nothing may crash, and at the end every player can still fire, reload and switch, and every online player
// can still get into a vehicle (the offline maps have none). The game time is BRACKENFALL_SOAK_SECONDS (ten
// minutes is 600); the suite plays less.

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "hud/AmmoDisplay.h"
#include "journeys/journey.h"
#include "match/ConnectMenu.h"
#include "net/MultiplayerAi.h"
#include "net/PlayerNetworkController.h"
#include "player/PlayerDamage.h"
#include "platform/net/network.h"
#include "vehicles/VehicleBehaviour.h"
#include "vehicles/VehicleDetector.h"
#include "vehicles/vehicle_room.h"
#include "weapons/WeaponManager.h"
#include "weapons/WeaponScript.h"

namespace game::testing {
namespace {

using platform::GameObject;
using platform::Ref;
using platform::TestWorld;
using platform::vec3;

// The suite's default: long enough for every action to come round several times and for deaths and
// respawns, short enough for the suite to stay quick.
constexpr float kDefaultSoakSeconds = 40;

float SoakSeconds() {
  const char* set = std::getenv("BRACKENFALL_SOAK_SECONDS");
  float seconds = set ? std::strtof(set, nullptr) : 0;
  return seconds > 0 ? seconds : kDefaultSoakSeconds;
}

class Soak : public Journey {
 protected:
  // w's own character, on foot or in a vehicle; none while dead.
  static GameObject* Own(TestWorld& w) {
    w.MakeCurrent();
    if (!platform::net::Network::Of(w).client().InRoom()) return w.FindWithTag("Player").get();
    for (const auto& controller : w.FindObjectsOfType<PlayerNetworkController>()) {
      auto view = controller->GetComponent<platform::net::NetworkView>();
      if (view && view->isMine()) return &controller->gameObject();
    }
    return nullptr;
  }
  static bool Dying(GameObject& character) {
    auto health = character.GetComponent<PlayerDamage>();
    return health && health->currentHp <= 0;
  }
  // The own inventory.
  static WeaponManager* Weapons(TestWorld& w) {
    w.MakeCurrent();
    return WeaponManager::instance.get().get();
  }
  static VehicleDetector* Detector(TestWorld& w) {
    w.MakeCurrent();
    return VehicleDetector::instance.get().get();
  }
  static bool Driving(TestWorld& w) {
    auto* detector = Detector(w);
    return detector && detector->CurrentVehicle;
  }
  // The rounds in the clip of the weapon in hand, as the HUD shows them ("12 | 60").
  static std::optional<int> Clip(TestWorld& w) {
    w.MakeCurrent();
    auto ammo = AmmoDisplay::instance.get();
    if (!ammo || !ammo->ammoText) return std::nullopt;
    const std::string& text = ammo->ammoText->text;
    if (text.find('|') == std::string::npos) return std::nullopt;
    return std::atoi(text.c_str());
  }
  static std::string InHand(TestWorld& w) {
    auto* weapons = Weapons(w);
    return weapons && weapons->SelectedWeapon ? weapons->SelectedWeapon->weaponName : "";
  }
  static Ref<MultiplayerAi> NearestBot(TestWorld& w, vec3 from) {
    Ref<MultiplayerAi> best;
    float bestDistance = 1e9f;
    for (const auto& bot : w.FindObjectsOfType<MultiplayerAi>()) {
      float d = platform::math::Distance(bot->transform().position(), from);
      if (bot->health > 0 && d < bestDistance) best = bot, bestDistance = d;
    }
    return best;
  }
  static Ref<DrivableVehicle> NearestVehicle(TestWorld& w, vec3 from) {
    Ref<DrivableVehicle> best;
    float bestDistance = 1e9f;
    for (const auto& vehicle : w.FindObjectsOfType<DrivableVehicle>()) {
      float d = platform::math::Distance(vehicle->transform().position(), from);
      if (!vehicle->IsBeingDriven && d < bestDistance) best = vehicle, bestDistance = d;
    }
    return best;
  }

  // One second of the script of player `index`: each player is at another point of the same round of actions.
  void Act(TestWorld& w, int index, int second) {
    GameObject* me = Own(w);
    if (!me) {
      w.input().ReleaseAll();
      if (Shows(w, "Restart")) Click(w, "Restart");
      return;
    }
    switch ((second + index * 3) % 12) {
      case 0:
      case 1:
        // A driver aims with the vehicle's camera, and a falling player looks through the death camera; a
        // player on foot turns to the bot.
        if (auto bot = Driving(w) || Dying(*me) ? nullptr : NearestBot(w, me->transform().position())) {
          if (auto* chest = bot->transform().Find("Torso")) Face(w, *me, chest->position());
        }
        w.input().SetMouseButton(0, true);
        w.input().Hold("W");
        break;
      case 2:
        w.input().SetMouseButton(0, false);
        w.input().Release("W");
        w.input().Tap("R");
        break;
      case 3: w.input().Tap("M"); break;
      case 4: w.input().TapMouseButton(0); break;
      case 5: w.input().Tap("G"); break;
      case 6: w.input().Tap("N"); break;
      case 7:
        if (auto vehicle = NearestVehicle(w, me->transform().position()); vehicle && !Driving(w)) {
          StandBeside(*me, *vehicle);
          Step();
          w.input().Tap("E");
        }
        break;
      case 8:
        if (Driving(w)) w.input().Hold("W");
        break;
      case 10:
        w.input().Release("W");
        if (Driving(w)) w.input().Tap("E");
        break;
      default: break;
    }
  }

  void Play(const std::vector<TestWorld*>& players, float seconds) {
    for (int second = 0; second < static_cast<int>(seconds); ++second) {
      for (size_t i = 0; i < players.size(); ++i) Act(*players[i], static_cast<int>(i), second);
      Step(60);
    }
    for (auto* w : players) w->input().ReleaseAll();
  }

  struct Check {
    bool alive = false;  // the player lived through the whole check
    int before = 0, shot = 0, reloaded = 0;
    std::string held, switched;
    bool entered = false;  // got into a vehicle that stands in the map
  };
  // The player of w, standing again, fires, reloads and switches; the check is over early if it dies.
  Check TryPlaying(TestWorld& w) {
    Check c;
    // A vehicle changes hands a second after the press that asked for it; then the player gets out.
    StepSeconds(1.5f);
    for (int i = 0; i < 3 && Driving(w); ++i) {
      w.input().Tap("E");
      StepSeconds(0.6f);
    }
    if (!Own(w) && Shows(w, "Restart")) Click(w, "Restart");
    if (!StepUntil([&] { return Own(w) && InHand(w) != "" && Clip(w); }, 15)) return c;
    // A death, or the end of a round, puts another character in its place: the check is over early then too.
    Ref<GameObject> life = Own(w);
    auto lives = [&] { return life && Own(w) == life.get(); };
    // A gun with rounds in hand.
    for (int i = 0; i < 6 && (!Clip(w) || *Clip(w) == 0 || InHand(w) == WeaponScript::kHandGrenade); ++i) {
      w.input().Tap("M");
      StepSeconds(2);
    }
    // The counter can still show the last gun while the next is being taken in.
    if (!StepUntil([&] { return !InHand(w).empty(); }, 3)) return c;
    if (!lives() || !Clip(w) || *Clip(w) == 0) return c;
    c.before = *Clip(w);
    w.input().TapMouseButton(0);
    StepSeconds(1);
    if (!lives() || !Clip(w)) return c;
    c.shot = *Clip(w);
    w.input().Tap("R");
    StepSeconds(4);
    if (!lives() || !Clip(w)) return c;
    c.reloaded = *Clip(w);
    c.held = InHand(w);
    w.input().Tap("M");
    StepSeconds(2);
    c.switched = InHand(w);
    if (platform::net::Network::Of(w).client().InRoom()) {
      GameObject* me = Own(w);
      auto vehicle = me ? NearestVehicle(w, me->transform().position()) : nullptr;
      if (!vehicle) return c;
      StandBeside(*me, *vehicle);
      Step();
      // Pressed once the prompt shows, as a player does: a bot passing between takes the look meanwhile.
      StepUntil([&] { return Shows(w, "[E] To Enter") || !Own(w); }, 3);
      w.input().Hold("E");
      StepSeconds(0.3f);
      w.input().Release("E");
      // Another client's vehicle changes hands a second after the press.
      StepUntil([&] { return Driving(w) || !Own(w); }, 2);
      c.entered = Driving(w);
      if (c.entered) {
        StepSeconds(0.6f);
        w.input().Tap("E");
        StepSeconds(1);
      }
    } else {
      c.entered = true;
    }
    c.alive = Own(w) != nullptr;
    return c;
  }
  // Bots may shoot the player during the check: it is played again after the respawn, up to three times.
  void StillPlays(TestWorld& w) {
    Check c;
    for (int attempt = 0; attempt < 3 && !c.alive; ++attempt) c = TryPlaying(w);
    ASSERT_TRUE(c.alive) << "the player never lived through a check: " << Errors(w);
    EXPECT_LT(c.shot, c.before) << "the shot left the clip as it was, with " << c.held;
    EXPECT_GT(c.reloaded, c.shot) << "the reload put nothing in the clip of " << c.held;
    EXPECT_NE(c.switched, c.held) << "the switch kept " << c.held;
    EXPECT_TRUE(c.entered) << "the player could not get into a vehicle: " << Errors(w);
  }
};

TEST_F(Soak, OnlineOnOutpostWithBotsThreePlayersKeepPlaying) {
  std::vector<TestWorld*> players = {&GuestInLobby("host"), &GuestInLobby("second"), &GuestInLobby("third")};
  TestWorld& host = *players[0];
  ASSERT_TRUE(HostMatch(host, "Team Deathmatch", [] { ConnectMenu::instance->maxAi = 2; }));
  for (size_t i = 1; i < players.size(); ++i) ASSERT_TRUE(JoinTheMatch(*players[i]));
  Step(5);
  for (size_t i = 0; i < players.size(); ++i) ASSERT_TRUE(Click(*players[i], i % 2 ? "Join Blue" : "Join Red"));
  ASSERT_TRUE(StepUntil([&] { return Own(host) && Own(*players[1]) && Own(*players[2]); }));

  Play(players, SoakSeconds());
  for (auto* w : players) EXPECT_EQ(Scene(*w), "Outpost") << Errors(*w);
  for (size_t i = 0; i < players.size(); ++i) {
    SCOPED_TRACE(i);
    StillPlays(*players[i]);
  }
}

TEST_F(Soak, OfflineOnSpEmpireAgainstHumansThePlayerKeepsPlaying) {
  auto& game = GuestFacingHumans();
  ASSERT_EQ(Scene(game), "SpEmpire");
  ASSERT_TRUE(StepUntil([&] { return Own(game); }, 3));

  Play({&game}, SoakSeconds());
  EXPECT_EQ(Scene(game), "SpEmpire") << Errors(game);
  StillPlays(game);
}

}  // namespace
}  // namespace game::testing
