// Players seated in vehicles, as every client of a room sees them, players who join later included.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "net/PlayerSync.h"
#include "platform/net/network.h"
#include "net/RoomProtocol.h"
#include "net/replication_match.h"
#include "platform/physics/character_controller.h"
#include "player/FPScontroller.h"
#include "vehicles/DrivableVehicle.h"
#include "weapons/WeaponManager.h"

namespace game::testing {
namespace {

using platform::vec3;

platform::Transform& Vehicle(platform::TestWorld& w, int view) {
  return platform::net::Network::Of(w).FindView(view)->transform();
}
std::map<int, int> Table(platform::TestWorld& w) {
  w.MakeCurrent();
  return PlayerSync::playersInVehicle.get();
}

// What a client shows of a character: seated in a vehicle (or none), and whether its body shows.
struct Seen {
  platform::Transform* vehicle;
  bool bodyShown;
};
Seen SeenOn(PlayerNetworkController& character) {
  bool shown = character.GetComponent<platform::CharacterController>()->enabled() &&
               character.RenderersToDisableOnEnterVehicle.at(0)->enabled();
  // Other clients also hide the hit boxes, and the body's whole object.
  if (!character.playerIsOurs)
    shown = shown && character.transform().Find("Chest")->gameObject().activeSelf() &&
            character.transform().Find("Body")->gameObject().activeSelf();
  return {character.CurrentVehicle.get(), shown};
}

// Alice, the master client, on the first team and Bob on the second.
class Seats : public ReplicationTest {
 protected:
  void SetUp() override {
    alice = &Play("alice", 1, protocol::mode::TDM);
    bob = &Play("bob", 2, protocol::mode::TDM);
    Settle();
  }
  // What the interaction ray sends for a player who gets in, and what a vehicle sends when it lets him out.
  void GetIn(platform::TestWorld& w, const std::string& name, int vehicle) {
    w.MakeCurrent();
    protocol::SetOnVehicle.Send(ViewOf(Copy(w, name)), vehicle);
    Settle();
  }
  void GetOut(platform::TestWorld& w, const std::string& name, vec3 at) {
    w.MakeCurrent();
    protocol::TeleportPosition.Send(ViewOf(Copy(w, name)), at);
    Settle();
  }

