// Nameplates over the other players of a room, seen from one client world, and the view test behind them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "match/online_match.h"
#include "net/NameplateBehaviour.h"
#include "net/NameplatesHandler.h"
#include "net/PlayerNetworkController.h"
#include "net/RoomProtocol.h"
#include "net/ViewFrustum.h"
#include "platform/camera.h"
#include "platform/net/network.h"
#include "platform/resources.h"

namespace game::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::MatchesRegex;
using ::testing::UnorderedElementsAre;

// Puts several clients in one room and checks, from A's world, which nameplates the handler keeps
// and which of them are shown. A match test adds its players with Play, then calls Watch so that a
// single enabled camera with a known pose decides what is in view, and steps frames before it
// reads the result through Plates. The state under test is the handler's NamePlates list, read
// again after a change of team, camera, character or membership. The view test at the end needs no
// match: it sets up a bare world with one camera and asks ViewFrustum::Contains about boxes.
class Nameplates : public OnlineMatch {
 protected:
  // A's view over the whole arena from the room camera's place, and A's nameplates.
  NameplatesHandler& Watch(platform::TestWorld& w) {
    w.MakeCurrent();
    // Leaves the Eye made below as the one enabled camera, so that its pose alone decides who is
    // in view.
    for (const auto& camera : w.FindObjectsOfType<platform::Camera>(true)) camera->SetEnabled(false);
    auto& eye = w.CreateObject("Eye");
    eye.SetTag("MainCamera");
    eye.transform().SetPosition({0, 24, -34});
    // From a height of 24 a pitch of 35 degrees meets the floor 24 / tan(35°), about 34 units,
    // ahead, so the view is centred near z = 0.
    eye.transform().SetEulerAngles({35, 0, 0});
    eye.AddComponent<platform::Camera>();
    return *Local(w, NameplatesHandler::instance);
  }
  // Each plate as its player's name and whether it is shown.
  static std::vector<std::string> Plates(platform::TestWorld& w, const NameplatesHandler& handler) {
    std::vector<std::string> plates;
    for (const auto& plate : handler.NamePlates) {
      const auto* player = platform::net::Network::Of(w).Player(plate.player);
      // A plate whose player the network no longer knows reads "?", so a stale plate fails the
      // comparison instead of ending the test on a null pointer.
      plates.push_back((player ? player->nickname : "?") + (plate.plateUI->gameObject().activeSelf() ? " shown" : " hidden"));
    }
    return plates;
  }
};

