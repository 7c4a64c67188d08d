#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "core/m_PrefsHandler.h"
#include "journeys/journey.h"
#include "platform/touch_button.h"
#include "platform/ui/ui_system.h"
#include "singleplayer/AiSpawner.h"
#include "singleplayer/SinglePlayerGameManager.h"
#include "singleplayer/SinglePlayerDamage.h"
#include "singleplayer/UnlockLists.h"
#include "weapons/Projectile.h"
#include "weapons/WeaponManager.h"
#include "weapons/WeaponScript.h"

namespace game::testing {
namespace {

class OfflineJourney : public Journey {
 protected:
  // Walks up to the station with that tag, faces it and presses E.
  void Visit(platform::TestWorld& game, const char* tag) {
    platform::GameObject& player = *game.FindWithTag("Player");
    platform::vec3 at = game.FindWithTag(tag)->transform().position();
    player.transform().SetPosition(at + platform::vec3(0, -0.9f, -2.5f));
    Step();
    Face(game, player, at);
    game.input().Tap("E");
    Step(2);
  }

  // What the named text of the HUD shows, "" while it is hidden.
  static std::string Showing(platform::TestWorld& game, const std::string& object) {
    game.MakeCurrent();
    for (const auto& item : game.system<platform::ui::UiSystem>().Frame())
      if (item.kind == platform::ui::DrawItem::Kind::Text && item.visible() && item.name == object) return item.shownText;
    return "";
  }

