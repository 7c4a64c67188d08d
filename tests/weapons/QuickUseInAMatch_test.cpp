// The quick knife in a match on the online map: the first stab of a life as the others see it, and a quick
// use cut short by climbing into a vehicle.

#include <string>
#include <vector>

#include "match/online_match.h"
#include "net/RoomProtocol.h"
#include "net/WeaponSync.h"
#include "platform/field_codec.h"
#include "platform/animation.h"
#include "vehicles/VehicleBehaviour.h"
#include "vehicles/vehicle_room.h"
#include "weapons/WeaponManager.h"

namespace game::testing {
namespace {

// Counts the stabs a third-person weapon is told to replay.
class StabSpy : public platform::Behaviour {
 public:
  // Points at the test's own counter, which all spies share, so it must be set before a message
  // arrives and outlive the spies.
  int* stabs = nullptr;
  // Registers the handler under the message name the network code uses, so a relayed stab reaches
  // the spy like any other component on the weapon.
  static void Describe(platform::TypeInfo<StabSpy>& t) { t.message(protocol::message::syncKnife, &StabSpy::syncKnife); }
  void syncKnife(float) { ++*stabs; }
};
PLATFORM_COMPONENT(StabSpy);

class QuickUseInAMatch : public OnlineMatch {
 protected:
  static WeaponManager& Inventory(platform::TestWorld& w) { return *Local(w, WeaponManager::instance); }
};

// Alice stabs in her own world while the spies listen in Bob's, on his copy of her character. The
// clip is checked on the stabbing side and the relay on the watching side.
TEST_F(QuickUseInAMatch, TheFirstStabOfALifePlaysItsClipAndIsRelayedToTheOthers) {
  auto& alice = Play("alice", 1);
  auto& bob = Play("bob", 2);
  WeaponScript& knife = *Inventory(alice).allWeapons.at(WeaponManager::kKnife);
  bob.MakeCurrent();
  int stabs = 0;
  // Inactive weapons get a spy too, since the knife need not be shown yet when the stab arrives.
  // The total must still be one, so a stab replayed by two weapons would fail.
  for (const auto& weapon : CharacterOf(bob, "alice")->GetComponentsInChildren<WeaponSync>(true))
    weapon->gameObject().AddComponent<StabSpy>().stabs = &stabs;
  alice.input().Tap("F");
  bool clip = false;
  for (int frame = 0; frame < 60; ++frame) {
    Step();
    auto view = knife.weaponAnimation ? knife.weaponAnimation->GetComponent<platform::Animation>() : nullptr;
    // The clip may be over before the 60 frames are, so having seen it playing once is remembered.
    clip = clip || (view && view->IsPlaying("Fire"));
  }
  EXPECT_TRUE(clip) << "the stab's clip";
  EXPECT_EQ(stabs, 1) << "relayed to the others";
}

TEST_F(QuickUseInAMatch, AQuickKnifeCutShortByClimbingIntoAVehicleLeavesTheGunReady) {
  auto& alice = Play("alice", 1);
  alice.MakeCurrent();
  auto& truck = *alice.Find("Tank")->GetComponent<VehicleBehaviour>();
  StandBeside(*CharacterOf(alice, "alice"), truck);
  StepSeconds(0.2f);
  alice.input().Tap("F");
  StepSeconds(0.6f);  // the knife in hand
  // Climbs in while the quick use is still under way, so the normal return to the gun is
  // interrupted.
  alice.input().Tap("E");
  StepSeconds(1);
  ASSERT_TRUE(truck.IsBeingDriven);
  alice.input().Tap("E");
  StepSeconds(1);
  ASSERT_FALSE(truck.IsBeingDriven);

  WeaponManager& inventory = Inventory(alice);
  EXPECT_FALSE(inventory.UsingKnifeOrNade);
  // Collects the index of every active weapon. Comparing with a list of one catches an empty hand
  // as well as a knife left showing beside the gun.
  std::vector<int> shown;
  for (int i = 0; i < static_cast<int>(inventory.allWeapons.size()); ++i)
    if (inventory.allWeapons[i]->gameObject().activeSelf()) shown.push_back(i);
  EXPECT_EQ(shown, std::vector<int>{inventory.index}) << "the gun alone in hand";
  WeaponScript& gun = *inventory.SelectedWeapon;
  // Compared with the count after firing, so the test does not depend on how full the clip is.
  int loaded = gun.machineGun.bulletsLeft;
  alice.input().SetMouseButton(0, true);
  StepSeconds(0.3f);
  alice.input().SetMouseButton(0, false);
  EXPECT_LT(gun.machineGun.bulletsLeft, loaded) << "it fires";
  int before = inventory.index;
  alice.input().Tap("M");
  StepSeconds(0.6f);
  EXPECT_NE(inventory.index, before) << "it switches";
  // Puts the character back beside the vehicle, so that climbing in again does not depend on where
  // it was set down.
  StandBeside(*CharacterOf(alice, "alice"), truck);
  StepSeconds(0.5f);
  alice.input().Tap("E");
  StepSeconds(1);
  EXPECT_TRUE(truck.IsBeingDriven) << "it climbs in again";
}

}  // namespace
}  // namespace game::testing
