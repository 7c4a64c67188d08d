#include <algorithm>

#include "account/Authentication.h"
#include "core/GameResources.h"
#include "journeys/journey.h"
#include "match/ConnectMenu.h"
#include "match/RoomMultiplayerMenu.h"
#include "net/PlayerNetworkController.h"
#include "platform/net/network.h"
#include "platform/ui/ui_system.h"
#include "player/PlayerDamage.h"
#include "weapons/Projectile.h"
#include "weapons/WeaponManager.h"
#include "weapons/WeaponScript.h"

namespace game::testing {
namespace {

class OnlineJourney : public Journey {
 protected:
  // w's copy of the character of the player whose client is owner.
  static platform::GameObject* CharacterOf(platform::TestWorld& w, platform::TestWorld& owner) {
    const auto* player = platform::net::Network::Of(owner).client().LocalPlayer();
    for (const auto& health : w.FindObjectsOfType<PlayerDamage>(true)) {
      auto view = health->GetComponent<platform::net::NetworkView>();
      if (player && view && view->owner().actor == player->actor) return &health->gameObject();
    }
    return nullptr;
  }

  static std::string Name(platform::TestWorld& w) {
    w.MakeCurrent();
    return Authentication::ActiveAccount()->username;
  }

  // A guest hosts a team match and joins the red side.
  bool PlayTeamDeathmatch(platform::TestWorld& host) {
    if (!HostMatch(host, "Team Deathmatch")) return false;
    Step(5);
    if (!Click(host, "Join Red")) return false;
    StepSeconds(3);
    return true;
  }

  // Turns the player of w to the yaw and walks until there holds.
  void Walk(platform::TestWorld& w, float yaw, const std::function<bool(platform::vec3)>& there) {
    platform::GameObject& body = *CharacterOf(w, w);
    body.transform().SetRotation(platform::math::Euler(0, yaw, 0));
    w.input().Hold("W");
    EXPECT_TRUE(StepUntil([&] { return there(body.transform().position()); }, 10)) << body.transform().position().z;
    w.input().Release("W");
    Step(10);
  }

