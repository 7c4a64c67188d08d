// The vehicles of the online maps that carry them (Outpost, Crossroads) as three games in one match play them:
// the spawners' room vehicles and the shop's, entered, driven, fired and left by a player who is not the master
// while the others watch, the driver's HUD that shows the vehicle's and not his gun's, and the battle perimeter that warns a driver who leaves it and kills him ten seconds
// later.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/Authentication.h"
#include "core/IngameFeedback.h"
#include "hud/IngameInterface.h"
#include "journeys/journey.h"
#include "match/ConnectMenu.h"
#include "match/RoomMultiplayerMenu.h"
#include "net/PlayerNetworkController.h"
#include "platform/net/network.h"
#include "platform/net/stream_values.h"
#include "vehicles/BuyVehicleMenu.h"
#include "vehicles/VehicleDamage.h"
#include "vehicles/HelicopterBehaviour.h"
#include "vehicles/VehicleBehaviour.h"
#include "vehicles/VehicleDetector.h"
#include "vehicles/vehicle_room.h"

namespace game::testing {
namespace {

using platform::TestWorld;
using platform::vec3;

class OnlineVehicles : public Journey, public ::testing::WithParamInterface<const char*> {
 protected:
  // A match of host, second and third on the map without bots, each standing for a side; the host is the master.
  void SetUp() override {
    const std::string map = GetParam();
    players = {&GuestInLobby("host"), &GuestInLobby("second"), &GuestInLobby("third")};
    ASSERT_TRUE(HostMatch(*players[0], "Team Deathmatch", [&] {
      ConnectMenu& menu = *ConnectMenu::instance.get();
      menu.maxAi = 0;
      while (menu.allMaps.at(menu.selectedMap).mapName != map) ++menu.selectedMap;
    }));
    for (size_t i = 1; i < players.size(); ++i) ASSERT_TRUE(JoinTheMatch(*players[i], map));
    Step(5);
    for (size_t i = 0; i < players.size(); ++i) ASSERT_TRUE(Click(*players[i], i % 2 ? "Join Blue" : "Join Red"));
    ASSERT_TRUE(StepUntil([&] {
      for (auto* w : players)
        if (!Own(*w)) return false;
      return true;
    }));
    StepSeconds(1);
  }

