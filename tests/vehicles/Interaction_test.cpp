// What the interaction ray offers on foot besides vehicles: buy stations, the collectibles of "FindObject"
// and vehicle shops.

#include <gtest/gtest.h>

#include "core/Feedback.h"
#include "core/GameResources.h"
#include "core/IngameFeedback.h"
#include "core/LevelRequirement.h"
#include "net/MultiplayerBuyAmmoAndHp.h"
#include "platform/audio.h"
#include "platform/field_codec.h"
#include "platform/physics/shape_colliders.h"
#include "platform/presentation.h"
#include "platform/resources.h"
#include "platform/ui/graphic.h"
#include "vehicles/BuyVehicleMenu.h"
#include "vehicles/vehicle_room.h"

namespace game::testing {
namespace {

// Writes down the round ends the match manager's view carries.
class RoundEndSpy : public platform::Behaviour {
 public:
  // Kept in order of arrival and without merging, so a round end announced twice would show as two
  // entries.
  std::vector<std::string> winners;
  static void Describe(platform::TypeInfo<RoundEndSpy>& t) {
    // Binds the handler to the name the protocol uses for the call, so that the call reaches the
    // spy as it does the manager beside it.
    t.message(protocol::GameOverFindObjectRPC.name, &RoundEndSpy::GameOverFindObjectRPC);
  }
  // Only the third argument, the winner's name, is kept.
  void GameOverFindObjectRPC(double, std::string, std::string name) { winners.push_back(name); }
};
PLATFORM_COMPONENT(RoundEndSpy);

class InteractionTest : public VehicleRoom {
 protected:
  // The tag doubles as the object's name, which lets a test look for it with Find after it may
  // have been destroyed.
  platform::GameObject& Thing(platform::TestWorld& w, const char* tag, platform::vec3 at) {
    auto& thing = w.CreateObject(tag);
    thing.SetTag(tag);
    thing.transform().SetPosition(at);
    thing.AddComponent<platform::BoxCollider>();
    return thing;
  }
  // Starts hidden, so a panel found active later was opened by the interaction.
  static platform::GameObject& Panel(platform::TestWorld& w) {
    auto& panel = w.CreateObject("Panel");
    panel.SetActive(false);
    return panel;
  }
  // Stands the player `distance` metres from the front of a 1 m box at the origin, at the height of its eyes.
  void Face(platform::TestWorld& w, float distance) {
    // Half the box's depth is added to the distance: 3.9 m from its front puts the player at z =
    // -4.4.
    LookAt(w, {0, 0, -(distance + 0.5f)}, {0, 2, 0});
    // The step lets the interaction ray run from the new place before the notice is read.
    room.Step();
  }
};

TEST_F(InteractionTest, ABuyStationWithinReachOffersItselfAndEOpensItsPanel) {
  auto& alice = *Play({{"alice", 1}})[0];
  auto& station = Thing(alice, "BuyHealthAndAmmoObject", {0, 2, 0}).AddComponent<MultiplayerBuyAmmoAndHp>();
  station.buyMenu = platform::Ref<platform::GameObject>(Panel(alice));
  // 4.1 m is just too far and 3.9 m just near enough, which pins the reach to about 4 m from the
  // front of the box.
  Face(alice, 4.1f);
  EXPECT_EQ(Notice(alice), "");
  Face(alice, 3.9f);
  EXPECT_EQ(Notice(alice), "Press E to buy HP and ammo");
  Tap(alice, "E");
  EXPECT_TRUE(station.buyMenu->activeSelf());

  // The old notice is closed by hand, so that any text after the next two steps would have to be a
  // fresh offer.
  Local(alice, IngameFeedback::instance)->CloseFeedback();
  room.Step(2);
  EXPECT_EQ(Notice(alice), "") << "an open station offers nothing";
}

TEST_F(InteractionTest, PickingUpTheLastCollectibleEndsTheRoundForThePicker) {
  auto players = Play({{"alice", 1}, {"bob", 2}});
  auto &alice = *players[0], &bob = *players[1];
  // Instances are looked up in the current world, so alice's is made current before her Feedback
  // is created.
  alice.MakeCurrent();
  auto& feedback = alice.CreateObject("Feedback").AddComponent<Feedback>();
  feedback.FeedbackText = platform::Ref<platform::ui::Text>(alice.CreateObject("Popup").AddComponent<platform::ui::Text>());
  // The spy sits on bob's manager, so a winner recorded there shows that alice's pickup was
  // announced across the network.
  auto& spy = Local(bob, RoomMultiplayerMenu::instance)->gameObject().AddComponent<RoundEndSpy>();
  auto& collectible = Thing(alice, "PickUpObject", {0, 2, 0});
  collectible.AddComponent<platform::MeshRenderer>();
  auto& sound = collectible.AddComponent<platform::AudioSource>();
  // Kept quiet at creation, so that the sound heard later comes from the pickup.
  sound.playOnAwake = false;
  sound.clip = alice.resources().LoadContent<platform::AudioClip>("sounds/vehicles/Crash");
  RoomMultiplayerMenu& manager = *Local(alice, RoomMultiplayerMenu::instance);
  // Two of three are already collected, which makes this pickup the third and last, and so the one
  // that ends the round.
  manager.numberOfCollectibleObjectsToSpawn = 3;
  manager.collectibleObjectsPickedup = 2;
  manager.activeCollectibleObjects.emplace_back(collectible);

  Face(alice, 2);
  EXPECT_EQ(Notice(alice), "Press E to pickup");
  Tap(alice, "E");
  EXPECT_EQ(manager.collectibleObjectsPickedup, 3);
  EXPECT_TRUE(manager.activeCollectibleObjects.empty());
  EXPECT_EQ(feedback.FeedbackText->text, "You pickedup collectible object 3/3");
  // The object vanishes from sight and reach at once but lives on until its sound has played out.
  // That is why it is looked up again only a second after the clip's length.
  EXPECT_FALSE(collectible.GetComponent<platform::MeshRenderer>()->enabled());
  EXPECT_FALSE(collectible.GetComponent<platform::BoxCollider>()->enabled());
  EXPECT_TRUE(sound.isPlaying());
  room.Settle();
  EXPECT_EQ(spy.winners, std::vector<std::string>{"alice"});
  StepSeconds(sound.clip->length + 1);
  EXPECT_EQ(alice.Find("PickUpObject"), nullptr);
}

TEST_F(InteractionTest, LookingAtAnObjectWhoseRankIsMetButThatIsNoVehicleClosesTheNotice) {
  auto& alice = *Play({{"alice", 1}})[0];
  Thing(alice, "Untagged", {0, 2, 0}).AddComponent<LevelRequirement>().Level = 0;
  // Shown for 5 seconds, far longer than the few steps that follow, so it is the look at the
  // object that closes it and not its own time running out.
  Local(alice, IngameFeedback::instance)->ShowFeedback("Something else", 5);
  room.Step();
  EXPECT_EQ(Notice(alice), "Something else");
  Face(alice, 2);
  room.Step();
  EXPECT_EQ(Notice(alice), "");
}

TEST_F(InteractionTest, AVehicleShopOffersItsPanel) {
  auto& alice = *Play({{"alice", 1}})[0];
  auto& shop = Thing(alice, "BuyVehicleObject", {0, 2, 0}).AddComponent<BuyVehicleMenu>();
  shop.buyMenu = platform::Ref<platform::GameObject>(Panel(alice));
  Face(alice, 2);
  EXPECT_EQ(Notice(alice), "[E] To Buy Vehicle");
  Tap(alice, "E");
  EXPECT_TRUE(shop.buyMenu->activeSelf());
  // The cursor is freed so that the player can click in the panel.
  EXPECT_FALSE(Local(alice, GameResources::instance)->CursorLocked());
}

}  // namespace
}  // namespace game::testing
