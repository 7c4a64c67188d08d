// Mounted weapons: the driver selects and fires them, volleys come at the weapon's rate until it cools
// down, and the other clients replay what the driver's local weapons fire, harmless.

#include <gtest/gtest.h>

#include "hud/IngameInterface.h"
#include "platform/audio.h"
#include "platform/resources.h"
#include "platform/ui/graphic.h"
#include "weapons/Bullet.h"
#include "weapons/Projectile.h"
#include "match/online_match.h"
#include "vehicles/vehicle_room.h"

namespace game::testing {
namespace {

using platform::net::Network;

// Alice drives and bob watches. Tests drive the real input path, holding keys or the mouse button
// on alice's world and stepping the room, then compare what each client shows.
class VehicleWeaponsTest : public VehicleRoom {
 protected:
  void SetUp() override {
    auto players = Play({{"alice", 1}, {"bob", 2}});
    alice = players[0];
    bob = players[1];
  }
  // alice's vehicle, entered, with its first weapon made a test gun on both clients.
  template <class T>
  T& Drive(const std::string& name, float fireRate = 0.1f, int ammo = 10, float cooldown = 3) {
    T& vehicle = Spawn<T>(*alice, name, {0, 0.3f, 0});
    StepSeconds(1);
    // Both copies are changed, because bob's client replays a volley with its own copy of the
    // weapon. A gun set up only on alice's side would fire something else on his.
    for (auto* w : {alice, bob}) {
      auto& gun = CopyIn(*w, vehicle).Weapons[0];
      gun.Projectile = w->resources().template LoadContent<platform::Template>("tests/vehicles/Shot");
      gun.InstantiateOverNetwork = false;
      gun.FireRate = fireRate;
      gun.AmmoToSpendTilCooldown = ammo;
      gun.Cooldown = cooldown;
    }
    Approach(*alice, vehicle);
    Tap(*alice, "E");
    room.Settle();
    // A gtest ASSERT needs a function that returns void, so a helper that returns a reference has
    // to abort instead.
    if (!vehicle.IsBeingDriven) std::abort();
    return vehicle;
  }
  // Points the vehicle camera down at the ground ahead, or up at the sky.
  void Aim(bool atSky) { Detector(*alice).x = atSky ? -70.0f : 15.0f; }
  static int Shots(platform::TestWorld& w) {
    int shots = 0;
    // Only the test gun's projectile counts, so bullets from other weapons do not disturb the
    // numbers.
    for (const auto& bullet : w.FindObjectsOfType<Bullet>()) shots += bullet->gameObject().name() == "Shot" ? 1 : 0;
    return shots;
  }
  static int Played(platform::TestWorld& w, const std::string& clip) {
    int n = 0;
    for (const auto& voice : w.system<platform::AudioSystem>().played()) n += voice.clipName == clip ? 1 : 0;
    return n;
  }
  static bool Reloading(platform::TestWorld& w) { return Local(w, IngameInterface::instance)->ReloadingSprite->enabled(); }