  static platform::GameObject* Own(TestWorld& w) {
    w.MakeCurrent();
    auto manager = RoomMultiplayerMenu::instance.get();
    return manager ? manager->Player().get() : nullptr;
  }
  static bool IsMaster(TestWorld& w) {
    auto& network = platform::net::Network::Of(w);
    return network.IsMaster(network.LocalPlayer());
  }
  // w's copy of the vehicle of that kind standing nearest the point.
  static DrivableVehicle* Nearest(TestWorld& w, const std::string& kind, vec3 at) {
    w.MakeCurrent();
    DrivableVehicle* best = nullptr;
    for (const auto& vehicle : w.FindObjectsOfType<DrivableVehicle>())
      if (vehicle->kind.name == kind &&
          (!best || platform::math::Distance(vehicle->transform().position(), at) <
                        platform::math::Distance(best->transform().position(), at)))
        best = vehicle.get();
    return best;
  }
  static DrivableVehicle& CopyIn(TestWorld& w, const DrivableVehicle& vehicle) {
    auto view = platform::net::Network::Of(w).FindView(vehicle.view()->viewID);
    if (!view) std::abort();
    return *view->GetComponent<DrivableVehicle>();
  }
  static std::string Notice(TestWorld& w) {
    w.MakeCurrent();
    auto notice = IngameFeedback::instance.get();
    return notice && notice->IsOpened && notice->text ? notice->text->text : "";
  }
  static platform::PlayerId Me(TestWorld& w) { return platform::net::Network::Of(w).LocalPlayer(); }
  // Where w sees the character of that player.
  static vec3 CharacterOf(TestWorld& w, platform::PlayerId player) {
    w.MakeCurrent();
    for (const auto& character : w.FindObjectsOfType<PlayerNetworkController>(true))
      if (character->GetComponent<platform::net::NetworkView>()->owner() == player) return character->transform().position();
    ADD_FAILURE() << "no character of player " << player.actor;
    return vec3(1e6f);
  }
  static VehicleDetector& Detector(TestWorld& w) {
    w.MakeCurrent();
    return *VehicleDetector::instance.get();
  }
  static bool Seated(TestWorld& w, const DrivableVehicle& vehicle) {
    return Detector(w).CurrentVehicle.get() == &vehicle.transform();
  }
  // E held for a third of a second, as a player presses it.
  void PressE(TestWorld& w) {
    w.input().Hold("E");
    StepSeconds(0.35f);
    w.input().Release("E");
    Step(2);
  }
  // The player of w walks up to the vehicle and holds E; true once it sits inside.
  bool GetInto(TestWorld& w, DrivableVehicle& vehicle) {
    StandBeside(*Own(w), vehicle);
    // A prompt shows once the one before it has had its second.
    EXPECT_TRUE(StepUntil([&] { return Notice(w) == "[E] To Enter"; }, 1.5f)) << Notice(w);
    PressE(w);
    return StepUntil([&] { return Seated(w, vehicle); }, 2);
  }
  // The player of w stands in front of the shop and takes out its first vehicle, bought with experience.
  void TakeOutACar(TestWorld& w) {
    w.MakeCurrent();
    auto shop = w.FindObjectOfType<BuyVehicleMenu>();
    ASSERT_TRUE(shop);
    vec3 at = shop->transform().position();
    StandLookingAt(*Own(w), at + vec3(0, -1, 2.5f), at);
    EXPECT_TRUE(StepUntil([&] { return Notice(w) == "[E] To Buy Vehicle"; }, 0.5f)) << Notice(w);
    PressE(w);
    ASSERT_TRUE(Shows(w, "Buy  XP 100")) << Describe(Texts(w));
    Authentication::ActiveAccount()->experience(150);
    ASSERT_TRUE(Click(w, "Buy  XP 100"));
    EXPECT_EQ(Popup(w), "You have purchased Car for 100 EXP");
    EXPECT_EQ(Authentication::ActiveAccount()->experience(), 50);
    ASSERT_TRUE(Click(w, "Car"));
    EXPECT_EQ(Popup(w), "You Can Drive Car");
    EXPECT_FALSE(Shows(w, "Buy  XP 100")) << "the shop closes";
  }

