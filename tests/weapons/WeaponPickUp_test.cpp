// Weapons lying in the map, as a player walking over them meets them: the ammunition of carried weapons is
// taken at once, F takes an uncarried one in place of the gun in hand, and the messages and the hint show.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/m_PrefsHandler.h"
#include "platform/physics/rigidbody.h"
#include "platform/resources.h"
#include "platform/test_world.h"
#include "platform/ui/gui.h"
#include "weapons/WeaponItem.h"
#include "weapons/WeaponManager.h"
#include "weapons/WeaponPickUp.h"

namespace game::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using platform::vec3;

// Loads a yard with a player in it and lays ground weapons at the player's feet, so pick-ups
// happen through the ordinary frame steps. Two lists matter: the picker's playerWeapons is the set
// the player can own, and the inventory's allWeapons is what is carried now. A weapon in the first
// but not the second is the kind that F can take.
class GroundWeapons : public ::testing::Test {
 protected:
  void SetUp() override {
    world.MakeCurrent();
    // The preferences are written before the map is loaded, so that objects reading them as they
    // start find these values.
    world.prefs().SetFloat(m_PrefsHandler::Key("sensitivity"), 2);
    world.prefs().SetString("Autofire", "False");
    world.prefs().SetString("Autorun", "False");
    ASSERT_TRUE(world.Load("tests/pickups/yard"));
    picker = &world.Find<WeaponPickUp>();
    inventory = &world.Find<WeaponManager>();
    // What the player template gives the component: its inventory and where a replaced gun leaves the hand.
    picker->weapManager = inventory->Self<WeaponManager>();
    auto& drop = world.CreateObject("Drop Point");
    drop.transform().SetParent(&inventory->transform(), false);
    drop.transform().SetLocalPosition({0.3f, -0.3f, 0.8f});
    picker->spawnObject = drop;
    world.StepFrames(2);
  }

  // Searches the player's set and not the carried weapons, so it also finds a gun that was taken
  // out of the inventory. After a failure it returns the first weapon, because a reference has to
  // refer to something; the set must not be empty.
  WeaponScript& Own(const std::string& name) {
    for (const auto& w : picker->playerWeapons)
      if (w->weaponName == name) return *w;
    ADD_FAILURE() << "no " << name;
    return *picker->playerWeapons.front();
  }
  // A ground weapon laid at the player's feet, as walking into it would meet it.
  platform::Ref<platform::GameObject> Drop(const std::string& weapon, const std::string& name = "") {
    auto tpl = world.resources().LoadContent<platform::Template>("resources/Pickups/" + weapon);
    // ASSERT macros cannot be used in a function that returns a value, so a missing template ends
    // the run.
    if (!tpl) std::abort();
    vec3 feet = picker->transform().position() + vec3(0, 0.1f, 0.3f);
    platform::Ref<platform::GameObject> item = world.Instantiate(*tpl, feet, platform::kIdentity);
    // The new name has to be in place before the frames below, in which the player meets the item.
    if (!name.empty()) item->SetName(name);
    world.StepFrames(2);
    // The reference is empty if the weapon was taken during those two frames, and callers test it
    // for that.
    return item;
  }
  std::vector<std::string> Texts() { return world.system<platform::gui::GuiSystem>().TextsOnScreen(); }
  std::vector<int> Shown() {
    std::vector<int> shown;
    for (size_t i = 0; i < inventory->allWeapons.size(); ++i)
      if (inventory->allWeapons[i]->gameObject().activeSelf()) shown.push_back(static_cast<int>(i));
    return shown;
  }

  platform::TestWorld world;
  // Neither pointer owns its object. Both point into the loaded world and are set in SetUp.
  WeaponPickUp* picker = nullptr;
  WeaponManager* inventory = nullptr;
};

TEST_F(GroundWeapons, ACarriedWeaponTakesTheAmmunitionOfItsGroundVersionWhileItsReserveIsShort) {
  struct Case {
    const char* weapon;
    int before;
    int after;  // magazines hold 30 for the SMG; the launcher counts grenades
  };
  // One magazine or one grenade is added below the limit: 60 + 30 = 90 for the SMG and 2 + 1 = 3
  // for the grenade. At 90 or 3 nothing is taken.
  for (Case c : {Case{"SMG", 60, 90}, {"SMG", 90, 90}, {"Grenade", 2, 3}, {"Grenade", 3, 3}}) {
    SCOPED_TRACE(std::string(c.weapon) + " " + std::to_string(c.before));
    WeaponScript& own = Own(c.weapon);
    // Bound to the counter that this kind of weapon uses, so the later check reads the live value.
    int& reserve = own.GunType == gunType::MACHINE_GUN ? own.machineGun.clips : own.grenadeLauncher.ammoCount;
    reserve = c.before;
    // The message list carries over from case to case, so only its growth is compared.
    size_t messages = picker->actionsList.size();
    auto item = Drop(c.weapon);
    EXPECT_EQ(reserve, c.after);
    bool taken = c.after > c.before;
    EXPECT_EQ(static_cast<bool>(item), !taken) << "a full reserve leaves the weapon on the ground";
    ASSERT_EQ(picker->actionsList.size(), messages + (taken ? 1 : 0));
    if (taken) {
      EXPECT_EQ(picker->actionsList.back(), "Picked ammo for | " + std::string(c.weapon));
    }
    // A weapon left on the ground would still lie at the player's feet in the next case.
    if (item) world.Destroy(*item);
  }
}