  // The host makes a team match from the lobby; the guest finds it and joins.
  void MeetInAMatch(platform::TestWorld& host, platform::TestWorld& guest) {
    ASSERT_TRUE(HostMatch(host, "Team Deathmatch"));
    ASSERT_TRUE(JoinTheMatch(guest));
    Step(5);
  }
};

TEST_F(OnlineJourney, TwoGuestsMeetInAMatchAndOneKillsTheOther) {
  auto& host = GuestInLobby("host");
  auto& guest = GuestInLobby("guest");
  ASSERT_NO_FATAL_FAILURE(MeetInAMatch(host, guest));

  ASSERT_TRUE(Click(host, "Join Red"));
  ASSERT_TRUE(Click(guest, "Join Blue"));
  EXPECT_FALSE(Shows(host, "Join Red")) << "the team choice stays over the game";
  ASSERT_TRUE(StepUntil([&] {
    auto* copy = CharacterOf(host, guest);
    return copy && !copy->GetComponent<PlayerNetworkController>()->IsSpawnProtected;
  })) << "the guest's character never became fair game on the host";

  // Out of the spawn rooms by their north doors and past the wing walls and exit crates, then the host
  // along the north side up to the guest.
  Walk(host, 0, [](platform::vec3 p) { return p.z > 13; });
  Walk(guest, 0, [](platform::vec3 p) { return p.z > 13; });
  Walk(host, 90, [](platform::vec3 p) { return p.x > 10; });
  platform::GameObject& victim = *CharacterOf(host, guest);
  for (int shot = 0; shot < 40 && CharacterOf(guest, guest); ++shot) {
    if (Shows(host, "0 | 60")) {
      host.input().Tap("R");
      StepSeconds(3);
    }
    Face(host, *CharacterOf(host, host), victim.transform().Find("Chest")->position());
    host.input().TapMouseButton(0);
    Step(15);
  }
  ASSERT_FALSE(CharacterOf(guest, guest)) << "40 shots from close by never killed the guest";
  Step(10);
  const std::string kill = Name(host) + "  killed  " + Name(guest);
  for (auto* w : {&host, &guest}) {
    EXPECT_TRUE(Shows(*w, kill)) << Describe(Texts(*w));
    EXPECT_TRUE(Shows(*w, "Survival Woman  1/50")) << Describe(Texts(*w));
  }
  EXPECT_TRUE(Shows(guest, "Respawn in: 5")) << Describe(Texts(guest));

  for (auto* w : {&host, &guest}) {
    w->input().Tap("Tab");
    Step(2);
    ASSERT_TRUE(Click(*w, "Leave match"));
    EXPECT_TRUE(StepUntilScene(*w, "Main")) << Scene(*w) << " " << Popup(*w) << Errors(*w);
  }
  Step(5);
  EXPECT_TRUE(Shows(host, "Kills: 1")) << Describe(Texts(host));
  EXPECT_TRUE(Shows(guest, "Deaths: 1")) << Describe(Texts(guest));
}

TEST_F(OnlineJourney, AfterADroppedConnectionThePlayerGoesOnlineAgain) {
  auto& host = GuestInLobby("host");
  auto& guest = GuestInLobby("guest");
  ASSERT_NO_FATAL_FAILURE(MeetInAMatch(host, guest));
  ASSERT_TRUE(Click(guest, "Join Blue"));
  Step(30);

  platform::net::Network::Of(guest).client().Disconnect();
  ASSERT_TRUE(StepUntilScene(guest, "Main")) << Errors(guest);
  Step(5);
  ASSERT_TRUE(Click(guest, "Change Region")) << Describe(Texts(guest));
  ASSERT_TRUE(Click(guest, "Europe"));
  EXPECT_TRUE(StepUntil([&] { return platform::net::Network::Of(guest).client().InLobby() && Popup(guest).empty(); }))
      << "still " << Popup(guest);
  ASSERT_TRUE(JoinTheMatch(guest));
  Step(5);
  ASSERT_TRUE(Click(guest, "Join Blue"));
  EXPECT_TRUE(StepUntil([&] { return CharacterOf(host, guest) != nullptr; })) << "the host never saw the guest again";
}

// In a gun game, where the G key throws nothing, the on-screen grenade button throws from the gun in hand.
TEST_F(OnlineJourney, InAGunGameTheOnScreenGrenadeButtonThrows) {
  auto& host = GuestInLobby("host");
  ASSERT_TRUE(HostMatch(host, "Gun Game"));
  Step(5);
  ASSERT_TRUE(Click(host, "Play")) << Describe(Texts(host));
  StepSeconds(3);
  host.MakeCurrent();
  ASSERT_EQ(RoomMultiplayerMenu::instance->gameMode, "GunGame");
  auto& inventory = *WeaponManager::instance.get();
  WeaponScript& grenades = *inventory.allWeapons[WeaponManager::kGrenade];
  const int carried = grenades.grenadeLauncher.ammoCount;
  ASSERT_GT(carried, 0);
  auto thrown = [&] { return host.FindObjectsOfType<Projectile>().size(); };
  host.input().Tap("G");
  StepSeconds(1);
  EXPECT_EQ(thrown(), 0u) << "the G key throws nothing in a gun game";
  ASSERT_TRUE(Click(host, "Grenade"));
  StepSeconds(0.6f);
  EXPECT_EQ(thrown(), 1u);
  EXPECT_EQ(grenades.grenadeLauncher.ammoCount, carried - 1);
}


// Clicks on the pause menu work the menu and never reach the gun, nor does the click that hands the game back.
TEST_F(OnlineJourney, ClicksOnThePauseMenuFireNoShot) {
  auto& host = GuestInLobby("host");
  ASSERT_TRUE(PlayTeamDeathmatch(host)) << Describe(Texts(host));
  host.MakeCurrent();
  auto& inventory = *WeaponManager::instance.get();
  auto& loadout = ConnectMenu::instance->Loadout;
  loadout.resize(WeaponManager::kFirstGun);
  loadout.push_back(GameResources::instance->GameWeapons[3]);  // an automatic, which fires while held
  inventory.ReInit();
  StepSeconds(1.5f);
  WeaponScript& gun = *inventory.allWeapons[inventory.index];
  ASSERT_FALSE(gun.singleFire) << gun.weaponName;
  const int loaded = gun.machineGun.bulletsLeft;
  host.input().Tap("Escape");
  Step(2);
  ASSERT_TRUE(Shows(host, "Resume")) << Describe(Texts(host));
  host.input().SetMousePosition(platform::vec2(640, 360));
  host.input().TapMouseButton(0);
  Step(10);
  // Resume clicked as a player clicks, the button held down for a few frames.
  const auto items = host.system<platform::ui::UiSystem>().Frame();
  const auto resume = std::ranges::find_if(items, [](const auto& i) { return i.shownText == "Resume"; });
  ASSERT_NE(resume, items.end());
  host.input().SetMousePosition(resume->rect.center());
  host.input().SetMouseButton(0, true);
  Step(8);
  host.input().SetMouseButton(0, false);
  StepSeconds(0.5f);
  ASSERT_FALSE(Shows(host, "Resume"));
  EXPECT_EQ(gun.machineGun.bulletsLeft, loaded) << "a click on the menu fired the gun";
  host.input().TapMouseButton(0);
  StepSeconds(0.5f);
  EXPECT_EQ(gun.machineGun.bulletsLeft, loaded - 1) << "back in the game a click fires";
}

// Down the sights in a match, every gun of the catalogue comes to the middle of the view, its barrel straight
// ahead just under the sight line (a scope's a little further under), as a loadout hands it out.
TEST_F(OnlineJourney, DownTheSightsEveryGunComesToTheMiddleOfTheView) {
  auto& host = GuestInLobby("host");
  ASSERT_TRUE(PlayTeamDeathmatch(host)) << Describe(Texts(host));
  host.MakeCurrent();
  auto& inventory = *WeaponManager::instance.get();
  auto& view = host.FindWithTag("MainCamera")->transform();
  auto& loadout = ConnectMenu::instance->Loadout;
  ASSERT_GT(loadout.size(), static_cast<size_t>(WeaponManager::kFirstGun));
  for (const Weapon& gun : GameResources::instance->GameWeapons) {
    if (gun.Name == "Knife" || gun.Name == "Grenade") continue;
    SCOPED_TRACE(gun.Name);
    loadout.resize(WeaponManager::kFirstGun);
    loadout.push_back(gun);
    inventory.ReInit();
    StepSeconds(1.5f);
    WeaponScript& inHand = *inventory.allWeapons[inventory.index];
    ASSERT_EQ(inHand.weaponName, gun.Name);
    auto muzzle = [&] { return view.InverseTransformPoint(inHand.transform().Find("FirePoint")->position()); };
    EXPECT_GT(muzzle().x, 0.05f) << "at the hip the gun is held on the right";
    host.input().TapMouseButton(1);
    StepSeconds(0.6f);
    const platform::vec3 aimed = muzzle();
    EXPECT_NEAR(aimed.x, 0, 0.01f) << "the barrel runs along the middle of the view";
    EXPECT_LT(aimed.y, 0);
    EXPECT_GT(aimed.y, -0.09f) << "just under the sights";
    host.input().TapMouseButton(1);
    StepSeconds(0.6f);
  }
}

}  // namespace
}  // namespace game::testing
