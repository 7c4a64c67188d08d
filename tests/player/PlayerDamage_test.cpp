// Player health in a room, as the players see it: client worlds on one in-process room server, where hits,
// falls and bot attacks reach every copy of a character and a death is counted once on each side.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "account/Authentication.h"
#include "hud/AmmoDisplay.h"
#include "match/online_match.h"
#include "net/MultiplayerAi.h"
#include "net/PlayerNetworkController.h"
#include "net/RoomProtocol.h"
#include "platform/net/network.h"
#include "platform/physics/collider.h"
#include "platform/resources.h"
#include "platform/ui/gui.h"
#include "player/HitBox.h"
#include "player/RagdollController.h"
#include "vehicles/VehicleDamage.h"

namespace game::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using platform::Value;
using platform::net::Network;
namespace player = protocol::player;
namespace room = protocol::room;

// Each world is one player's client with its own copy of every character. A test acts through one
// client, steps the room so the calls travel, then compares the copies, because a rule may hold on
// one client and fail on another.
class PlayerDamageTest : public OnlineMatch {
 protected:
  // The shooter's own bullet striking a body part of the victim's copy on the shooter's client.
  void Shoot(platform::TestWorld& shooter, const std::string& victim, const char* part, float damage) {
    // The acting client has to be the current world before its objects get a message, since
    // several worlds live in this one process.
    shooter.MakeCurrent();
    // The message starts at the struck part and climbs towards the character's root, so the part's
    // bonus joins in: 20 on the Chest costs 20, while 20 on the Head costs 50.
    CharacterOf(shooter, victim)->transform().Find(part)->gameObject().SendMessageUpwards(protocol::message::ApplyDamage,
                                                                                         damage);
    // The hit goes through the room server, so the other copies change only after some steps.
    Step(3);
  }
  // The number the room gave this player. Damage calls carry it to name the shooter.
  static platform::PlayerId Id(platform::TestWorld& w) { return Network::Of(w).LocalPlayer(); }
  static Account& AccountOf(platform::TestWorld& w) { return *Local(w, Authentication::instance)->MyAccount; }
  // Each client makes one ragdoll for a death it sees, so a count of 2 after one death would mean
  // that the death ran twice there.
  static size_t Ragdolls(platform::TestWorld& w) { return w.FindObjectsOfType<RagdollController>(true).size(); }
  // Lends out pointers that the fixture's worlds still own. The list is built anew on each call,
  // so it includes players who joined since the last one.
  std::vector<platform::TestWorld*> All() {
    std::vector<platform::TestWorld*> all;
    for (auto& w : worlds) all.push_back(w.get());
    return all;
  }
};