  platform::TestWorld* alice = nullptr;
  platform::TestWorld* bob = nullptr;
};

TEST_F(VehicleWeaponsTest, FiveVolleysOfTwoThenACooldownWithItsSoundAndSprite) {
  auto& car = Drive<VehicleBehaviour>("Car");
  Aim(false);
  alice->input().SetMouseButton(0, true);
  std::vector<int> volleyFrames;
  for (int frame = 0, before = 0; frame < 60; ++frame) {
    room.Step();
    if (int now = Shots(*alice); now != before) {
      EXPECT_EQ(now - before, 2) << "one shot per muzzle";
      volleyFrames.push_back(frame);
      before = now;
    }
  }
  // Ten shots at two per volley make five volleys. At 0.1 s, or six frames, apart they take about
  // 24 of the 60 frames, and the rest shows that the cooldown holds fire.
  ASSERT_EQ(volleyFrames.size(), 5u);
  for (size_t i = 1; i < volleyFrames.size(); ++i) EXPECT_NEAR(volleyFrames[i] - volleyFrames[i - 1], 6, 1);
  EXPECT_TRUE(Reloading(*alice));
  EXPECT_EQ(Played(*alice, "RifleReload"), 1);
  EXPECT_EQ(car.Weapons[0].CurAmmoSpent, 10);

  // The car's weapon counts again just before its three seconds are over, and fires once they are.
  StepSeconds(2.9f - (60 - volleyFrames.back()) / 60.0f);
  EXPECT_TRUE(Reloading(*alice));
  StepSeconds(0.1f);
  EXPECT_FALSE(Reloading(*alice));
  EXPECT_EQ(car.Weapons[0].CurAmmoSpent, 0);
  int before = Shots(*alice);
  // The button has been held all along, so firing resumes without a new press.
  StepSeconds(0.2f);
  EXPECT_GT(Shots(*alice), before);
}

TEST_F(VehicleWeaponsTest, ACarAimingAtTheSkyHoldsFireAndAHelicopterShootsAtTheLastPointItSaw) {
  auto& car = Drive<VehicleBehaviour>("Car");
  Aim(true);
  alice->input().SetMouseButton(0, true);
  StepSeconds(1);
  EXPECT_EQ(Shots(*alice), 0);
  EXPECT_FALSE(car.IsShooting);
  // Alice lets go of the trigger and leaves the car before Drive puts her into the helicopter,
  // where E must mean entering.
  alice->input().SetMouseButton(0, false);
  StepSeconds(0.5f);
  Tap(*alice, "E");

  auto& helicopter = Drive<HelicopterBehaviour>("Helicopter");
  Aim(false);
  alice->input().SetMouseButton(0, true);
  room.Step();
  platform::vec3 seen = helicopter.lastMousePos;
  EXPECT_LT(seen.y, 0.1f) << "the ground";
  EXPECT_TRUE(helicopter.IsShooting) << "held, between volleys";
  Aim(true);
  StepSeconds(0.5f);
  // The sky gives the ray nothing to hit, so the helicopter keeps its last ground point and goes
  // on shooting at it.
  EXPECT_EQ(helicopter.lastMousePos, seen);
  EXPECT_GT(Shots(*alice), 2);
}

TEST_F(VehicleWeaponsTest, NumberKeysAndMAndNSelectWithinTheList) {
  auto& car = Drive<VehicleBehaviour>("Car");
  Tap(*alice, "2");
  EXPECT_EQ(car.CurrentWeapon, 0) << "there is no second weapon";
  // Slots 1 and 2 are filled with copies of the first weapon, giving a list with indices 0 to 2.
  car.Weapons.resize(3, car.Weapons[0]);
  alice->input().Hold("M");
  // A held key moves one place per frame, so two frames go from 0 to 2. The three frames after
  // that must neither pass the end nor wrap round.
  room.Step(2);
  EXPECT_EQ(car.CurrentWeapon, 2);
  room.Step(3);
  EXPECT_EQ(car.CurrentWeapon, 2);
  alice->input().Release("M");
  alice->input().Hold("N");
  room.Step();
  EXPECT_EQ(car.CurrentWeapon, 1);
  room.Step();
  EXPECT_EQ(car.CurrentWeapon, 0);
  alice->input().Release("N");
  Tap(*alice, "3");
  EXPECT_EQ(car.CurrentWeapon, 2);
  room.Settle();
  EXPECT_EQ(CopyIn(*bob, car).CurrentWeapon, 2) << "the selection is streamed";
}

TEST_F(VehicleWeaponsTest, ACooldownRestartsTheWeaponThatCooledDownWhicheverIsSelected) {
  auto& car = Drive<VehicleBehaviour>("Car", 0.05f, 4, 1);
  // A copy of the test gun, taken before any shot, so both start with the same settings and
  // nothing spent.
  car.Weapons.push_back(car.Weapons[0]);
  Aim(false);
  alice->input().SetMouseButton(0, true);
  room.StepUntil([&] { return Reloading(*alice); });
  alice->input().SetMouseButton(0, false);
  // The count of 2 is a marker. If the end of the cooldown reset the selected weapon instead of
  // the one that ran out, this would become 0 and the first gun would stay at its limit.
  car.Weapons[1].CurAmmoSpent = 2;
  Tap(*alice, "2");
  StepSeconds(1);
  EXPECT_EQ(car.Weapons[0].CurAmmoSpent, 0);
  EXPECT_EQ(car.Weapons[1].CurAmmoSpent, 2) << "the other weapon keeps its count";
}

TEST_F(VehicleWeaponsTest, OtherClientsReplayLocalVolleysHarmlesslyAndSeeNetworkedOnesAsTheyAre) {
  Drive<VehicleBehaviour>("Car");
  Aim(false);
  alice->input().SetMouseButton(0, true);
  StepSeconds(0.4f);
  room.Settle();
  EXPECT_GT(Shots(*bob), 0);
  for (const auto& bullet : alice->FindObjectsOfType<Bullet>()) EXPECT_TRUE(bullet->doDamage);
  for (const auto& bullet : bob->FindObjectsOfType<Bullet>()) EXPECT_FALSE(bullet->doDamage);
  EXPECT_GT(Played(*bob, "SMGFire"), 0) << "the car's gun sound, with every replayed volley";

  // The tank's cannon: a networked shell that only the driver's copy makes harmful; nothing is replayed.
  alice->input().SetMouseButton(0, false);
  // Fire is released and given half a second to end before alice leaves the car, so the shells
  // looked for below can only come from the tank.
  StepSeconds(0.5f);
  Tap(*alice, "E");
  auto& tank = Spawn<VehicleBehaviour>(*alice, "Tank", {20, 0.3f, 0});
  StepSeconds(1);
  Approach(*alice, tank);
  Tap(*alice, "E");
  ASSERT_TRUE(tank.IsBeingDriven);
  Aim(false);
  alice->input().SetMouseButton(0, true);
  int bobsShells = 0;
  // Stops at the first frame in which bob sees a shell, or after one second. The count of 1
  // therefore means that one shot reached him as a single shell.
  for (int frame = 0; frame < 60 && !bobsShells; ++frame) {
    room.Step();
    for (const auto& shell : bob->FindObjectsOfType<Projectile>()) {
      ++bobsShells;
      EXPECT_TRUE(shell->isRemote);
    }
    EXPECT_FALSE(CopyIn(*bob, tank).IsShooting);
  }
  EXPECT_EQ(bobsShells, 1);
  auto ours = alice->FindObjectsOfType<Projectile>();
  ASSERT_EQ(ours.size(), 1u);
  EXPECT_FALSE(ours[0]->isRemote) << "the driver's own shell is the harmful one";
}

class VehicleWeaponsOnTheMap : public OnlineMatch {};

TEST_F(VehicleWeaponsOnTheMap, TheTanksCannonCoolingDownLeavesItsGunsCooldownToEndAndTheGunFiresItsFullRun) {
  auto& alice = Play("alice", 2);
  alice.MakeCurrent();
  auto& truck = *alice.Find("Tank")->GetComponent<VehicleBehaviour>();
  StandBeside(*CharacterOf(alice, "alice"), truck);
  StepSeconds(0.2f);
  alice.input().Tap("E");
  StepSeconds(0.5f);
  ASSERT_TRUE(truck.IsBeingDriven);
  Local(alice, VehicleDetector::instance)->x = 15;  // the camera looks down at the ground ahead
  // This reference stays valid because nothing adds to or removes from the weapon list during the
  // test. The cannon is weapon 0, the gun weapon 1.
  VehicleWeaponSet& gun = truck.Weapons.at(1);

  alice.input().Tap("2");
  alice.input().SetMouseButton(0, true);
  ASSERT_TRUE(StepUntil([&] { return gun.CurCooldown > 0; }, 600)) << "the gun spends its run";
  alice.input().SetMouseButton(0, false);
  alice.input().Tap("1");
  // A frame passes between the selection and the press, so the cannon is already selected when
  // firing starts.
  Step();
  alice.input().SetMouseButton(0, true);
  ASSERT_TRUE(StepUntil([&] { return truck.Weapons[0].CurCooldown > 0; }, 60)) << "the cannon fires and cools down";
  alice.input().SetMouseButton(0, false);

  alice.input().Tap("2");
  StepSeconds(gun.Cooldown + 0.2f);  // only the selected weapon's cooldown runs
  alice.input().SetMouseButton(0, true);
  StepSeconds(1);
  alice.input().SetMouseButton(0, false);
  // Had the gun's spent count survived, its first volley would reach the limit again and start
  // another cooldown, leaving this above zero.
  EXPECT_LE(gun.CurCooldown, 0) << "no new cooldown after a single volley";
  EXPECT_GT(gun.CurAmmoSpent, 5) << "volleys at the gun's rate";
}

}  // namespace
}  // namespace game::testing