  std::vector<TestWorld*> players;
};

TEST_P(OnlineVehicles, APlayerWhoIsNotTheMasterTakesOutEntersDrivesFiresAndLeavesAVehicleTheOthersSee) {
  TestWorld &host = *players[0], &second = *players[1], &third = *players[2];
  ASSERT_TRUE(IsMaster(host));
  ASSERT_FALSE(IsMaster(second));
  // The spawners' vehicles stand on every client as the room's.
  for (auto* w : players)
    for (const char* kind : {"Car", "Tank", "Helicopter"}) {
      DrivableVehicle* vehicle = Nearest(*w, kind, vec3(0));
      ASSERT_TRUE(vehicle) << "no " << kind;
      EXPECT_EQ(vehicle->view()->owner().actor, 0) << kind << " is the room's";
      EXPECT_NE(vehicle->gameObject().layer(), DrivableVehicle::kDrivenLayer) << kind << " cannot be looked at";
    }

  TakeOutACar(second);
  Step(10);
  vec3 shopSpawn = second.Find("Shop Spawn 1")->transform().position();
  DrivableVehicle* bought = Nearest(host, "Car", shopSpawn);
  ASSERT_TRUE(bought);
  EXPECT_LT(platform::math::Distance(bought->transform().position(), shopSpawn), 1.5f) << "the others see it";
  EXPECT_EQ(bought->view()->owner(), Me(second)) << "the buyer runs it";

  // The spawner's car, run by the master, changes hands to the player who gets in.
  DrivableVehicle& car = *Nearest(second, "Car", host.Find("Car Spawner")->transform().position());
  ASSERT_FALSE(car.view()->isMine());
  ASSERT_TRUE(GetInto(second, car)) << Errors(second);
  EXPECT_TRUE(car.view()->isMine());
  DrivableVehicle& hostsCar = CopyIn(host, car);
  DrivableVehicle& thirdsCar = CopyIn(third, car);
  Step(10);
  EXPECT_TRUE(hostsCar.IsBeingDriven);
  EXPECT_FALSE(hostsCar.view()->isMine());

  vec3 start = car.transform().position();
  second.input().Hold("W");
  StepSeconds(1.5f);
  second.input().Release("W");
  // The handbrake stops it.
  second.input().Hold("Space");
  StepSeconds(3);
  second.input().Release("Space");
  float driven = platform::math::Distance(car.transform().position(), start);
  EXPECT_GT(driven, 4) << "held W moves the car";
  for (auto* copy : {&hostsCar, &thirdsCar})
    EXPECT_LT(platform::math::Distance(copy->transform().position(), car.transform().position()), 0.5f)
        << "the others see it where the driver has it";

  second.input().SetMouseButton(0, true);
  bool seenFiring = false;
  for (int i = 0; i < 60; ++i) {
    Step();
    seenFiring = seenFiring || (hostsCar.IsShooting && thirdsCar.IsShooting);
  }
  second.input().SetMouseButton(0, false);
  EXPECT_GT(car.CurWeapon()->CurAmmoSpent, 0) << "the driver's gun fired";
  EXPECT_TRUE(seenFiring) << "the others see it fire";

  PressE(second);
  EXPECT_EQ(Detector(second).mode, VehicleDetector::CameraMode::FPS);
  Step(10);
  EXPECT_FALSE(hostsCar.IsBeingDriven);
  EXPECT_LT(platform::math::Distance(CharacterOf(host, Me(second)), car.transform().position()), 7.0f)
      << "the others see the driver step out beside it";

  // The master takes it back the same way.
  StepSeconds(1);
  ASSERT_TRUE(GetInto(host, hostsCar));
  EXPECT_TRUE(hostsCar.view()->isMine());
  Step(10);
  EXPECT_FALSE(car.view()->isMine());
  EXPECT_TRUE(car.IsBeingDriven);
}

TEST_P(OnlineVehicles, AVehicleAtRestStreamsTheSameStateUpdateAfterUpdateSoItSendsNothing) {
  TestWorld& host = *players[0];
  StepSeconds(3);  // the spawned vehicles settle on the ground
  // Every vehicle's stream on the master, which runs them, as it arrives at the other clients.
  auto streamed = [&] {
    host.MakeCurrent();
    std::vector<platform::Args> all;
    for (const auto& vehicle : host.FindObjectsOfType<DrivableVehicle>()) {
      platform::Args values;
      platform::net::Stream stream(true, values);
      for (const auto& c : vehicle->gameObject().components())
        if (auto* observer = dynamic_cast<platform::net::StreamObserver*>(c.get()))
          observer->OnSerializeNetworkView(stream, platform::CallInfo{});
      for (auto& v : values) v = platform::net::AsItArrives(v);
      all.push_back(std::move(values));
    }
    return all;
  };
  auto before = streamed();
  ASSERT_GE(before.size(), 3u);
  StepSeconds(1);
  EXPECT_EQ(streamed(), before);
}

TEST_P(OnlineVehicles, ADriverSeesOnlyHisVehiclesHudAndHisGunsAgainOnceHeGetsOut) {
  TestWorld& second = *players[1];
  platform::GameObject& slots = *second.Find("Weapons Grid");
  auto gunShown = [&] { return Shows(second, "Pistol") || Shows(second, "12 | 60") || slots.activeInHierarchy(); };
  ASSERT_TRUE(Shows(second, "Pistol") && Shows(second, "12 | 60") && slots.activeInHierarchy()) << Describe(Texts(second));

  DrivableVehicle& car = *Nearest(second, "Car", second.Find("Car Spawner")->transform().position());
  ASSERT_TRUE(GetInto(second, car));
  Step(2);
  EXPECT_FALSE(gunShown()) << "the gun on foot is still on the HUD: " << Describe(Texts(second));
  const int health = static_cast<int>(car.GetComponent<VehicleDamage>()->Health);
  EXPECT_TRUE(Shows(second, ": " + std::to_string(health))) << Describe(Texts(second));
  second.MakeCurrent();
  EXPECT_TRUE(IngameInterface::instance->VehicleCrosshair->enabled());

  StepSeconds(1);
  PressE(second);
  ASSERT_EQ(Detector(second).mode, VehicleDetector::CameraMode::FPS);
  Step(2);
  EXPECT_TRUE(Shows(second, "Pistol") && Shows(second, "12 | 60") && slots.activeInHierarchy()) << Describe(Texts(second));
  second.MakeCurrent();
  EXPECT_FALSE(IngameInterface::instance->VehicleCrosshair->enabled());
}

TEST_P(OnlineVehicles, APilotWhoIsNotTheMasterFliesTheHelicopterUpForEveryone) {
  TestWorld &host = *players[0], &third = *players[2];
  ASSERT_FALSE(IsMaster(third));
  DrivableVehicle& helicopter = *Nearest(third, "Helicopter", vec3(0));
  ASSERT_TRUE(GetInto(third, helicopter)) << Errors(third);
  float ground = helicopter.transform().position().y;
  third.input().Hold("Space");
  StepSeconds(5);
  third.input().Release("Space");
  Step(10);
  DrivableVehicle& hostsCopy = CopyIn(host, helicopter);
  EXPECT_GT(helicopter.transform().position().y, ground + 3);
  EXPECT_GT(hostsCopy.transform().position().y, ground + 3) << "the master sees it climb";
  PressE(third);
  EXPECT_EQ(Detector(third).mode, VehicleDetector::CameraMode::FPS);
}

TEST_P(OnlineVehicles, ADriverOutsideTheBattlePerimeterIsWarnedAndThenDies) {
  TestWorld& second = *players[1];
  // Crossroads' walls keep its cars inside the perimeter: there the helicopter is flown out over them.
  const bool flying = std::string(GetParam()) == "Crossroads";
  const char* spawner = flying ? "Helicopter Spawner" : "Car Spawner";
  DrivableVehicle& vehicle =
      *Nearest(second, flying ? "Helicopter" : "Car", second.Find(spawner)->transform().position());
  ASSERT_TRUE(GetInto(second, vehicle));
  if (flying) {
    second.input().Hold("Space");
    StepSeconds(4);
    second.input().Release("Space");
  }
  second.input().Hold("W");
  VehicleDamage& health = *vehicle.GetComponent<VehicleDamage>();
  ASSERT_TRUE(StepUntil([&] { return !health.InsidePerimeter; }, 30))
      << "never left; it is at " << vehicle.transform().position().x << ", " << vehicle.transform().position().z;
  Step();
  EXPECT_EQ(Notice(second), "OUT OF BATTLE PERIMETER. GO BACK OR YOU WILL DIE.");
  if (!flying) {
    // Braked on the slope, so that it does not roll back in.
    second.input().Release("W");
    second.input().Hold("Space");
  }
  StepSeconds(9);
  EXPECT_TRUE(Own(second)) << "alive until the time is up";
  ASSERT_TRUE(StepUntil([&] { return !Own(second); }, 2)) << "the driver outlived the perimeter's limit";
  EXPECT_FALSE(health.InsidePerimeter) << "the vehicle stays outside";
}

INSTANTIATE_TEST_SUITE_P(Maps, OnlineVehicles, ::testing::Values("Outpost", "Crossroads"));

}  // namespace
}  // namespace game::testing
