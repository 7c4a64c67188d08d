// The buy stations of the online test map as players in a room use them: the ray and E open a station, the
// panel's buttons buy full health, full ammunition and grenades for the room money, and the weapon station's
// tiles sell guns; every purchase closes the panel.

#include <gtest/gtest.h>

#include <string>

#include "core/GameResources.h"
#include "hud/IngameInterface.h"
#include "match/online_match.h"
#include "net/buy_screen.h"
#include "platform/resources.h"
#include "vehicles/vehicle_room.h"

namespace game::testing {
namespace {

constexpr platform::vec3 kAmmoStation{-4, 1, -10};
constexpr platform::vec3 kGunStation{4, 1, -10};

// Adds shopping steps to the online match. They advance frames through the fixture's Step, so the
// server and the other players' worlds move along with the shopper's.
class BuyStations : public OnlineMatch {
 protected:
  // A player in the room with the popup and the sound services the front end brings along.
  platform::TestWorld& Shopper(const std::string& name, int team = 1) {
    auto& w = Play(name, team, "Survival");
    // Play has stepped all the worlds, so the shopper's is made current again before objects are
    // created in it.
    w.MakeCurrent();
    w.Instantiate(*w.resources().LoadContent<platform::Template>("tests/net/BuyServices"));
    Step();
    return w;
  }
  // Walks up to the station, looks at it and presses E.
  void Visit(platform::TestWorld& w, platform::vec3 station) {
    auto character = Manager(w).Player();
    // The character exists only after spawning, and it is dereferenced on the next line.
    ASSERT_TRUE(character);
    // For the ammo station at (-4, 1, -10) the player stands at (-4, 0.1, -12.5), looking at the
    // station's centre. A frame is played before E so that the key meets the new pose.
    StandLookingAt(*character, station - platform::vec3(0, 0.9f, 2.5f), station);
    Step();
    w.input().Tap("E");
    Step(2);
  }
  void Press(platform::TestWorld& w, const std::string& button) {
    ASSERT_TRUE(BuyScreen{w}.Press(button)) << button;
    Step();
  }
  static IngameInterface& Hud(platform::TestWorld& w) { return *Local(w, IngameInterface::instance); }
  // Reads the shopper's own character in the shopper's own world, so it is valid only after Play
  // has spawned one.
  static PlayerDamage& Own(platform::TestWorld& w) { return *Manager(w).Player()->GetComponent<PlayerDamage>(); }
};

// Goes through the two refusals and then the sale, each at its limit: 100 health with money to
// spare, 499 money with low health, and 500 money with 99 health. Each purchase closes the panel,
// so the station is visited again before the next one.
TEST_F(BuyStations, FullHealthIsSoldBelowAHundredForExactlyItsPriceAndRefusedOtherwise) {
  auto& alice = Shopper("alice");
  auto& bob = Shopper("bob", 2);
  BuyScreen screen{alice};
  Visit(alice, kAmmoStation);
  ASSERT_TRUE(screen.AmmoPanelOpen());
  EXPECT_EQ(screen.Text("Health Price"), "$500");
  EXPECT_EQ(screen.Text("Ammo Price"), "$400");
  EXPECT_EQ(screen.Text("Nades Price"), "$300");
  EXPECT_FALSE(Local(alice, GameResources::instance)->CursorLocked()) << "the cursor is free for the panel";

  Hud(alice).upgradePoints(1000);
  Own(alice).currentHp = 100;
  Press(alice, "Buy HP");
  EXPECT_EQ(screen.Popup(), "You already have full hp");
  EXPECT_EQ(screen.PopupSeconds(), 2);
  EXPECT_EQ(Hud(alice).upgradePoints(), 1000);
  EXPECT_FALSE(screen.AmmoPanelOpen()) << "every purchase closes the panel";
  EXPECT_TRUE(Local(alice, GameResources::instance)->CursorLocked());

  // One short of the price. Health is low, so the refusal can only be about money.
  Hud(alice).upgradePoints(499);
  Own(alice).currentHp = 40;
  Visit(alice, kAmmoStation);
  Press(alice, "Buy HP");
  EXPECT_EQ(screen.Popup(), "You need $500 to buy full hp.");
  EXPECT_EQ(screen.PopupSeconds(), 3);
  EXPECT_EQ(Own(alice).currentHp, 40);
  EXPECT_FALSE(screen.AmmoPanelOpen());

  Hud(alice).upgradePoints(500);
  Own(alice).currentHp = 99;
  // Earlier sounds are dropped so that the pick-up sound checked below must come from this visit.
  screen.ForgetSounds();
  Visit(alice, kAmmoStation);
  Press(alice, "Buy HP");
  EXPECT_EQ(screen.Popup(), "You have brought full hp for $500");
  EXPECT_EQ(Own(alice).currentHp, 100);
  EXPECT_EQ(Hud(alice).upgradePoints(), 0);
  EXPECT_EQ(screen.Text("Money"), "+$ 0");
  EXPECT_EQ(screen.LastSound(), "PickUp");
  EXPECT_EQ(screen.LastSoundAt(), kAmmoStation);

  // Leaves time for a change to reach Bob's client before checking that none did. The test does
  // not set his money, so 1000 is what he started with.
  Step(6);
  EXPECT_EQ(Hud(bob).upgradePoints(), 1000) << "each player pays from their own money";
  EXPECT_FALSE(BuyScreen{bob}.AmmoPanelOpen());
}

// Uses the gun's magazine as the sign of a shot: it must stay full while the button is held with
// the panel open and drop once the panel is closed. The refill and its two refusals follow with
// the same guns.
TEST_F(BuyStations, TheGunInHandHoldsItsFireWhileAPanelIsOpenAndAmmunitionRefillsItOnce) {
  auto& alice = Shopper("alice");
  BuyScreen screen{alice};
  Hud(alice).upgradePoints(1000);
  WeaponScript& gun = *screen.Inventory().SelectedWeapon;
  ASSERT_EQ(gun.GunType, gunType::MACHINE_GUN);
  int magazine = gun.machineGun.bulletsPerClip;
  // The check for held fire needs a full magazine to start from, otherwise a missing bullet would
  // prove nothing.
  ASSERT_EQ(gun.machineGun.bulletsLeft, magazine);

  Visit(alice, kAmmoStation);
  alice.input().SetMouseButton(0, true);
  // Half a second is 30 frames with the button held, so a gun that could fire would have time to
  // do so.
  StepSeconds(0.5f);
  EXPECT_EQ(gun.machineGun.bulletsLeft, magazine) << "no shot through the panel";
  // Released before the panel closes, so the shots that follow come from a new press.
  alice.input().SetMouseButton(0, false);
  Press(alice, "Close Buy Menu");
  EXPECT_FALSE(screen.AmmoPanelOpen());
  alice.input().SetMouseButton(0, true);
  StepSeconds(0.5f);
  alice.input().SetMouseButton(0, false);
  // Plays a frame with the button up, so the trigger is released before the refill is tested.
  Step();
  EXPECT_LT(gun.machineGun.bulletsLeft, magazine) << "it fires again once the panel is closed";

  // The first gun gets a large reserve, the others a full magazine and their reserve.
  WeaponScript& second = screen.Weapon(WeaponManager::kFirstGun + 1);
  // Both the magazine and the reserve are run down, because the refill has to restore each of
  // them.
  second.machineGun.bulletsLeft = 3;
  second.machineGun.clips = 0;
  Visit(alice, kAmmoStation);
  Press(alice, "Buy Ammo");
  EXPECT_EQ(screen.Popup(), "You have brought full ammo for $400");
  EXPECT_EQ(gun.machineGun.clips, 999);
  EXPECT_EQ(second.machineGun.bulletsLeft, second.machineGun.bulletsPerClip);
  EXPECT_EQ(second.machineGun.clips, second.machineGun.machineGunDefaultClips);
  // One price covers all the guns: 1000 less 400 leaves 600, although two guns were refilled.
  EXPECT_EQ(Hud(alice).upgradePoints(), 600);

  // Nothing left to refill: the first gun already has its large reserve and grenades are sold apart.
  Visit(alice, kAmmoStation);
  // The remaining 600 would pay for another refill, so the refusal comes from the full guns and
  // not from the money.
  Press(alice, "Buy Ammo");
  EXPECT_EQ(screen.Popup(), "Ammo full!");
  EXPECT_EQ(screen.PopupSeconds(), 2);
  EXPECT_EQ(Hud(alice).upgradePoints(), 600);

  // The guns are still full here, yet the message is about money, so the price is checked before
  // the ammunition.
  Hud(alice).upgradePoints(399);
  Visit(alice, kAmmoStation);
  Press(alice, "Buy Ammo");
  EXPECT_EQ(screen.Popup(), "You need $400 to buy full ammo.");
  EXPECT_EQ(screen.PopupSeconds(), 3);
}

TEST_F(BuyStations, GrenadesAreSoldUpToSixAndTheCounterShowsThem) {
  auto& alice = Shopper("alice");
  BuyScreen screen{alice};
  WeaponScript& grenade = screen.Weapon(WeaponManager::kGrenade);
  // The counter's text is kept as found, so the first refusal can be compared with it without
  // assuming how many grenades a player starts with.
  std::string before = screen.Text("Nades");
  int held = grenade.grenadeLauncher.ammoCount;
  // With six already held, the refusals for money and for a full stock could not be told apart.
  ASSERT_LT(held, 6);

  Hud(alice).upgradePoints(299);
  Visit(alice, kAmmoStation);
  Press(alice, "Buy Nades");
  EXPECT_EQ(screen.Popup(), "You need $300 to buy 6 nades.");
  EXPECT_EQ(screen.PopupSeconds(), 3);
  EXPECT_EQ(grenade.grenadeLauncher.ammoCount, held);
  EXPECT_EQ(screen.Text("Nades"), before) << "a refusal for money leaves the counter alone";

  Hud(alice).upgradePoints(300);
  Visit(alice, kAmmoStation);
  // The purchase fills the stock up to six and does not add six to it, so the result is the same
  // for any smaller number held.
  Press(alice, "Buy Nades");
  EXPECT_EQ(screen.Popup(), "You brought 6 nades for $300");
  EXPECT_EQ(grenade.grenadeLauncher.ammoCount, 6);
  EXPECT_EQ(screen.Text("Nades"), "6");
  EXPECT_EQ(Hud(alice).upgradePoints(), 0);
  EXPECT_FALSE(screen.AmmoPanelOpen());

  // Plenty of money leaves the six grenades just bought as the only reason to refuse.
  Hud(alice).upgradePoints(1000);
  Visit(alice, kAmmoStation);
  Press(alice, "Buy Nades");
  EXPECT_EQ(screen.Popup(), "You already have 6 nades!");
  EXPECT_EQ(screen.PopupSeconds(), 2);
  EXPECT_EQ(Hud(alice).upgradePoints(), 1000);
}

TEST_F(BuyStations, SixGrenadesHeldBeforeAnyPurchaseAreNotSoldAgain) {
  auto& alice = Shopper("alice");
  BuyScreen screen{alice};
  // The count is written straight to the launcher, so the refusal must rest on the grenades held
  // and not on an earlier sale.
  screen.Weapon(WeaponManager::kGrenade).grenadeLauncher.ammoCount = 6;
  Hud(alice).upgradePoints(1000);
  Visit(alice, kAmmoStation);
  Press(alice, "Buy Nades");
  EXPECT_EQ(screen.Popup(), "You already have 6 nades!");
  EXPECT_EQ(Hud(alice).upgradePoints(), 1000);
  EXPECT_EQ(screen.Text("Nades"), "6");
}

TEST_F(BuyStations, TheWeaponStationOpensItsTilesWhichSellAGunForTheRoomMoney) {
  auto& alice = Shopper("alice");
  BuyScreen screen{alice};
  Hud(alice).upgradePoints(1000);
  Visit(alice, kGunStation);
  ASSERT_TRUE(screen.GunPanelOpen());
  screen.ForgetSounds();
  // The tile both chooses and pays: 1000 less 600 leaves 400. The gun bought is then expected at
  // the end of the weapon list.
  Press(alice, "MachinePistol Tile");
  EXPECT_EQ(screen.Popup(), "You brought a MachinePistol for $600");
  EXPECT_EQ(Hud(alice).upgradePoints(), 400);
  EXPECT_EQ(screen.Inventory().allWeapons.back()->weaponName, "MachinePistol");
  EXPECT_FALSE(screen.GunPanelOpen());
  EXPECT_EQ(screen.LastSound(), "TakeIn");

  // Opens the station a second time to leave it without buying, which must close the panel and
  // lock the cursor again.
  Visit(alice, kGunStation);
  ASSERT_TRUE(screen.GunPanelOpen());
  Press(alice, "Close Gun Menu");
  EXPECT_FALSE(screen.GunPanelOpen());
  EXPECT_TRUE(Local(alice, GameResources::instance)->CursorLocked());
}

}  // namespace
}  // namespace game::testing