  // The spawner stopped and its enemies gone, so that only what the test does reaches the player.
  // Through the pause menu's settings, as a desktop player switches them on.
  bool SwitchOnTheOnScreenControls(platform::TestWorld& game) {
    game.input().Tap("Tab");
    Step(2);
    return Click(game, "Settings") && Click(game, "On-screen controls") && Click(game, "Back") && Click(game, "Resume");
  }
  static void HoldTheEnemiesBack(platform::TestWorld& game) {
    game.MakeCurrent();
    auto* spawner = AiSpawner::Instance();
    spawner->SetEnabled(false);
    for (auto& enemy : spawner->aiAlive)
      if (enemy) game.Destroy(*enemy);
  }
};

TEST_F(OfflineJourney, APlayerSetsUpAMatchWinsItAndGoesOn) {
  auto& game = Guest();
  ASSERT_TRUE(Click(game, "Play offline"));
  ASSERT_TRUE(StepUntilScene(game, "Singleplayer menu")) << Scene(game) << " " << Popup(game) << Errors(game);
  ASSERT_TRUE(Click(game, "Zombies"));
  ASSERT_TRUE(StepUntilScene(game, "Singleplayer menu"));
  ASSERT_TRUE(Click(game, "Find objects"));
  ASSERT_TRUE(StepUntilScene(game, "Singleplayer menu"));
  ASSERT_TRUE(Click(game, "Choose a map"));
  ASSERT_TRUE(Click(game, "Empire"));
  ASSERT_TRUE(Click(game, "Start"));
  ASSERT_TRUE(StepUntilScene(game, "SpEmpire")) << Scene(game) << " " << Popup(game) << Errors(game);
  EXPECT_TRUE(StepUntilShown(game, "12 | 60", 2)) << "no armed player in the map";
  for (const char* hud : {"Object#: 0/3", "Find 3 Objects Hidded In Map To Complete Mission.", "$ 2500"})
    EXPECT_TRUE(Shows(game, hud)) << hud << " missing from " << Describe(Texts(game));

  ASSERT_TRUE(FindEveryObject(game));
  ASSERT_TRUE(StepUntilShown(game, "Mission complete")) << Describe(Texts(game));
  EXPECT_TRUE(Shows(game, "Object#: 3/3"));
  EXPECT_FALSE(Shows(game, "Press E to pick up")) << "the prompt outlives the player";
  ASSERT_TRUE(Click(game, "Next map"));
  ASSERT_TRUE(StepUntilScene(game, "SpDocks")) << Scene(game) << " " << Popup(game) << Errors(game);
  EXPECT_TRUE(StepUntilShown(game, "12 | 60", 2)) << "no armed player in the next map";
  EXPECT_TRUE(Shows(game, "Object#: 0/3")) << Describe(Texts(game));
  EXPECT_FALSE(Shows(game, "Mission complete"));
}

// The map's stations sell as online, paid with the offline money.
TEST_F(OfflineJourney, AtTheStationsAPlayerBuysHealthAmmunitionGrenadesAndAGun) {
  auto& game = Guest();
  ASSERT_TRUE(StartDefaultOfflineMatch(game)) << Scene(game) << " " << Popup(game) << Errors(game) << Describe(Texts(game));
  auto visit = [&](const char* tag) { Visit(game, tag); };
  auto& manager = *SinglePlayerGameManager::Instance.get();
  visit("BuyHealthAndAmmoObject");
  ASSERT_TRUE(Shows(game, "$500")) << "the health price is shown: " << Describe(Texts(game));
  ASSERT_TRUE(Click(game, "6 grenades"));
  EXPECT_EQ(Popup(game), "You brought 6 nades for $300");
  EXPECT_EQ(manager.upgradePoints(), 2200);

  game.input().SetMouseButton(0, true);
  StepSeconds(0.5f);
  game.input().SetMouseButton(0, false);
  Step();
  EXPECT_FALSE(Shows(game, "12 | 60")) << "the shots were fired";
  visit("BuyHealthAndAmmoObject");
  ASSERT_TRUE(Click(game, "Full ammo"));
  EXPECT_EQ(Popup(game), "You have brought full ammo for $400");
  EXPECT_EQ(manager.upgradePoints(), 1800);

  game.FindWithTag("Player")->GetComponent<SinglePlayerDamage>()->hp = 40;
  visit("BuyHealthAndAmmoObject");
  ASSERT_TRUE(Click(game, "Full health"));
  EXPECT_EQ(Popup(game), "You have brought full hp for $500");
  EXPECT_EQ(manager.upgradePoints(), 1300);

  visit("BuyGunObject");
  ASSERT_TRUE(Click(game, "$900"));
  EXPECT_EQ(Popup(game), "You brought a Shotgun for $900");
  EXPECT_EQ(manager.upgradePoints(), 400);
}

// A zombie player, hurt, sees the seconds until he heals count down; another hit starts them again.
TEST_F(OfflineJourney, AHurtZombiePlayerSeesTheSecondsUntilHeHeals) {
  auto& game = Guest();
  game.MakeCurrent();
  m_PrefsHandler::SetString(unlocks::kEnemies, "Zombies;Humans;ImZombie;");
  m_PrefsHandler::SetString(unlocks::ModesKey("ImZombie"), "SpFind Object;");
  ASSERT_TRUE(Click(game, "Play offline"));
  ASSERT_TRUE(StepUntilScene(game, "Singleplayer menu")) << Popup(game) << Errors(game);
  ASSERT_TRUE(Click(game, "Play a zombie"));
  ASSERT_TRUE(Click(game, "Choose a map"));
  ASSERT_TRUE(Click(game, "Start"));
  ASSERT_TRUE(StepUntilScene(game, "SpEmpire")) << Scene(game) << " " << Popup(game) << Errors(game);
  ASSERT_TRUE(StepUntilShown(game, "$ 2500", 2)) << Describe(Texts(game));
  HoldTheEnemiesBack(game);
  EXPECT_EQ(Showing(game, "Healing"), "") << "nothing to heal yet";

  auto& health = *game.FindWithTag("Player")->GetComponent<SinglePlayerDamage>();
  health.DoDamage(30);
  Step();
  EXPECT_TRUE(Shows(game, "Healing in"));
  EXPECT_EQ(Showing(game, "Healing"), "5");
  StepSeconds(2.1f);
  EXPECT_EQ(Showing(game, "Healing"), "3");
  health.DoDamage(30);
  Step();
  EXPECT_EQ(Showing(game, "Healing"), "5") << "a new hit starts the count again";
  StepSeconds(4.5f);
  EXPECT_EQ(Showing(game, "Healing"), "1");
  EXPECT_EQ(health.hp, 40);
  StepSeconds(1);
  EXPECT_FALSE(Shows(game, "Healing in")) << Describe(Texts(game));
  EXPECT_EQ(health.hp, 100) << "healed as the count ran out";
}

// Down the sights offline, each gun the offline player carries or buys comes to the middle of the view, its
// barrel straight ahead just under the sight line, and goes back to the hip at the next click.
TEST_F(OfflineJourney, DownTheSightsEachGunComesToTheMiddleOfTheView) {
  auto& game = Guest();
  ASSERT_TRUE(StartDefaultOfflineMatch(game)) << Scene(game) << " " << Popup(game) << Errors(game) << Describe(Texts(game));
  HoldTheEnemiesBack(game);
  game.MakeCurrent();
  auto& inventory = *WeaponManager::instance.get();
  auto& view = game.FindWithTag("MainCamera")->transform();
  // The guns of the loadout, then one bought at the station, each taken in hand with the next-gun key.
  for (auto [gun, price] : {std::pair{"Pistol", ""}, {"SMG", ""}, {"Shotgun", "$900"}}) {
    SCOPED_TRACE(gun);
    if (*price) {
      Visit(game, "BuyGunObject");
      ASSERT_TRUE(Click(game, price));
      ASSERT_EQ(Popup(game), std::string("You brought a ") + gun + " for " + price);
      game.FindWithTag("Player")->transform().SetPosition(platform::vec3(0, 0.1f, 0));
      StepSeconds(2.5f);  // till the popup over the station's menu has gone
    }
    for (int tries = 0; tries < 2 && inventory.allWeapons[inventory.index]->weaponName != gun; ++tries) {
      game.input().Tap("Alpha2");
      StepSeconds(1.5f);
    }
    WeaponScript& inHand = *inventory.allWeapons[inventory.index];
    ASSERT_EQ(inHand.weaponName, gun);
    auto muzzle = [&] { return view.InverseTransformPoint(inHand.transform().Find("FirePoint")->position()); };
    const platform::vec3 hip = muzzle();
    EXPECT_GT(hip.x, 0.05f) << "at the hip the gun is held on the right";
    game.input().TapMouseButton(1);
    StepSeconds(0.6f);
    const platform::vec3 aimed = muzzle();
    EXPECT_NEAR(aimed.x, 0, 0.01f) << "the barrel runs along the middle of the view";
    EXPECT_LT(aimed.y, 0);
    EXPECT_GT(aimed.y, -0.06f) << "just under the sights";
    game.input().TapMouseButton(1);
    StepSeconds(0.6f);
    EXPECT_NEAR(muzzle().x, hip.x, 0.01f) << "a second click takes it back to the hip";
  }
}

// Clicks on the pause menu work the menu and never reach the gun: neither the buttons nor the menu's panel
// fire a shot, nor does the click on Resume that hands the game back.
TEST_F(OfflineJourney, ClicksOnThePauseMenuFireNoShot) {
  auto& game = Guest();
  ASSERT_TRUE(StartDefaultOfflineMatch(game)) << Scene(game) << " " << Popup(game) << Errors(game) << Describe(Texts(game));
  HoldTheEnemiesBack(game);
  StepSeconds(1);
  game.MakeCurrent();
  auto& inventory = *WeaponManager::instance.get();
  WeaponScript& gun = *inventory.allWeapons[inventory.index];
  const int loaded = gun.machineGun.bulletsLeft;
  game.input().Tap("Tab");
  Step(2);
  ASSERT_TRUE(Shows(game, "Resume")) << Describe(Texts(game));
  game.input().SetMousePosition(platform::vec2(640, 360));
  game.input().TapMouseButton(0);
  Step(10);
  ASSERT_TRUE(Click(game, "Settings"));
  ASSERT_TRUE(Click(game, "Back"));
  ASSERT_TRUE(Click(game, "Resume"));
  StepSeconds(0.5f);
  EXPECT_EQ(gun.machineGun.bulletsLeft, loaded) << "a click on the menu fired the gun";
  game.input().TapMouseButton(0);
  StepSeconds(0.5f);
  EXPECT_EQ(gun.machineGun.bulletsLeft, loaded - 1) << "back in the game a click fires";
}

// The on-screen controls go with the HUD when the player dies: the end screen shows without them.
TEST_F(OfflineJourney, TheOnScreenControlsLeaveWithTheHudWhenThePlayerDies) {
  auto& game = Guest();
  ASSERT_TRUE(StartDefaultOfflineMatch(game)) << Scene(game) << " " << Popup(game) << Errors(game) << Describe(Texts(game));
  HoldTheEnemiesBack(game);
  ASSERT_TRUE(Shows(game, "Fire")) << "a touch screen shows the on-screen controls: " << Describe(Texts(game));
  game.MakeCurrent();
  game.FindWithTag("Player")->GetComponentInChildren<SinglePlayerDamage>()->DoDamage(1000);
  ASSERT_TRUE(StepUntilShown(game, "You died")) << Describe(Texts(game));
  for (const char* button : {"Fire", "Aim", "Jump", "Reload", "Grenade"}) EXPECT_FALSE(Shows(game, button)) << button;
}

// With the on-screen controls switched on in a window, the cursor stays free to reach them: a click on a
// button works that button and fires no shot, a click on the view fires nothing, the fire button fires, and
// the view turns while the mouse is dragged over it, not while it only moves to a button.
TEST_F(OfflineJourney, InAWindowTheMouseWorksTheOnScreenControls) {
  auto& game = Guest();
  game.system<platform::TouchScreen>().active = false;  // a desktop
  ASSERT_TRUE(StartDefaultOfflineMatch(game)) << Scene(game) << " " << Popup(game) << Errors(game) << Describe(Texts(game));
  HoldTheEnemiesBack(game);
  ASSERT_TRUE(SwitchOnTheOnScreenControls(game));
  StepSeconds(1);
  EXPECT_NE(game.input().cursorLock(), platform::CursorLockMode::Locked) << "the pointer must reach the buttons";

  game.MakeCurrent();
  auto& inventory = *WeaponManager::instance.get();
  WeaponScript& gun = *inventory.allWeapons[inventory.index];
  const int loaded = gun.machineGun.bulletsLeft;
  platform::Transform& body = game.FindWithTag("Player")->transform();
  // The jump button held as a player holds it.
  const auto items = game.system<platform::ui::UiSystem>().Frame();
  const auto jump = std::ranges::find_if(items, [](const auto& i) { return i.shownText == "Jump"; });
  ASSERT_NE(jump, items.end());
  game.input().SetMousePosition(jump->rect.center());
  game.input().SetMouseButton(0, true);
  bool jumping = false;
  for (int i = 0; i < 20; ++i) {
    Step();
    jumping = jumping || game.input().GetKey("Space");
  }
  game.input().SetMouseButton(0, false);
  EXPECT_TRUE(jumping) << "the jump button holds the jump key";
  StepSeconds(1.5f);
  EXPECT_EQ(gun.machineGun.bulletsLeft, loaded) << "a click on the jump button fired the gun";

  const float yaw = body.eulerAngles().y;
  game.input().SetMousePosition(platform::vec2(640, 560));
  game.input().MoveMouse(40, 0);
  Step(2);
  EXPECT_NEAR(body.eulerAngles().y, yaw, 0.01f) << "the pointer moving over the view turned it";
  game.input().SetMouseButton(0, true);
  Step();
  for (int i = 0; i < 10; ++i) {
    game.input().MoveMouse(4, 0);
    Step();
  }
  game.input().SetMouseButton(0, false);
  Step(2);
  EXPECT_GT(std::abs(body.eulerAngles().y - yaw), 1) << "a drag over the view turns it";
  EXPECT_EQ(gun.machineGun.bulletsLeft, loaded) << "a click on the view fired the gun";

  ASSERT_TRUE(Click(game, "Fire"));
  StepSeconds(0.5f);
  EXPECT_EQ(gun.machineGun.bulletsLeft, loaded - 1) << "the fire button fires";
}

// With the on-screen controls switched on in the pause menu's settings, the grenade button throws one of
// the grenades bought and hands the gun back.
TEST_F(OfflineJourney, TheOnScreenGrenadeButtonThrowsAGrenade) {
  auto& game = Guest();
  game.system<platform::TouchScreen>().active = false;  // a desktop
  ASSERT_TRUE(StartDefaultOfflineMatch(game)) << Scene(game) << " " << Popup(game) << Errors(game) << Describe(Texts(game));
  HoldTheEnemiesBack(game);
  EXPECT_FALSE(Shows(game, "Grenade")) << "no on-screen controls on a desktop until switched on";
  ASSERT_TRUE(SwitchOnTheOnScreenControls(game));
  ASSERT_TRUE(Shows(game, "Grenade")) << Describe(Texts(game));

  game.MakeCurrent();
  auto& inventory = *WeaponManager::instance.get();
  WeaponScript& grenades = *inventory.allWeapons[WeaponManager::kGrenade];
  ASSERT_TRUE(Click(game, "Grenade"));
  StepSeconds(1);
  EXPECT_TRUE(game.FindObjectsOfType<Projectile>().empty()) << "no grenade to throw yet";

  Visit(game, "BuyHealthAndAmmoObject");
  ASSERT_TRUE(Click(game, "6 grenades"));
  StepSeconds(0.5f);
  const int gun = inventory.index;
  ASSERT_TRUE(Click(game, "Grenade"));
  StepSeconds(0.6f);
  EXPECT_EQ(game.FindObjectsOfType<Projectile>().size(), 1u);
  EXPECT_EQ(grenades.grenadeLauncher.ammoCount, 5);
  StepSeconds(1.5f);
  EXPECT_EQ(inventory.index, gun) << "the gun comes back";
  EXPECT_FALSE(inventory.UsingKnifeOrNade);
}

}  // namespace
}  // namespace game::testing
