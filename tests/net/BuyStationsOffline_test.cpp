// The buy stations in an offline match: the same purchases paid with the single-player money, and the keys
// that close a station while the match runs.

#include <gtest/gtest.h>

#include <string>

#include "net/buy_screen.h"
#include "singleplayer/SinglePlayerDamage.h"
#include "singleplayer/SinglePlayerGameManager.h"
#include "vehicles/vehicle_room.h"

namespace game::testing {
namespace {

constexpr platform::vec3 kAmmoStation{-4, 1, 0};
constexpr platform::vec3 kGunStation{4, 1, 0};

// Plays a single world with no server, so frames are stepped on the world itself. Each test gets a
// freshly loaded match.
class OfflineBuyStations : public ::testing::Test {
 protected:
  void SetUp() override {
    world.MakeCurrent();
    ASSERT_TRUE(world.Load("tests/net/buy_offline"));
    world.StepFrames(2);
  }
  // Walks up to the station, looks at it and presses E.
  void Visit(platform::vec3 station) {
    auto& player = world.Find<SinglePlayerDamage>().gameObject();
    // Stands the player 2.5 units before the station and 0.9 below its centre: for the ammo
    // station at (-4, 1, 0) that is (-4, 0.1, -2.5). The frame that follows lets the new pose take
    // effect before E is pressed.
    StandLookingAt(player, station - platform::vec3(0, 0.9f, 2.5f), station);
    world.StepFrames(1);
    Tap("E");
  }
  void Tap(const char* key) {
    world.input().Tap(key);
    world.StepFrames(2);
  }
  void Press(const std::string& button) {
    // A failed assertion leaves only this helper, and the calling test carries on with its next
    // line.
    ASSERT_TRUE(screen.Press(button)) << button;
    world.StepFrames(1);
  }
  SinglePlayerGameManager& Match() { return world.Find<SinglePlayerGameManager>(); }

  platform::TestWorld world;
  // Declared after world because it is built from it, and members are built in the order of their
  // declaration.
  BuyScreen screen{world};
};

TEST_F(OfflineBuyStations, MoneyEqualToThePriceBuysEachGoodAndLeavesNothing) {
  auto& health = world.Find<SinglePlayerDamage>();
  // One point below full is the highest health that can still be topped up.
  health.hp = 99;
  Match().upgradePoints(500);
  Visit(kAmmoStation);
  ASSERT_TRUE(screen.AmmoPanelOpen()) << "the E that opens the station does not close it";
  EXPECT_EQ(screen.Text("Health Price"), "$500");
  Press("Buy HP");
  EXPECT_EQ(screen.Popup(), "You have brought full hp for $500");
  EXPECT_EQ(health.hp, 100);
  EXPECT_EQ(Match().upgradePoints(), 0);

  // Health is now full and the money would suffice, so only the full health can cause this
  // refusal, which must leave the 500 untouched.
  Match().upgradePoints(500);
  Visit(kAmmoStation);
  Press("Buy HP");
  EXPECT_EQ(screen.Popup(), "You already have full hp");
  EXPECT_EQ(Match().upgradePoints(), 500);

  WeaponScript& gun = screen.Weapon(WeaponManager::kFirstGun + 1);
  gun.machineGun.bulletsLeft = 1;
  // This call sets the balance and does not add to it: the 500 kept after the refusal becomes 400,
  // and the purchase brings it to 0.
  Match().upgradePoints(400);
  Visit(kAmmoStation);
  Press("Buy Ammo");
  EXPECT_EQ(screen.Popup(), "You have brought full ammo for $400");
  EXPECT_EQ(gun.machineGun.bulletsLeft, gun.machineGun.bulletsPerClip);
  EXPECT_EQ(Match().upgradePoints(), 0);

  Match().upgradePoints(300);
  Visit(kAmmoStation);
  Press("Buy Nades");
  EXPECT_EQ(screen.Popup(), "You brought 6 nades for $300");
  EXPECT_EQ(screen.Weapon(WeaponManager::kGrenade).grenadeLauncher.ammoCount, 6);
  EXPECT_EQ(Match().upgradePoints(), 0);
}

TEST_F(OfflineBuyStations, TabOrEClosesAnOpenStationWhileTheMatchRunsButNotOnceItIsOver) {
  // Each round opens the station with E and closes it with the key under test, so E is shown to
  // work both ways.
  for (const char* key : {"E", "Tab"}) {
    SCOPED_TRACE(key);
    Visit(kGunStation);
    ASSERT_TRUE(screen.GunPanelOpen());
    Tap(key);
    EXPECT_FALSE(screen.GunPanelOpen());
  }

  Visit(kAmmoStation);
  ASSERT_TRUE(screen.AmmoPanelOpen());
  // The match ends while the panel is already open, so the two taps test closing and not opening.
  Match().gameOver = true;
  Tap("Tab");
  Tap("E");
  EXPECT_TRUE(screen.AmmoPanelOpen());
}

}  // namespace
}  // namespace game::testing
