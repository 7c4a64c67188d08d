// The inventory: what the player is handed, and switching by wheel, number
// keys and touch slots with the put-away and take-in timing.

#include <functional>
#include <string>
#include <vector>

#include "match/RoomMultiplayerMenu.h"
#include "vehicles/VehicleDetector.h"
#include "weapons_on_test_map.h"

namespace game::testing {
namespace {

// An empty entry gives an empty name instead of being skipped, so positions in the result match
// the entries of the inventory.
std::vector<std::string> Names(const WeaponManager& inventory) {
  std::vector<std::string> names;
  for (const auto& w : inventory.allWeapons) names.push_back(w ? w->weaponName : "");
  return names;
}

TEST_F(WeaponsOnTestMap, OfflineThePlayerCarriesTheFirstFourCatalogueWeaponsWithoutGrenades) {
  EXPECT_EQ(Names(*inventory), (std::vector<std::string>{"Knife", "Grenade", "Pistol", "SMG"}));
  EXPECT_EQ(inventory->index, 2);
  EXPECT_EQ(Shown(), std::vector<int>{2});
  EXPECT_EQ(inventory->SelectedWeapon.get(), &Entry(2));
  // The grenade entry is there from the start, but with nothing to throw.
  EXPECT_EQ(Entry(WeaponManager::kGrenade).grenadeLauncher.ammoCount, 0);
  EXPECT_EQ(inventory->availableWeapons.size(), 4u);
  EXPECT_TRUE(Entry(2).canFire);
  EXPECT_EQ(Entry(2).machineGun.bulletsLeft, Entry(2).machineGun.bulletsPerClip);
  EXPECT_TRUE(inventory->canSwitch);
}

class Switching : public WeaponsOnTestMap {
 protected:
  // Runs the input and checks that the gun in hand stays shown while it is put away, then the next one is.
  void ExpectSwitch(const std::function<void()>& input, int from, int to) {
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(inventory->index, from);
    input();
    world.StepFrames(1);
    // The index moves as soon as the input is handled, while the shown model follows after
    // SwitchTime. Code that reads the index during a switch gets the next gun, not the visible
    // one.
    EXPECT_EQ(inventory->index, to);
    EXPECT_FALSE(inventory->canSwitch);
    EXPECT_FALSE(Entry(from).canFire) << "put away";
    // The samples just before and just after SwitchTime bracket the change of model.
    world.StepSeconds(inventory->SwitchTime - 0.05f);
    EXPECT_EQ(Shown(), std::vector<int>{from});
    world.StepSeconds(0.1f);
    EXPECT_EQ(Shown(), std::vector<int>{to});
    EXPECT_TRUE(inventory->canSwitch);
    EXPECT_TRUE(Entry(to).canFire) << "taken in";
    // SelectedWeapon is checked one frame after the new gun is shown.
    world.StepFrames(1);
    EXPECT_EQ(inventory->SelectedWeapon.get(), &Entry(to));
  }
};

TEST_F(Switching, TheWheelNumberKeysAndTouchSlotsCycleTheGunsOnly) {
  Arm({"Pistol", "SMG", "Shotgun"});  // guns in entries 2 to 4; offline entry 3 is in hand
  auto& in = world.input();
  struct Case {
    const char* name;
    std::function<void()> input;
    int from, to;
  };
  // The cases form a chain: each starts from the entry where the previous one ended, so their
  // order matters. Stepping past either end wraps between 2 and 4 and skips the knife and the
  // grenade in entries 0 and 1.
  const Case cases[] = {
      {"wheel up", [&] { in.Scroll(1); }, 3, 4},
      {"wheel up past the last gun", [&] { in.Scroll(1); }, 4, 2},
      {"M", [&] { in.Tap("M"); }, 2, 3},
      {"2", [&] { in.Tap("Alpha2"); }, 3, 4},
      {"wheel down", [&] { in.Scroll(-1); }, 4, 3},
      {"N", [&] { in.Tap("N"); }, 3, 2},
      {"1 before the first gun", [&] { in.Tap("Alpha1"); }, 2, 4},
      {"touch slot of entry 2", [&] { inventory->TouchSwitchWeapon(2); }, 4, 2},
      {"touch slot of entry 4", [&] { inventory->TouchSwitchWeapon(4); }, 2, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectSwitch(c.input, c.from, c.to);
    world.StepFrames(1);
  }
}

TEST_F(Switching, ASingleGunIsPutAwayAndTakenInAgain) {
  world.Destroy(Entry(3).gameObject());
  // Destroying the object does not shorten the list, so its entry is removed here, leaving one gun
  // in entry 2.
  inventory->allWeapons.pop_back();
  // With the same entry at both ends, the helper still expects the full put-away and take-in.
  ExpectSwitch([&] { world.input().Tap("M"); }, 2, 2);
  world.StepFrames(1);
  ExpectSwitch([&] { world.input().Tap("N"); }, 2, 2);
}

TEST_F(Switching, MAndNInOneFrameRunTwoSwitches) {
  Arm({"Pistol", "SMG", "Shotgun"});
  world.input().Tap("M");
  world.input().Tap("N");
  world.StepFrames(1);
  // M goes from 3 to 4 and N back to 3. If only one of them had run, the index would be 4 or 2.
  EXPECT_EQ(inventory->index, 3);
  world.StepSeconds(inventory->SwitchTime + 0.05f);
  EXPECT_EQ(Shown(), std::vector<int>{3});
}

TEST_F(Switching, NothingSwitchesWhileTheGunReloadsOrTheGunShopIsOpen) {
  Entry(2).machineGun.bulletsLeft = 1;
  Press("R");
  ASSERT_TRUE(Entry(2).isReload);
  Press("M");
  EXPECT_EQ(inventory->index, 2);
  world.StepSeconds(Entry(2).machineGun.reloadTime);
  auto& shop = *RoomMultiplayerMenu::instance->buyGunMenu;
  shop.SetActive(true);
  Press("M");
  EXPECT_EQ(inventory->index, 2);
  shop.SetActive(false);
  world.StepFrames(1);
  Press("M");
  // The same key works once the shop is closed, which shows that the shop was what held it back
  // before.
  EXPECT_EQ(inventory->index, 3);
}

TEST_F(Switching, ATouchSlotWithoutASwitchKeepsTheSelection) {
  // An entry that is not a gun's, or one past the list, starts no switch and must not move the
  // selection away from the gun in hand.
  for (int id : {0, 1, 4, 9, -1}) {
    SCOPED_TRACE(id);
    inventory->TouchSwitchWeapon(id);
    // Waits out a whole switch, so one started by mistake would have changed the shown gun by now.
    world.StepSeconds(inventory->SwitchTime + 0.05f);
    EXPECT_EQ(inventory->index, 2);
    EXPECT_EQ(inventory->SelectedWeapon.get(), &Entry(2));
    EXPECT_EQ(Shown(), std::vector<int>{2});
  }
  Press("M");
  world.StepSeconds(inventory->SwitchTime + 0.05f);
  EXPECT_EQ(Shown(), std::vector<int>{3}) << "one gun in hand after the next switch";
}

TEST_F(Switching, InAVehicleTheWeaponsStayHiddenAndComeBackWithoutATakeIn) {
  auto& detector = world.CreateObject("VehicleDetector").AddComponent<VehicleDetector>();
  world.StepFrames(1);
  inventory->HideAllWeapons();
  detector.mode = VehicleDetector::CameraMode::VehicleChase;
  // Serves as a marker: a take-in would clear it, so finding it still set at the end shows that
  // the pistol was only made visible again.
  Entry(2).aimed = true;
  Press("M");
  world.StepSeconds(1);
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(inventory->index, 2);
  detector.mode = VehicleDetector::CameraMode::FPS;
  world.StepFrames(1);
  EXPECT_EQ(Shown(), std::vector<int>{2});
  EXPECT_TRUE(Entry(2).aimed) << "no take-in";
}

}  // namespace
}  // namespace game::testing