TEST_F(GroundWeapons, FTakesAnUncarriedWeaponInPlaceOfTheGunInHandAndThrowsThatOut) {
  // A player whose set holds a gun they no longer carry, as after an earlier swap.
  WeaponScript& smg = Own("SMG");
  // Removed only from the carried list. The SMG stays in the player's set, so the ground version
  // can still be matched to it.
  std::erase(inventory->allWeapons, smg.Self<WeaponScript>());
  ASSERT_EQ(inventory->SelectedWeapon->weaponName, "Pistol");
  auto item = Drop("SMG");
  EXPECT_TRUE(item) << "an uncarried weapon waits for F";
  world.StepFrames(20);
  std::string hint = "Press `Action` to pick  |  SMG";
  auto* shown = world.system<platform::gui::GuiSystem>().Find(hint);
  ASSERT_NE(shown, nullptr);
  // Ten pixels a character: the 30 characters of this hint make a width of 300, which puts its
  // left edge at 640 - 150 = 490.
  int width = static_cast<int>(hint.size()) * 10;
  EXPECT_EQ(shown->rect.x, 1280 / 2 - width / 2);
  EXPECT_EQ(shown->rect.y, 720 - 205);
  EXPECT_EQ(shown->rect.width, width);
  EXPECT_EQ(shown->rect.height, 45);

  world.input().Tap("F");
  world.StepFrames(1);
  EXPECT_FALSE(item);
  auto grounds = world.FindObjectsOfType<WeaponItem>();
  // The SMG item is gone, so the one ground weapon must be the pistol. The size is asserted first
  // because the lines below index the list.
  ASSERT_EQ(grounds.size(), 1u) << "the gun in hand leaves as its ground version";
  EXPECT_EQ(grounds[0]->name(), "Pistol");
  world.StepFrames(1);
  EXPECT_GT(platform::math::Magnitude(grounds[0]->GetComponent<platform::Rigidbody>()->velocity()), 0) << "thrown";
  world.StepSeconds(1.6f);  // the pick-up's switch and F's quick knife both run their course
  // The SMG takes the pistol's place in entry 2 instead of being added at the end.
  EXPECT_EQ(inventory->allWeapons[2].get(), &smg);
  EXPECT_EQ(Shown(), std::vector<int>{2});
  EXPECT_THAT(Texts(), ::testing::Contains("Picked | SMG"));
  EXPECT_THAT(Texts(), ::testing::Not(::testing::Contains(hint))) << "the SMG is carried now";
}

TEST_F(GroundWeapons, FTakesNothingThatIsCarriedOrThatMatchesNoWeaponOfTheSet) {
  auto carried = Drop("SMG");  // its reserve is full, so it stays
  // The item is an SMG in all but name, so this shows that matching goes by the object's name.
  auto strange = Drop("SMG", "Railgun");
  // A copy, so that any change to the order or content of the carried list shows in the
  // comparison.
  auto before = inventory->allWeapons;
  world.input().Tap("F");
  world.StepSeconds(1.6f);
  EXPECT_TRUE(carried);
  EXPECT_TRUE(strange) << "not the weapon matched before";
  EXPECT_EQ(inventory->allWeapons, before);
  EXPECT_THAT(picker->actionsList, IsEmpty());
  EXPECT_THAT(Texts(), ::testing::Not(::testing::Contains(::testing::StartsWith("Press"))));

  picker->transform().SetPosition({10, 0.1f, 10});
  world.StepFrames(2);
  EXPECT_FALSE(picker->WeaponToPick) << "walking away ends the offer";
}

TEST_F(GroundWeapons, TheFiveNewestMessagesShowUntilTheirTimeIsUp) {
  // Raised so that the second round of drops still finds room in the reserves and is not refused.
  picker->reserveAmmoLimit = 100;
  for (int round = 0; round < 2; ++round)
    for (const char* weapon : {"SMG", "Pistol", "Grenade"}) {
      Own(weapon).machineGun.clips = 0;
      Drop(weapon);
    }
  // Six pick-ups leave six messages. The oldest, the first SMG, is missing here, and the rest run
  // from old to new.
  EXPECT_THAT(Texts(), ElementsAre("Picked ammo for | Pistol", "Picked ammo for | Grenade", "Picked ammo for | SMG",
                                   "Picked ammo for | Pistol", "Picked ammo for | Grenade"));
  auto* top = world.system<platform::gui::GuiSystem>().Find("Picked ammo for | Pistol");
  EXPECT_EQ(top->rect.x, 10);
  // Five rows of 33 pixels and a margin of 10 put the oldest shown message at 720 - 165 - 10 =
  // 545. The same text appears again lower down, and Find is expected to give the upper one.
  EXPECT_EQ(top->rect.y, 720 - 33 * 5 - 10);
  EXPECT_EQ(top->rect.width, 300);
  EXPECT_EQ(top->rect.height, 30);
  world.StepSeconds(5);
  EXPECT_THAT(Texts(), IsEmpty());
}

}  // namespace
}  // namespace game::testing
