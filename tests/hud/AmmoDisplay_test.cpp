// The ammunition text and the weapon slot grid of the test map's HUD, as the player arms, switches and
// drives.

#include <string>
#include <utility>
#include <vector>

#include "../weapons/weapons_on_test_map.h"
#include "hud/AmmoDisplay.h"
#include "match/RoomMultiplayerMenu.h"
#include "match/online_match.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_system.h"

namespace game::testing {
namespace {

// The tests arm the player through the inherited helpers, let the world step, and then compare
// what the HUD shows with the guns carried. The text is read back from the UI system under the
// name "Ammo", while the slots are read straight from the children of the display's grid. In each
// slot child 0 holds the gun's icon and child 1 the selection marker. The last test uses a fixture
// of its own, with two clients in one room.
class AmmoDisplayTest : public WeaponsOnTestMap {
 protected:
  void SetUp() override {
    WeaponsOnTestMap::SetUp();
    ammo = &*AmmoDisplay::instance.get();
  }
  std::string AmmoText() { return world.system<platform::ui::UiSystem>().ShownText("Ammo"); }
  platform::Transform& grid() { return ammo->weaponsAvailableGrid->transform(); }
  platform::ui::Image& Part(int slot, int child) {
    return *grid().GetChild(slot).GetChild(child).gameObject().GetComponent<platform::ui::Image>();
  }
  // Which slots show the selected marker.
  std::vector<bool> Marked() {
    std::vector<bool> marked;
    // The result has one entry per slot in grid order, so comparing it with a literal vector
    // checks the number of slots as well as the marks.
    for (int i = 0; i < grid().childCount(); ++i) marked.push_back(Part(i, 1).sprite == ammo->weaponSelectedSprite);
    return marked;
  }
  AmmoDisplay* ammo = nullptr;
};

TEST_F(AmmoDisplayTest, ShowsTheAmmunitionOfTheWeaponInHandByItsKind) {
  struct Case {
    const char* gun;
    void (*load)(WeaponScript&);
    const char* text;
  };
  // The shotgun case also sets machineGun.clips to 99. Reading "35 | 15" therefore proves that the
  // numbers come from the fields of the weapon's own kind.
  const Case cases[] = {
      {"SMG", [](WeaponScript& w) { w.machineGun.bulletsLeft = 7, w.machineGun.clips = 120; }, "7 | 120"},
      {"Shotgun", [](WeaponScript& w) { w.ShotGun.bulletsLeft = 35, w.ShotGun.clips = 15, w.machineGun.clips = 99; },
       "35 | 15"},
      {"GrenadeLauncher", [](WeaponScript& w) { w.grenadeLauncher.ammoCount = 2; }, "2"},
      {"Knife", [](WeaponScript&) {}, "\u221E"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gun);
    Arm({"Pistol", c.gun});
    // Loading has to follow Arm, because InHand must already be the gun of this case.
    c.load(InHand());
    world.StepFrames(1);
    EXPECT_EQ(AmmoText(), c.text);
  }
}

TEST_F(AmmoDisplayTest, TheGridHasASlotPerGunWithItsIconAndMarksTheGunInHand) {
  Arm({"Pistol", "SMG", "Shotgun"});
  ASSERT_EQ(grid().childCount(), 3);
  const char* guns[] = {"Pistol", "SMG", "Shotgun"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Part(i, 0).sprite.texture, Catalogue(guns[i]).Icon) << guns[i];
    EXPECT_TRUE(world.system<platform::ui::UiSystem>().IsDrawn(grid().GetChild(i).gameObject().name()));
  }
  EXPECT_EQ(Marked(), (std::vector<bool>{false, true, false})) << "the second gun was taken in";

  Press("N");
  // A switch takes SwitchTime to finish. The first press goes from index 1 to 0, the second from 0
  // round to 2.
  world.StepSeconds(inventory->SwitchTime);
  EXPECT_EQ(Marked(), (std::vector<bool>{true, false, false}));
  for (int i = 0; i < 3; ++i) {
    platform::Color c = grid().GetChild(i).gameObject().GetComponent<platform::ui::Image>()->color;
    EXPECT_NEAR(c.r, 17 / 255.0f, 1e-6f);
    EXPECT_NEAR(c.a, 101 / 255.0f, 1e-6f);
  }
  Press("N");
  world.StepSeconds(inventory->SwitchTime);
  EXPECT_EQ(Marked(), (std::vector<bool>{false, false, true})) << "round to the last gun";
}

TEST_F(AmmoDisplayTest, OfflineThePhysicsStepKeepsTheFirstTwoSlotsOnTheGunInHand) {
  Arm({"Pistol", "SMG", "Shotgun"});
  ASSERT_FALSE(RoomMultiplayerMenu::instance->isActiveAndEnabled()) << "offline the match manager is off";
  // This marks the third slot while the SMG at index 1 stays in hand. Offline, slots 0 and 1 are
  // then set again from the hand and slot 2 keeps its mark, which leaves two marked.
  ammo->SetGunColor(2);
  world.StepSeconds(0.1f);
  EXPECT_EQ(Marked(), (std::vector<bool>{false, true, true}));

  RoomMultiplayerMenu::instance->SetEnabled(true);  // as in a room
  ammo->SetGunColor(2);
  world.StepSeconds(0.1f);
  EXPECT_EQ(Marked(), (std::vector<bool>{false, false, true}));
}

TEST_F(AmmoDisplayTest, WhileDrivingTheTextAndTheSlotsStandStill) {
  Arm({"Pistol", "SMG"});
  InHand().machineGun.bulletsLeft = 9;
  world.StepFrames(1);
  std::string shown = AmmoText();
  // The mode changes before the bullets and the third gun do, so both changes have to leave the
  // display alone.
  ammo->mode = AmmoDisplayMode::Vehicle;
  InHand().machineGun.bulletsLeft = 3;
  Arm({"Pistol", "SMG", "Shotgun"});
  EXPECT_EQ(AmmoText(), shown);
  EXPECT_EQ(grid().childCount(), 2);

  ammo->mode = AmmoDisplayMode::Player;
  ammo->SetGuns();
  world.StepFrames(1);
  EXPECT_EQ(grid().childCount(), 3);
  EXPECT_NE(AmmoText(), shown);
}

class AmmoDisplayInARoom : public OnlineMatch {};

TEST_F(AmmoDisplayInARoom, EachClientsDisplayIsItsOwnPlayersWhateverCharactersJoinLater) {
  platform::TestWorld& alice = Play("alice", 1);
  platform::TestWorld& bob = Play("bob", 2);
  StepSeconds(0.5f);
  for (auto [w, name] : {std::pair{&alice, "alice"}, std::pair{&bob, "bob"}}) {
    SCOPED_TRACE(name);
    // Both characters must be present, or finding the right owner below would prove nothing.
    ASSERT_EQ(CharacterCount(*w), 2);
    AmmoDisplay* display = Local(*w, AmmoDisplay::instance).get();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(&display->transform().root().gameObject(), CharacterOf(*w, name));
    EXPECT_EQ(display->weaponsAvailableGrid, Manager(*w).weaponsAvailableGrid);
    EXPECT_FALSE(w->system<platform::ui::UiSystem>().ShownText("Ammo").empty());
  }
}

}  // namespace
}  // namespace game::testing
