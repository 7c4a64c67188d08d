// A vehicle's health in a room: bullets, hits nobody is credited with, its end as a wreck, the battle
// perimeter, the damage overlays and the spawn barriers it faces.

#include <gtest/gtest.h>

#include "core/GameResources.h"
#include "net/PlayerNetworkController.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/shape_colliders.h"
#include "platform/resources.h"
#include "platform/ui/gui.h"
#include "player/PlayerDamage.h"
#include "player/SpawnProtection.h"
#include "vehicles/VehicleCollisionLayerControl.h"
#include "vehicles/VehicleDamage.h"
#include "vehicles/vehicle_room.h"

namespace game::testing {
namespace {

using platform::vec3;
using platform::net::Network;

class VehicleDamageTest : public CarRoom {
 protected:
  // This overload hides the base class's Enter, hence the qualified call. Settling afterwards lets
  // every client learn that the car has a driver, which decides how a bullet is treated.
  void Enter() {
    CarRoom::Enter(*car);
    room.Settle();
  }
  VehicleDamage& Health(platform::TestWorld& w) { return *CopyIn(w, *car).GetComponent<VehicleDamage>(); }
  // What w's client does on a bullet of its player's striking the car.
  void Shoot(platform::TestWorld& w, float damage) {
    // The shooter's world is made current because the hit is handled as if on his own client.
    // Passing his player number makes it a credited hit; ApplyDamage without one is a hit nobody
    // is credited with.
    w.MakeCurrent();
    Health(w).ApplyDamage(damage, Network::Of(w).LocalPlayer());
    room.Settle();
  }
  static int Wrecks(platform::TestWorld& w) {
    int wrecks = 0;
    for (const auto& view : w.FindObjectsOfType<platform::net::NetworkView>())
      wrecks += view->gameObject().name() == "Wreck" ? 1 : 0;
    return wrecks;
  }
  // Whether w's player has died (its character goes soon after).
  static bool Died(platform::TestWorld& w) {
    // The character may already be gone when this is asked, so a missing health component counts
    // as dead.
    auto health = Local(w, PlayerDamage::instance);
    return !health || health->weKilled;
  }
  static int KillsOf(platform::TestWorld& w) {
    const auto* me = Network::Of(w).Player(Network::Of(w).LocalPlayer());
    // A player who is not found, or who has no kill count yet, counts as having none.
    return me ? me->properties.Get<int>(protocol::player::Kills).value_or(0) : 0;
  }
};

TEST_F(VehicleDamageTest, FourBulletsOfAnEnemyDestroyAnOccupiedCarAndKillItsDriverForTheShooter) {
  // Spawn protection has to run out first, or alice might outlive the car and bob would get no
  // kill.
  StepSeconds(PlayerNetworkController::kSpawnProtectionSeconds);
  Enter();
  // ID and place are saved now because the car no longer exists when the wreck is compared with
  // them.
  int view = car->view()->viewID;
  vec3 at = car->transform().position();
  // Three bullets of 25 leave 25 of 100 health, so the car still stands and the counts on the two
  // clients can be compared before the fourth brings it to zero.
  for (int i = 0; i < 3; ++i) Shoot(*bob, 25);
  EXPECT_EQ(Health(*alice).Health, 25) << "the driver's client counts the bullets";
  EXPECT_EQ(Health(*bob).Health, 100) << "other clients do not";
  Shoot(*bob, 25);
  // Shoot has settled the room once already; the second time gives the wreck, the driver's death
  // and the kill count, which follow from the hit, time to reach everyone.
  room.Settle();
  for (auto* w : {alice, bob, carol}) {
    EXPECT_FALSE(Network::Of(*w).FindView(view));
    EXPECT_EQ(Wrecks(*w), 1);
    for (const auto& wreck : w->FindObjectsOfType<platform::net::NetworkView>()) {
      if (wreck->gameObject().name() != "Wreck") continue;
      EXPECT_LT(platform::math::Distance(wreck->transform().position(), at), 0.5f);
    }
  }
  EXPECT_EQ(Local(*alice, VehicleDetector::instance)->mode, VehicleDetector::CameraMode::FPS) << "ejected";
  EXPECT_EQ(KillsOf(*bob), 1) << "the driver's death is the shooter's kill";
  EXPECT_TRUE(Died(*alice));
}

TEST_F(VehicleDamageTest, TheShooterSeesAMarkerOnADrivenVehicleAndTheDriverAFlash) {
  Enter();
  bob->MakeCurrent();
  // Shoot is not used because it settles the room, and the marker fades with every frame: a value
  // of 2 is about 1.87 after two steps but already about 1.75 after four, below the limit checked
  // here.
  Health(*bob).ApplyDamage(10, Network::Of(*bob).LocalPlayer());
  room.Step(2);
  EXPECT_GT(Health(*bob).fadeValue, 1.8f);
  // The screen sizes are fixed because the expected places follow from them: a marker 26 wide in
  // the centre of 1920 × 1080 starts at (1920 − 26) / 2 = 947 and (1080 − 26) / 2 = 527.
  alice->screen() = {1920, 1080};
  bob->screen() = {1920, 1080};
  Health(*bob).hitMarkTexture = bob->resources().LoadContent<platform::Texture>("textures/hud/Crosshair");
  Health(*alice).bloodyScreen = alice->resources().LoadContent<platform::Texture>("textures/hud/Crosshair");
  room.Step();
  EXPECT_GT(Health(*alice).fadeValueB, 1.8f);

  // The characters draw their own overlays too; these are the vehicle's.
  auto drawn = [](platform::TestWorld& w) {
    for (const auto& item : w.system<platform::gui::GuiSystem>().drawn())
      if (item.kind == platform::gui::GuiItem::Kind::Texture && item.texture && item.texture->name().ends_with("Crosshair"))
        return item;
    // If nothing matches, an empty item is returned, and its rectangle then fails the size checks.
    return platform::gui::GuiItem{};
  };
  auto marker = drawn(*bob);
  EXPECT_EQ(marker.rect.x, 947);
  EXPECT_EQ(marker.rect.y, 527);
  EXPECT_EQ(marker.rect.width, 26);
  auto flash = drawn(*alice);
  EXPECT_EQ(flash.rect.width, 1920);
  EXPECT_EQ(flash.depth, 10);

  // Each frame takes the fraction 2 × frame time of the way to nothing.
  auto& shooter = Health(*bob);
  shooter.fadeValue = 2;
  room.Step();
  // At 60 frames per second one step takes 2/60 of the value away, so 2 becomes about 1.933.
  EXPECT_NEAR(shooter.fadeValue, 2 * (1 - 2.0f / 60), 1e-4f);
}

TEST_F(VehicleDamageTest, BulletsAtAnEmptyCarChangeNothingAndHitsNobodyIsCreditedWithCountEverywhere) {
  Shoot(*bob, 25);
  room.Step();
  for (auto* w : {alice, bob, carol}) EXPECT_EQ(Health(*w).Health, 100);
  EXPECT_EQ(Health(*bob).fadeValue, 0) << "no marker on an empty vehicle";

  bob->MakeCurrent();
  // No shooter is named, so all three clients take the 30 off and stay in agreement at 70, even
  // though nobody sits in the car.
  Health(*bob).ApplyDamage(30);
  room.Settle();
  for (auto* w : {alice, bob, carol}) EXPECT_EQ(Health(*w).Health, 70);
  // A peer's forged or broken amounts do nothing.
  bob->MakeCurrent();
  // Both calls are sent raw, past ApplyDamage. The first would lift 70 to 120 if it were
  // subtracted; the second names carol as the shooter although bob sends it.
  protocol::GetVehicleDamage.Send(*CopyIn(*bob, *car).view(), -50.0f);
  protocol::GetVehicleDamageBy.Send(*CopyIn(*bob, *car).view(), 50.0f, Network::Of(*carol).LocalPlayer());
  room.Settle();
  EXPECT_EQ(Health(*alice).Health, 70);
}

// Adds a battle perimeter to the owner's world alone and seats the driver. The box is centred on
// the origin and reaches 20 each way in x and z, so the car starts inside it. It is a trigger, so
// that it notices the car without stopping it.
class PerimeterTest : public VehicleDamageTest {
 protected:
  void SetUp() override {
    VehicleDamageTest::SetUp();
    alice->MakeCurrent();
    auto& perimeter = alice->CreateObject(VehicleDamage::kPerimeter);
    perimeter.transform().SetPosition({0, 0, 0});
    auto& box = perimeter.AddComponent<platform::BoxCollider>();
    box.isTrigger = true;
    box.size = {40, 20, 40};
    StepSeconds(0.5f);
    Enter();
  }
  // Puts the car outside the perimeter, or back in its middle.
  void Place(bool outside) {
    // At x = 60 the car is far beyond the edge at 20. Its speed is cleared so that it cannot roll
    // back over the edge, and the steps give the physics time to report the crossing.
    car->transform().SetPosition(outside ? vec3(60, 0.3f, 0) : vec3(0, 0.3f, 0));
    car->r->SetVelocity(vec3(0));
    room.Step(3);
  }
  VehicleDamage& health() { return *car->GetComponent<VehicleDamage>(); }
};

TEST_F(PerimeterTest, LeavingWarnsAndComingBackInTimeResetsTheCount) {
  Place(true);
  EXPECT_EQ(Notice(*alice), VehicleDamage::kOutOfPerimeter);
  EXPECT_FALSE(health().InsidePerimeter);
  EXPECT_EQ(Notice(*bob), "") << "only the owner is warned";
  StepSeconds(6);
  Place(false);
  room.Step();
  EXPECT_EQ(Notice(*alice), "");
  EXPECT_EQ(health().timeOutsidePerimeter, 0);
  EXPECT_TRUE(health().InsidePerimeter);
  Place(true);
  // Six seconds before and nine now make 15 in all, more than the ten allowed, so the driver lives
  // only if the return set the count back to zero.
  StepSeconds(9);
  EXPECT_FALSE(Died(*alice)) << "the count started again";
}

TEST_F(PerimeterTest, TenSecondsOutsideKillTheDriverAndLeaveTheVehicleStanding) {
  Place(true);
  // With the three steps in Place this comes to about 9.85 s, just short of ten; the next 0.3 s go
  // past it.
  StepSeconds(9.8f);
  EXPECT_FALSE(Died(*alice));
  StepSeconds(0.3f);
  room.Settle();
  EXPECT_TRUE(Died(*alice));
  EXPECT_FALSE(car->IsBeingDriven);
  EXPECT_EQ(car->PlayerInside, nullptr);
  EXPECT_GT(platform::math::Distance(car->transform().position(), vec3(0)), 50) << "the vehicle stays outside";
  StepSeconds(1);
  EXPECT_TRUE(Network::Of(*bob).FindView(car->view()->viewID));
}

TEST_F(VehicleDamageTest, AVehiclePassesOnlyTheBarrierOfItsOwnSide) {
  car->gameObject().AddComponent<VehicleCollisionLayerControl>();
  alice->MakeCurrent();
  auto& barrier = alice->CreateObject("Barrier");
  barrier.transform().SetPosition({0, 1, 8});
  auto& wall = barrier.AddComponent<platform::BoxCollider>();
  wall.size = {10, 4, 1};
  auto& protection = barrier.AddComponent<SpawnProtection>();
  protection.Team = protocol::kTeam2Name;
  struct Case {
    const char* side;
    bool passable;
  };
  // The barrier lets a vehicle through by becoming a trigger. Going from own side to the other and
  // back shows that it switches both ways, and leaves it passable for the last check.
  for (Case c : {Case{protocol::kTeam2Name, true}, Case{protocol::kTeam1Name, false}, Case{protocol::kTeam2Name, true}}) {
    car->teamName = c.side;
    room.Step();
    EXPECT_EQ(wall.isTrigger, c.passable) << c.side;
  }
  // Turned away, the vehicle leaves the barrier as it was.
  car->transform().SetRotation(platform::math::Euler(0, 180, 0));
  // This side would make the barrier solid if the vehicle still faced it, so a wall that stays a
  // trigger shows it was not touched.
  car->teamName = protocol::kTeam1Name;
  room.Step();
  EXPECT_TRUE(wall.isTrigger);
}

TEST_F(VehicleDamageTest, AVehicleSeesABarrierThroughOtherTriggerVolumesButNotThroughASolid) {
  car->gameObject().AddComponent<VehicleCollisionLayerControl>();
  alice->MakeCurrent();
  // The slabs are 10 wide, 4 high and 1 thick, standing across the car's path, so only their
  // distance z and whether they are triggers decide what the car sees first.
  auto slab = [&](const char* name, float z, bool trigger) -> platform::BoxCollider& {
    auto& object = alice->CreateObject(name);
    object.transform().SetPosition({0, 1, z});
    auto& box = object.AddComponent<platform::BoxCollider>();
    box.size = {10, 4, 1};
    box.isTrigger = trigger;
    return box;
  };
  slab("Pickup Zone", 4, true);
  auto& wall = slab("Barrier", 8, false);
  wall.gameObject().AddComponent<SpawnProtection>().Team = protocol::kTeam2Name;
  car->teamName = protocol::kTeam2Name;
  room.Step();
  EXPECT_TRUE(wall.isTrigger) << "the trigger volume before it hides the barrier";

  // The step before has made the wall passable, so it is set solid again. With the crate at 6,
  // between the car and the wall at 8, it has to stay that way.
  wall.isTrigger = false;
  slab("Crate", 6, false);
  room.Step();
  EXPECT_FALSE(wall.isTrigger) << "the barrier is seen through a solid";
}

}  // namespace
}  // namespace game::testing
