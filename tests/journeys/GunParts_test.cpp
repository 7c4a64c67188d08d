// The sights and the camouflage of the guns a loadout hands out, as a player in a match switches them: T
// puts the next sight on the gun in hand, which rides the gun through its clips, Q lays the next camouflage
// on it and on a sniper rifle's barrel wrap, and both come back in the next match.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "core/GameResources.h"
#include "journeys/journey.h"
#include "match/ConnectMenu.h"
#include "platform/presentation.h"
#include "weapons/WeaponManager.h"
#include "weapons/WeaponScript.h"

namespace game::testing {
namespace {

using ::testing::ElementsAre;

class GunParts : public Journey {
 protected:
  // The guest hosts a team match on the shipped map, joins the red side and takes the gun after the pistol
  // in hand with the next-gun key.
  WeaponScript& InAMatch(platform::TestWorld& w) {
    EXPECT_TRUE(HostMatch(w, "Team Deathmatch")) << Describe(Texts(w));
    Step(5);
    EXPECT_TRUE(Click(w, "Join Red"));
    StepSeconds(3);
    w.input().Tap("Alpha2");
    StepSeconds(1.5f);
    w.MakeCurrent();
    return InHand();
  }
  static WeaponScript& InHand() {
    auto& inventory = *WeaponManager::instance.get();
    return *inventory.allWeapons[inventory.index];
  }
  // The loadout's guns past the knife, grenade and pistol become this one, taken in hand.
  WeaponScript& Carry(const std::string& name) {
    auto& loadout = ConnectMenu::instance->Loadout;
    loadout.resize(WeaponManager::kFirstGun);
    for (const Weapon& gun : GameResources::instance->GameWeapons)
      if (gun.Name == name) loadout.push_back(gun);
    WeaponManager::instance->ReInit();
    StepSeconds(1.5f);
    return InHand();
  }
  void Release(platform::TestWorld& w, const char* key) {
    w.input().Hold(key);
    Step(2);
    w.input().Release(key);
    Step(2);
  }
  static platform::Transform& Sights(WeaponScript& gun) { return *gun.transform().Find("Model/Skeleton/Rig/Attachments"); }
  static std::vector<std::string> Shown(WeaponScript& gun) {
    std::vector<std::string> shown;
    platform::Transform& parts = Sights(gun);
    for (int i = 0; i < parts.childCount(); ++i) {
      platform::GameObject& part = parts.GetChild(i).gameObject();
      if (part.activeInHierarchy() && part.GetComponent<platform::MeshRenderer>()->model) shown.push_back(part.name());
    }
    return shown;
  }
  static std::string Camouflage(WeaponScript& gun) {
    const auto& texture = gun.transform().Find("Model")->gameObject().GetComponent<platform::MeshRenderer>()->material.mainTexture;
    return texture ? texture->name() : "";
  }
};

TEST_F(GunParts, TheLoadoutsGunWearsItsSightThroughTheReloadAndTAndQChangeItForTheNextMatchToo) {
  auto& game = GuestInLobby("ann");
  WeaponScript& smg = InAMatch(game);
  ASSERT_EQ(smg.weaponName, "SMG") << "the fresh loadout's gun";
  ASSERT_TRUE(smg.transform().Find("Model/Skeleton/Rig/Attachments")) << "the sights ride the gun's rig";
  EXPECT_THAT(Shown(smg), ElementsAre("Iron Sight"));

  // Through the reload the sight stays on the receiver as the gun's clip tilts it away and back.
  platform::Transform& model = *smg.transform().Find("Model");
  auto sight = [&] { return model.InverseTransformPoint(Sights(smg).position()); };
  const platform::vec3 rest = Sights(smg).localPosition();  // its seat, the rig at rest
  EXPECT_LT(platform::math::Distance(sight(), rest), 0.01f) << "the sight on the gun in hand";
  smg.machineGun.bulletsLeft = 1;
  game.input().Hold("R");
  Step(3);
  game.input().Release("R");
  float furthest = 0;
  ASSERT_TRUE(StepUntil([&] {
    furthest = std::max(furthest, platform::math::Distance(sight(), rest));
    return !smg.isReload;
  }, 5));
  EXPECT_GT(furthest, 0.02f) << "the sight moved with the gun";
  StepSeconds(0.5f);
  EXPECT_LT(platform::math::Distance(sight(), rest), 0.002f) << "and back on its seat after";

  Release(game, "T");
  EXPECT_THAT(Shown(smg), ElementsAre("Red Dot"));
  Release(game, "Q");
  EXPECT_EQ(Camouflage(smg), "Desert");

  // Every gun that takes sights shows the first at first; every gun wears the camouflage of its own choice.
  for (const char* name : {"Carbine", "AssaultRifle", "BattleRifle", "AutoShotgun"}) {
    SCOPED_TRACE(name);
    WeaponScript& gun = Carry(name);
    ASSERT_EQ(gun.weaponName, name);
    EXPECT_THAT(Shown(gun), ElementsAre("Iron Sight"));
    EXPECT_EQ(Camouflage(gun), "Woodland");
  }
  // A sniper rifle's barrel wrap is its camouflage object: on the barrel, and wearing what Q lays on the gun.
  for (const char* name : {"Sniper", "MarksmanRifle"}) {
    SCOPED_TRACE(name);
    WeaponScript& gun = Carry(name);
    ASSERT_EQ(gun.weaponName, name);
    platform::Transform* wrap = gun.transform().Find("Model/Skeleton/Rig/Barrel Wrap");
    ASSERT_TRUE(wrap);
    EXPECT_TRUE(wrap->gameObject().activeInHierarchy());
    Release(game, "Q");
    EXPECT_EQ(Camouflage(gun), "Desert");
    EXPECT_EQ(wrap->gameObject().GetComponent<platform::MeshRenderer>()->material.mainTexture->name(), "Desert");
  }
  WeaponScript& pistol = Carry("MachinePistol");
  ASSERT_EQ(pistol.weaponName, "MachinePistol");
  Release(game, "Q");
  Release(game, "Q");
  EXPECT_EQ(Camouflage(pistol), "Urban");
  Quit(game);

  auto& again = GuestBackInLobby("ann");
  WeaponScript& same = InAMatch(again);
  ASSERT_EQ(same.weaponName, "SMG");
  EXPECT_THAT(Shown(same), ElementsAre("Red Dot")) << "the sight chosen last time";
  EXPECT_EQ(Camouflage(same), "Desert");
}

}  // namespace
}  // namespace game::testing