TEST_F(PlayerDamageTest, HitsReachEveryCopyAndTheKillIsCountedOnceOnEachSide) {
  auto& alice = Play("alice", 1, "DM");
  auto& bob = Play("bob", 2);
  auto& carol = Play("carol", 2);
  Step(3);

  // 100 - 5 * 20 = 0 sits right on the limit. A player's shot has to take health below zero to
  // kill, unlike a bot's hit, which kills at zero.
  for (int i = 0; i < 5; ++i) Shoot(bob, "alice", "Chest", 20);
  for (auto* w : All()) {
    EXPECT_EQ(Health(*w, "alice").currentHp, 0) << "exactly 0 survives";
    EXPECT_FALSE(Health(*w, "alice").weKilled);
  }
  EXPECT_EQ(Manager(alice).healthText->text, ": 0");
  EXPECT_GT(Health(alice, "alice").fadeValueB, 0) << "the victim sees blood";
  EXPECT_GT(Health(bob, "alice").fadeValue, 0) << "the shooter sees the hit marker";
  EXPECT_EQ(Health(carol, "alice").fadeValue, 0);

  // The sixth hit goes below zero. Each client then builds its own ragdoll, yet the shared death,
  // kill and score must rise by 1 and not by the number of clients.
  Shoot(bob, "alice", "Chest", 20);
  for (auto* w : All()) {
    EXPECT_EQ(Ragdolls(*w), 1u);
    EXPECT_EQ(PlayerProperty(*w, "alice", player::Deaths), Value(1));
    EXPECT_EQ(PlayerProperty(*w, "bob", player::Kills), Value(1));
    EXPECT_EQ(PlayerProperty(*w, "carol", player::Kills), Value(0));
    EXPECT_EQ(RoomProperty(*w, room::Team2Score), Value(1)) << "the killer's team scores in every mode";
  }
  EXPECT_THAT(Feed(bob).seen, ElementsAre("killed alice"));
  EXPECT_THAT(Feed(alice).seen, IsEmpty());
  // Properties are shared with the whole room, but an account lives on its player's own client, so
  // each one is read in that player's world.
  EXPECT_EQ(AccountOf(alice).deaths(), 1);
  EXPECT_EQ(AccountOf(bob).kills(), 1);
  EXPECT_EQ(AccountOf(carol).kills(), 0);
  EXPECT_EQ(Manager(bob).expText->text, "+25 exp");
  EXPECT_TRUE(Manager(bob).expText->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(AccountOf(bob).experience(), 25);

  // A late bullet finds a dead copy: no second ragdoll, no second credit.
  Health(carol, "alice").TotalDamage(20);
  Health(bob, "alice").TotalDamage(20);
  Step(3);
  for (auto* w : All()) EXPECT_EQ(Ragdolls(*w), 1u);
  // Carol also struck the dead copy, so a second credit would show up here as a kill of hers or a
  // second one for bob.
  EXPECT_EQ(PlayerProperty(carol, "bob", player::Kills), Value(1));
  EXPECT_EQ(PlayerProperty(carol, "carol", player::Kills), Value(0));

  // Until this wait is over the dead character still stands on the clients, which is how the late
  // hits above could find a copy at all.
  StepSeconds(0.3f);
  for (auto* w : All()) EXPECT_FALSE(CharacterOf(*w, "alice")) << "the victim's client removes the character";
}

// A hit is found on the shooter's client, against its copy of the victim. The parts are therefore
// solid on other players' copies and carry no collider on the owner's character.
TEST_F(PlayerDamageTest, OnlyOtherPlayersCopiesCarryHitBoxesWithTheirPartsBonus) {
  auto& alice = Play("alice", 1, "DM");
  auto& bob = Play("bob", 2);
  Step(3);
  platform::Transform& own = CharacterOf(alice, "alice")->transform();
  for (const char* part : {"Head", "Chest", "Legs"}) {
    EXPECT_FALSE(own.Find(part)->gameObject().GetComponent<platform::Collider>()) << "a player cannot hit himself";
    auto box = CharacterOf(bob, "alice")->transform().Find(part)->gameObject().GetComponent<platform::Collider>();
    ASSERT_TRUE(box);
    // A solid part sits inside the space of the copy's own character controller and could shove
    // it, which is why the end of this test measures drift.
    EXPECT_FALSE(box->isTrigger) << part;
    EXPECT_TRUE(box->gameObject().GetComponent<HitBox>()) << part;
  }
  Shoot(bob, "alice", "Head", 20);
  // 100 - (20 + 30) = 50.
  EXPECT_EQ(Health(alice, "alice").currentHp, 50) << "the head adds 30";
  PlayerDamage& victim = Health(alice, "alice");
  EXPECT_NE(victim.camRot, victim.camDefaultRotation) << "the victim's camera shakes";

  // The copy's own controller is not pushed about by the solid parts inside it.
  platform::vec3 before = CharacterOf(bob, "alice")->transform().position();
  // Two seconds serve both checks: time for a slow push to add up to a visible drift, and for the
  // camera to return to exactly its default rotation, not merely close to it.
  StepSeconds(2);
  EXPECT_LT(glm::distance(CharacterOf(bob, "alice")->transform().position(), before), 0.01f);
  EXPECT_EQ(victim.camRot, victim.camDefaultRotation) << "and settles again";
}

TEST_F(PlayerDamageTest, ASpawnProtectedCharacterTakesNoDamageAtAll) {
  auto& alice = Play("alice", 1, "DM");
  auto& bob = Play("bob", 2);
  Step(3);
  // The flag is set on every client by hand, so the protection holds at once and the test need not
  // wait for the owner's stream.
  for (auto* w : All()) CharacterOf(*w, "alice")->GetComponent<PlayerNetworkController>()->IsSpawnProtected = true;
  // The owner's clock keeps it protected, and its stream tells the others.
  CharacterOf(alice, "alice")->GetComponent<PlayerNetworkController>()->SpawnProtectionTimer = 5;
  Shoot(bob, "alice", "Chest", 20);
  // This is the path bot hits take. With the bullet above, both ways of being hit are tried, this
  // one on the victim's own client.
  Health(alice, "alice").ICEDoDamage(20);
  Step(3);
  for (auto* w : All()) EXPECT_EQ(Health(*w, "alice").currentHp, 100);
  EXPECT_EQ(Health(alice, "alice").fadeValueB, 0) << "not even the blood shows";

  // The flags and the owner's timer are cleared together, because a timer with time left would
  // keep the character protected.
  for (auto* w : All()) CharacterOf(*w, "alice")->GetComponent<PlayerNetworkController>()->IsSpawnProtected = false;
  CharacterOf(alice, "alice")->GetComponent<PlayerNetworkController>()->SpawnProtectionTimer = 0;
  Shoot(bob, "alice", "Chest", 20);
  // 100 - 20 = 80 also proves that the two refused hits left nothing behind to be charged later.
  for (auto* w : All()) EXPECT_EQ(Health(*w, "alice").currentHp, 80);
}

TEST_F(PlayerDamageTest, AFallKillsOnlyThroughTheOwnClientAndCreditsNobody) {
  auto& alice = Play("alice", 1, "TDM");
  auto& bob = Play("bob", 2);
  Step(3);
  // Bob's client only holds a copy of alice. Her own client is the one that reports her falls, so
  // this call must have no effect.
  Health(bob, "alice").ApplyFallDamage(30);
  // A fall at 0.5 on this timer is ignored as part of leaving a vehicle. The value 2, set further
  // down, is past that time and lets the fall count.
  CharacterOf(alice, "alice")->GetComponent<PlayerNetworkController>()->vehicleTransitionTimer = 0.5f;
  Health(alice, "alice").ApplyFallDamage(30);
  Step(3);
  EXPECT_EQ(Health(bob, "alice").currentHp, 100) << "another client's copy and a vehicle exit never fall";

  CharacterOf(alice, "alice")->GetComponent<PlayerNetworkController>()->vehicleTransitionTimer = 2;
  // 150 from 100 kills in one fall. Had the two earlier falls counted, the check before this would
  // have shown less than 100.
  Health(alice, "alice").ApplyFallDamage(150);
  Step(3);
  for (auto* w : All()) EXPECT_EQ(Ragdolls(*w), 1u);
  EXPECT_THAT(Feed(alice).seen, ElementsAre("alice fell down"));
  EXPECT_THAT(Feed(bob).seen, IsEmpty());
  EXPECT_EQ(PlayerProperty(bob, "alice", player::Deaths), Value(1));
  EXPECT_EQ(PlayerProperty(bob, "alice", player::Kills), Value(0));
  EXPECT_EQ(PlayerProperty(alice, "bob", player::Kills), Value(0));
  EXPECT_EQ(RoomProperty(bob, room::Team1Score), Value(0));
}

TEST_F(PlayerDamageTest, BotAttacksFromTheMasterOrTheVictimKillWithoutACredit) {
  auto& alice = Play("alice", 1, "YouVsBots");  // the master, who runs the bots
  auto& bob = Play("bob", 1);
  auto& carol = Play("carol", 1);
  Step(3);
  alice.MakeCurrent();
  // The bot exists only in the master's world and aims at bob, so that his death has a target
  // reference to clear.
  auto& bot = alice.CreateObject("Bot").AddComponent<MultiplayerAi>();
  bot.objectToAttack = platform::Ref<platform::GameObject>(CharacterOf(alice, "bob"));

  // Carol is player 3, neither the master nor the one struck. Her report does reach bob, and his
  // client refuses it, so the line appears in his log and not in the server's.
  Health(carol, "bob").ICEDoDamage(60);
  Step(3);
  EXPECT_EQ(Health(bob, "bob").currentHp, 100) << "only the master and the struck player report bot hits";
  EXPECT_TRUE(bob.log().Contains("dropped \"AiDoDamage\" from player 3"));

  // The master's report counts on all three clients: 100 - 60 = 40.
  Health(alice, "bob").ICEDoDamage(60);
  Step(3);
  for (auto* w : All()) EXPECT_EQ(Health(*w, "bob").currentHp, 40);
  Health(bob, "bob").ICEDoDamage(40);  // a bot's bullet, reported by the struck player's own client
  Step(3);
  for (auto* w : All()) EXPECT_EQ(Ragdolls(*w), 1u) << "40 from 40 kills";
  EXPECT_FALSE(bot.objectToAttack) << "the bot forgets a dead target";
  EXPECT_THAT(Feed(bob).seen, ElementsAre("bob died by a bot"));
  EXPECT_EQ(PlayerProperty(alice, "bob", player::Deaths), Value(1));
  // Alice's client sent the first hit, so she is the one who would wrongly gain a kill if the
  // sender were credited.
  for (auto* w : All()) EXPECT_EQ(PlayerProperty(*w, "alice", player::Kills), Value(0));
  for (auto* w : {&alice, &carol}) {
    auto ragdoll = w->FindObjectOfType<RagdollController>(true);
    EXPECT_FALSE(ragdoll->cam) << "another player's ragdoll keeps no camera";
  }
}

TEST_F(PlayerDamageTest, ForgedOrBrokenDamageChangesNothing) {
  auto& alice = Play("alice", 1, "DM");
  auto& bob = Play("bob", 2);
  auto& carol = Play("carol", 2);
  Step(3);
  // Finds the network view of alice's character in the given world, so a call can be sent raw,
  // without the checks PlayerDamage makes before sending.
  auto aliceOn = [&](platform::TestWorld& w) {
    w.MakeCurrent();
    return CharacterOf(w, "alice")->GetComponent<platform::net::NetworkView>();
  };
  // Carol sends the call but names bob as the shooter. The server compares the named player with
  // the sender and drops it, so nobody can be given another's kill or blame.
  protocol::DoDamage.Send(*aliceOn(carol), 50.0f, Id(bob));
  protocol::DoSwapTeams.Send(*aliceOn(bob));
  Step(3);
  for (auto* w : All()) EXPECT_EQ(Health(*w, "alice").currentHp, 100);
  EXPECT_TRUE(serverLog.Contains("dropped remote call \"DoDamage\" from carol: it names player 2, not its sender"));
  EXPECT_EQ(Ragdolls(alice), 0u) << "only the owner swaps its own character";

  // Bob names himself here, so the sender check passes and the amount alone must be refused.
  // Taking away -50 would add health, and taking away NaN would leave NaN, which no comparison
  // with zero ever finds dead.
  protocol::DoDamage.Send(*aliceOn(bob), -50.0f, Id(bob));
  protocol::DoDamage.Send(*aliceOn(bob), std::numeric_limits<float>::quiet_NaN(), Id(bob));
  Step(3);
  for (auto* w : All()) EXPECT_EQ(Health(*w, "alice").currentHp, 100) << "damage never heals or breaks the health";

  // Infinity is a positive amount and counts as a deadly hit, but the health must end at 0 and not
  // at minus infinity.
  protocol::DoDamage.Send(*aliceOn(bob), std::numeric_limits<float>::infinity(), Id(bob));
  Step(3);
  for (auto* w : All()) {
    EXPECT_EQ(Health(*w, "alice").currentHp, 0);
    EXPECT_EQ(Ragdolls(*w), 1u);
  }
}

TEST_F(PlayerDamageTest, TwoKillsInTheSameFrameBothRaiseTheirTeamsScore) {
  auto& bob = Play("bob", 2, "TDM");
  auto& carol = Play("carol", 2);
  Play("dave", 1);
  Play("erin", 1);
  Step(3);
  // No step lies between the two kills, so neither client knows of the other's. Both still see a
  // score of 0, and if each simply wrote 0 + 1 the room would end at 1 instead of 2.
  Health(bob, "dave").TotalDamage(500);
  Health(carol, "erin").TotalDamage(500);
  Step(8);
  for (auto* w : All()) EXPECT_EQ(RoomProperty(*w, room::Team2Score), Value(2));
}

TEST_F(PlayerDamageTest, TheHealthTextShowsTheVehicleWhileThePlayerDrives) {
  auto& alice = Play("alice", 1);
  Health(alice, "alice").ICEDoDamage(15);
  Step(3);
  EXPECT_EQ(Manager(alice).healthText->text, ": 85");
  auto& jeep = alice.CreateObject("Jeep");
  // The half shows that the fraction is left out of the text: 640.5 reads as 640.
  jeep.AddComponent<VehicleDamage>().Health = 640.5f;
  auto& display = alice.CreateObject("Ammo").AddComponent<AmmoDisplay>();
  display.mode = AmmoDisplayMode::Vehicle;
  display.CurrentVehicle = platform::Ref<platform::GameObject>(jeep);
  Step();
  EXPECT_EQ(Manager(alice).healthText->text, ": 640");
}

TEST(PlayerDamageGui, TheHitMarkerIsASquareOfAFifteenthOfTheScreenHeightRoundedToEven) {
  struct Case {
    int width, height;
    float x, y, side;
  };
  // 1080 / 15 = 72 is even already, and centred it starts at (1920 - 72) / 2 = 924 and (1080 - 72)
  // / 2 = 504. 1005 / 15 = 67 is odd and becomes 68, which gives x = (1600 - 68) / 2 = 766 and y =
  // 468.5, cut to 468.
  for (const Case& c : {Case{1920, 1080, 924, 504, 72}, Case{1600, 1005, 766, 468, 68}}) {
    platform::TestWorld world;
    world.MakeCurrent();
    ASSERT_TRUE(world.Load("scenes/TestMap"));
    world.screen() = {c.width, c.height};
    auto& health = world.Find<PlayerDamage>();
    health.hitMarkTexture = world.resources().Load<platform::Texture>("icons/1");
    // Starting at 2 keeps the alpha above 1 even after one frame of fading, which the last check
    // relies on.
    health.fadeValueC = 2;
    world.StepFrames(1);
    const platform::gui::GuiItem* marker = nullptr;
    for (const auto& item : world.system<platform::gui::GuiSystem>().drawn())
      if (item.texture == health.hitMarkTexture) marker = &item;
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->rect.width, c.side);
    EXPECT_EQ(marker->rect.height, c.side);
    EXPECT_EQ(marker->rect.x, c.x);
    EXPECT_EQ(marker->rect.y, c.y);
    EXPECT_GT(marker->color.a, 1) << "drawn with the fading alpha";
  }
}