TEST_F(Nameplates, OtherPlayersInViewHavePlatesWhileTheyAreTeamMates) {
  auto& a = Play("A", 1);
  auto& b = Play("B", 1);
  auto& c = Play("C", 1);
  NameplatesHandler& handler = Watch(a);
  Step(2);
  EXPECT_THAT(Plates(a, handler), UnorderedElementsAre("B shown", "C shown"));
  EXPECT_EQ(handler.transform().childCount(), 2) << "the plates hang under the handler";
  // The UI part holds a transform and the list entry a controller, and both must belong to the
  // same character.
  for (const auto& plate : handler.NamePlates)
    EXPECT_EQ(plate.plateUI->controller.get(), &plate.controller->transform());

  // Only C's player property changes here and no respawn is asked for, so C's plate must stay in
  // the list and merely be hidden.
  C(c).SetLocalPlayerProperties({{protocol::player::TeamName, TeamName(2)}});
  Step(3);
  EXPECT_THAT(Plates(a, handler), UnorderedElementsAre("B shown", "C hidden"));
  handler.OnlyViewTeammates = false;
  Step();
  EXPECT_THAT(Plates(a, handler), UnorderedElementsAre("B shown", "C shown"));

  platform::Ref<platform::GameObject> eye = a.Find("Eye");
  eye->transform().SetEulerAngles({-35, 180, 0});
  Step();
  EXPECT_THAT(Plates(a, handler), UnorderedElementsAre("B hidden", "C hidden")) << "looking away";
  eye->transform().SetEulerAngles({35, 0, 0});
  eye->SetActive(false);
  Step();
  EXPECT_THAT(Plates(a, handler), UnorderedElementsAre("B hidden", "C hidden")) << "no main camera";
  eye->SetActive(true);
  Step();

  // Keeps the address of B's present character. The wait below passes over frames in which A sees
  // no B and ends when A finds one at another address.
  platform::GameObject* before = CharacterOf(a, "B");
  Manager(b).SpawnPlayer(TeamName(1));
  ASSERT_TRUE(StepUntil([&] { return CharacterOf(a, "B") && CharacterOf(a, "B") != before; }));
  Step();
  EXPECT_EQ(handler.NamePlates.size(), 2u) << "B keeps one plate";
  for (const auto& plate : handler.NamePlates) {
    if (platform::net::Network::Of(a).Player(plate.player)->nickname == "B") {
      // The count would also be right with an entry still bound to B's old character, so the entry
      // is compared with the one A sees now.
      EXPECT_EQ(&plate.controller->gameObject(), CharacterOf(a, "B"));
    }
  }

  // Held as a Ref so that it can still be tested after C has left; it must then read as false.
  platform::Ref<NameplateBehaviour> cPlate;
  for (const auto& plate : handler.NamePlates)
    if (platform::net::Network::Of(a).Player(plate.player)->nickname == "C") cPlate = plate.plateUI;
  C(c).LeaveRoom();
  // Ends in the first frame in which A's player list lacks C. The plates are read without a
  // further step, so the handler has to drop C's plate in that same frame.
  ASSERT_TRUE(StepUntil([&] {
    return std::ranges::none_of(platform::net::Network::Of(a).Players(), [](const auto* p) { return p->nickname == "C"; });
  }));
  EXPECT_THAT(Plates(a, handler), UnorderedElementsAre("B shown")) << "in the frame C left";
  EXPECT_FALSE(cPlate);
}

TEST_F(Nameplates, PlayersWhoShareANameHaveAPlateEach) {
  auto& a = Play("A", 1);
  Play("Twin", 1);
  Play("Twin", 1);
  NameplatesHandler& handler = Watch(a);
  Step(2);
  // Takes the bare name or one with a number in brackets, such as Twin(2), since the test does not
  // fix which form a plate's player has.
  constexpr const char* kTwin = R"(Twin(\([0-9]+\))? shown)";
  // The kill feed gives a second player of a taken name a numbered name of its own.
  EXPECT_THAT(Plates(a, handler), ElementsAre(MatchesRegex(kTwin), MatchesRegex(kTwin)));
}

TEST(ViewFrustum, ABoxCountsAsSeenWhenAnyPartOfItIsInsideTheView) {
  platform::TestWorld w;
  w.MakeCurrent();
  auto& camera = w.CreateObject("Eye").AddComponent<platform::Camera>();
  camera.fieldOfView = 60;
  w.screen() = {1000, 1000};
  struct Case {
    platform::vec3 center;
    float half;
    bool seen;
  };
  // A square view: at 10 units ahead it reaches 10 * tan(30°) = 5.77 to each side.
  const Case cases[] = {
      {{0, 0, 10}, 0.5f, true},        {{0, 0, -10}, 0.5f, false},     {{7.0f, 0, 10}, 0.5f, false},
      {{6.0f, 0, 10}, 0.5f, true},     {{0, -7.0f, 10}, 0.5f, false},  {{0, 0, 0.1f}, 0.1f, false},
      {{0, 0, 0.1f}, 0.5f, true},      {{0, 0, 1001}, 0.5f, false},    {{0, 0, -1}, 3.0f, true},
  };
  // A box centred at x = 7 starts at 6.5, beyond the 6.06 that the view reaches at the box's far
  // face, z = 10.5; one centred at x = 6 starts at 5.5 and is seen. Close to the eye, a box ending
  // at z = 0.2 is unseen and one ending at 0.6 is seen. The last box has its centre behind the
  // camera but reaches forward to z = 2.
  for (const auto& c : cases) {
    platform::Bounds box{c.center - platform::vec3(c.half), c.center + platform::vec3(c.half)};
    EXPECT_EQ(ViewFrustum::Contains(camera, box), c.seen) << c.center.x << " " << c.center.y << " " << c.center.z;
  }
}

}  // namespace
}  // namespace game::testing
