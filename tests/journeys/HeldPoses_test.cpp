// How another player sees a character hold its gun: the arms take the pose of the kind of gun in hand (a
// pistol in both hands at the chest, a rifle by its grip and fore end, a heavy gun further out and lower),
// the right hand on the grip of the gun shown.

#include <string>

#include "core/GameResources.h"
#include "journeys/journey.h"
#include "match/ConnectMenu.h"
#include "net/PlayerNetworkController.h"
#include "platform/animation.h"
#include "platform/net/network.h"
#include "weapons/WeaponManager.h"
#include "weapons/WeaponScript.h"

namespace game::testing {
namespace {

class HeldPoses : public Journey {
 protected:
  // w's copy of the character of the player whose client is owner.
  static PlayerNetworkController* CopyOf(platform::TestWorld& w, platform::TestWorld& owner) {
    const auto* player = platform::net::Network::Of(owner).client().LocalPlayer();
    for (const auto& copy : w.FindObjectsOfType<PlayerNetworkController>()) {
      auto view = copy->GetComponent<platform::net::NetworkView>();
      if (player && view && view->owner().actor == player->actor) return copy.get();
    }
    return nullptr;
  }
  // The owner's loadout past the knife, grenade and pistol becomes this gun, taken in hand.
  void Carry(platform::TestWorld& owner, const std::string& name) {
    owner.MakeCurrent();
    auto& loadout = ConnectMenu::instance->Loadout;
    loadout.resize(WeaponManager::kFirstGun);
    for (const Weapon& gun : GameResources::instance->GameWeapons)
      if (gun.Name == name) loadout.push_back(gun);
    auto& inventory = *WeaponManager::instance.get();
    inventory.ReInit();
    StepSeconds(1.5f);
    if (inventory.allWeapons[inventory.index]->weaponName != name) {
      owner.input().Tap("Alpha1");  // the pistol
      StepSeconds(1.5f);
    }
    StepSeconds(1);
  }
};

TEST_F(HeldPoses, AnotherPlayerHoldsEachKindOfGunInItsOwnPoseHandOnTheGrip) {
  auto& host = GuestInLobby("host");
  auto& guest = GuestInLobby("guest");
  ASSERT_TRUE(HostMatch(host, "Team Deathmatch"));
  ASSERT_TRUE(JoinTheMatch(guest));
  Step(5);
  ASSERT_TRUE(Click(host, "Join Red"));
  ASSERT_TRUE(Click(guest, "Join Blue"));
  StepSeconds(2);

  struct Case {
    const char* gun;
    const char* pose;
    float reach;  // how far ahead of the right hand the left holds, at least
  };
  for (Case c : {Case{"AssaultRifle", "GunIdle", 0.15f}, Case{"LMG", "Heavy_Idle", 0.2f}, Case{"Pistol", "Pistol_Idle", -1}}) {
    SCOPED_TRACE(c.gun);
    Carry(host, c.gun);
    guest.MakeCurrent();
    PlayerNetworkController* copy = CopyOf(guest, host);
    ASSERT_TRUE(copy);
    ASSERT_TRUE(copy->currentActiveWeapon);
    ASSERT_EQ(copy->currentActiveWeapon->name(), c.gun);
    auto body = copy->GetComponentInChildren<platform::Animation>();
    EXPECT_TRUE(body->IsPlaying(c.pose));
    platform::Transform& root = copy->transform();
    platform::Transform& gun = *copy->currentActiveWeapon->transform().Find("Model");
    platform::vec3 right = root.InverseTransformPoint(root.Find("Body/Model/Skeleton/Hips/Spine/Chest/Shoulder.R/Forearm.R/Hand.R")->position());
    platform::vec3 left = root.InverseTransformPoint(root.Find("Body/Model/Skeleton/Hips/Spine/Chest/Shoulder.L/Forearm.L/Hand.L")->position());
    platform::vec3 grip = root.InverseTransformPoint(gun.position());
    EXPECT_LT(platform::math::Distance(right, grip), 0.06f) << "the right hand on the grip";
    if (c.reach > 0) EXPECT_GT(left.z - right.z, c.reach) << "the left hand out on the fore end";
    else EXPECT_LT(platform::math::Distance(left, right), 0.1f) << "both hands on the pistol";
  }
}

}  // namespace
}  // namespace game::testing