  platform::TestWorld* alice = nullptr;
  platform::TestWorld* bob = nullptr;
};

TEST_F(Seats, ASeatedPlayerIsHiddenAndCarriedByItsVehicleOnEveryClientUntilHeGetsOut) {
  int aliceView = ViewOf(Copy(*alice, "alice")).viewID;
  // As the car does when she gets in.
  DrivableVehicle::SetLayerReprocically(Vehicle(*alice, JeepView()).gameObject(), DrivableVehicle::kDrivenLayer);
  GetIn(*alice, "alice", JeepView());

  for (auto* w : {alice, bob}) {
    PlayerNetworkController& character = Copy(*w, "alice");
    Seen seen = SeenOn(character);
    EXPECT_EQ(seen.vehicle, &Vehicle(*w, JeepView()));
    EXPECT_FALSE(seen.bodyShown);
    EXPECT_EQ(Table(*w), (std::map<int, int>{{aliceView, JeepView()}}));
    EXPECT_EQ(Vehicle(*w, JeepView()).gameObject().tag(), "Metal");
    EXPECT_TRUE(w->log().Contains("SetOnVehicle viewId " + std::to_string(JeepView())));
    EXPECT_TRUE(w->log().Contains("PlayerSync - AddToList: playerViewId " + std::to_string(aliceView) +
                                  " vehicleViewId: " + std::to_string(JeepView())));
  }
  EXPECT_FALSE(Copy(*alice, "alice").GetComponent<FPScontroller>()->enabled()) << "the driver's motor rests";
  alice->MakeCurrent();
  for (auto& weapon : WeaponManager::instance->allWeapons) EXPECT_FALSE(weapon->gameObject().activeSelf());
  // The driver's own client keeps the layers its vehicle chose; the others put it where their aim hits it.
  platform::Transform& aliceJeep = Vehicle(*alice, JeepView());
  platform::Transform& bobJeep = Vehicle(*bob, JeepView());
  EXPECT_EQ(aliceJeep.gameObject().layer(), 2);
  EXPECT_EQ(bobJeep.gameObject().layer(), 0);
  EXPECT_EQ(bobJeep.GetChild(0).gameObject().layer(), 0);

  aliceJeep.SetPosition(vec3(-10, 0, -8));
  Settle();
  StepSeconds(1);
  // The car rests on its wheels wherever it was put, so the seat is where the car now stands.
  vec3 parked = aliceJeep.position();
  EXPECT_LT(glm::distance(parked, vec3(-10, 0, -8)), 0.5f);
  EXPECT_LT(glm::distance(Copy(*alice, "alice").transform().position(), parked), 0.01f);
  EXPECT_LT(glm::distance(Copy(*bob, "alice").transform().position(), parked), 0.01f) << "carried, as streamed";

  GetOut(*alice, "alice", vec3(-14, 0.1f, -8));
  for (auto* w : {alice, bob}) {
    PlayerNetworkController& character = Copy(*w, "alice");
    Seen seen = SeenOn(character);
    EXPECT_EQ(seen.vehicle, nullptr);
    EXPECT_TRUE(seen.bodyShown);
    EXPECT_TRUE(Table(*w).empty());
    EXPECT_TRUE(w->log().Contains("PlayerSync - RemoveToList: " + std::to_string(aliceView)));
  }
  EXPECT_TRUE(Copy(*alice, "alice").GetComponent<FPScontroller>()->enabled());
  EXPECT_LT(glm::distance(Copy(*alice, "alice").transform().position(), vec3(-14, 0.1f, -8)), 0.1f);
}

TEST_F(Seats, APlayerWhoJoinsSeesEveryoneWhoIsAlreadySeated) {
  GetIn(*alice, "alice", JeepView());
  GetIn(*bob, "bob", TruckView());

  platform::TestWorld& dave = Enter("dave", protocol::mode::TDM);
  Settle();
  EXPECT_TRUE(alice->log().Contains("PlayerSync - SendPlayersInVehicle -  count: 4 to player: dave"));
  EXPECT_FALSE(bob->log().Contains("SendPlayersInVehicle")) << "only the master answers";
  EXPECT_EQ(dave.log().Count("PlayerSync - InitPlayersInVehicleList -  count: 4"), 1);
  for (auto [name, vehicle] : {std::pair{"alice", JeepView()}, std::pair{"bob", TruckView()}}) {
    SCOPED_TRACE(name);
    Seen seen = SeenOn(Copy(dave, name));
    EXPECT_EQ(seen.vehicle, &Vehicle(dave, vehicle));
    EXPECT_FALSE(seen.bodyShown);
  }
  EXPECT_EQ(Table(dave).size(), 2u);
}

TEST_F(Seats, AVehicleThatIsGoneStillHidesItsDriverWhoCanGetOutWithoutIt) {
  GetIn(*alice, "alice", 999);
  for (auto* w : {alice, bob}) {
    PlayerNetworkController& character = Copy(*w, "alice");
    EXPECT_TRUE(w->log().Contains("SetOnVehicle viewId 999"));
    EXPECT_EQ(SeenOn(character).vehicle, nullptr);
    EXPECT_FALSE(SeenOn(character).bodyShown);
  }
  GetOut(*alice, "alice", vec3(0, 0.1f, 5));
  for (auto* w : {alice, bob}) {
    EXPECT_TRUE(SeenOn(Copy(*w, "alice")).bodyShown);
    EXPECT_TRUE(Table(*w).empty());
  }

  // A destroyed vehicle hides its driver's body on every client and leaves the rest to the driver's death.
  alice->MakeCurrent();
  protocol::HideBody.Send(ViewOf(Copy(*alice, "alice")));
  Settle();
  PlayerNetworkController& copy = Copy(*bob, "alice");
  EXPECT_FALSE(copy.RenderersToDisableOnEnterVehicle.at(0)->enabled());
  EXPECT_FALSE(copy.transform().Find("Chest")->gameObject().activeSelf());
  EXPECT_TRUE(copy.GetComponent<platform::CharacterController>()->enabled());
}

TEST_F(Seats, SeatCallsAndSeatTablesFromThoseWhoMayNotSendThemAreDropped) {
  platform::TestWorld& carol = Enter("carol", protocol::mode::TDM);
  Settle();
  int aliceView = ViewOf(Copy(*alice, "alice")).viewID;

  // Bob puts Alice's character in a vehicle, and tells Carol a table of his own.
  bob->MakeCurrent();
  protocol::SetOnVehicle.Send(ViewOf(Copy(*bob, "alice")), JeepView());
  auto& bobTable = *platform::net::Network::Of(*bob).FindView(protocol::kPlayerTableViewId);
  platform::PlayerId carolId = platform::net::Network::Of(carol).LocalPlayer();
  protocol::InitPlayersInVehicleList.Send(bobTable, carolId, std::vector<int>{aliceView, JeepView()});
  Settle();
  for (auto* w : {alice, bob, &carol}) {
    EXPECT_EQ(SeenOn(Copy(*w, "alice")).vehicle, nullptr);
    EXPECT_TRUE(Table(*w).empty());
  }
  EXPECT_TRUE(alice->log().Contains("dropped \"SetOnVehicle\" on view " + std::to_string(aliceView) + " from actor 2"));
  EXPECT_TRUE(serverLog.Contains("dropped remote call \"InitPlayersInVehicleList\" from bob: only the master sends it"));

  // The master's table with a character Carol does not have and a lone trailing id.
  alice->MakeCurrent();
  auto& masterTable = *platform::net::Network::Of(*alice).FindView(protocol::kPlayerTableViewId);
  protocol::InitPlayersInVehicleList.Send(masterTable, carolId,
                                          std::vector<int>{5555, TruckView(), aliceView, JeepView(), 7});
  Settle();
  EXPECT_TRUE(carol.log().Contains("PlayerSync - no character of view 5555 to seat"));
  EXPECT_EQ(SeenOn(Copy(carol, "alice")).vehicle, &Vehicle(carol, JeepView()));
}

}  // namespace
}  // namespace game::testing