TEST(PlayerDamageGui, TheOwnCharactersPassPutsBackTheSkinColourAndDepthItFound) {
  namespace gui = platform::gui;
  platform::TestWorld world;
  world.MakeCurrent();
  ASSERT_TRUE(world.Load("scenes/TestMap"));
  auto& health = world.Find<PlayerDamage>();
  // The character's skin and the one set before the pass need different fonts, or a skin left
  // behind would go unnoticed.
  health.guiSKin.font = "own";
  health.bloodyScreen = world.resources().Load<platform::Texture>("icons/1");
  world.StepFrames(1);
  const auto& drawn = world.system<gui::GuiSystem>().drawn();
  // Guards the rest of the test: if the pass drew nothing, it would trivially leave the drawing
  // state as it was.
  ASSERT_TRUE(std::ranges::any_of(drawn, [&](const gui::GuiItem& i) { return i.texture == health.bloodyScreen; }))
      << "the character is the player's own";
  gui::GUISkin before;
  before.font = "before";
  gui::SetSkin(before);
  gui::SetColor({0.25f, 0.5f, 0.75f, 1});
  gui::SetDepth(3);
  // Called directly, outside a frame, so the shared skin, colour and depth can be read right after
  // this one pass. Whatever is drawn next would inherit what it left.
  health.OnGUI();
  EXPECT_EQ(gui::skin().font, "before");
  EXPECT_EQ(gui::color().g, 0.5f);
  EXPECT_EQ(gui::depth(), 3);
}

}  // namespace
}  // namespace game::testing
