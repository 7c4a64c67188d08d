// The body a dead player leaves: the countdown and respawn on the player's own client, a camera-less body
// that freezes elsewhere, and a body that only lies there offline.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "hud/IngameInterface.h"
#include "match/online_match.h"
#include "net/RoomProtocol.h"
#include "platform/audio.h"
#include "platform/physics/rigidbody.h"
#include "platform/resources.h"
#include "player/RagdollController.h"
#include "weapons/WaitForDestroy.h"

namespace game::testing {
namespace {

// The death is caused on one client and the body watched on another or the same one. All waits
// count from the hit, so the 0.3 seconds in KillAlice are already part of each countdown.
class RagdollControllerTest : public OnlineMatch {
 protected:
  // Kills alice through bob's client and waits until her character is gone.
  void KillAlice(platform::TestWorld& bob) {
    // 500 is far more than full health, so one hit is enough.
    Health(bob, "alice").TotalDamage(500);
    StepSeconds(0.3f);
  }
  // Needs a body to be there: the search result is dereferenced without a check, so call it only
  // after a death and before the countdown removes the component.
  static RagdollController& Ragdoll(platform::TestWorld& w) { return *w.FindObjectOfType<RagdollController>(true); }
  static platform::ui::Text& DeathText(platform::TestWorld& w) { return *Local(w, IngameInterface::instance)->deathUIText; }
  // What the death text shows, or "" while it is hidden.
  static std::string Shown(platform::TestWorld& w) {
    // A hidden text may still hold its last words, so whether it is active decides first.
    return DeathText(w).gameObject().activeSelf() ? DeathText(w).text : "";
  }
  static bool AllKinematic(platform::GameObject& body) {
    // One part that can still move makes the answer false. A body without any rigidbody would
    // count as frozen, so a test should also see it unfrozen.
    for (const auto& part : body.GetComponentsInChildren<platform::Rigidbody>(true))
      if (!part->isKinematic) return false;
    return true;
  }
};

TEST_F(RagdollControllerTest, TheDeadPlayersBodyCountsDownAndAsksForANewCharacter) {
  auto& alice = Play("alice", 1);
  auto& bob = Play("bob", 2);
  KillAlice(bob);
  RagdollController& ragdoll = Ragdoll(alice);
  // The ragdoll component goes away when the countdown ends but the body stays, so the body needs
  // a reference of its own for the checks after the respawn.
  platform::Ref<platform::GameObject> body(ragdoll.gameObject());
  EXPECT_TRUE(ragdoll.isMe);
  EXPECT_TRUE(ragdoll.cam);
  EXPECT_TRUE(ragdoll.GetComponent<platform::AudioListener>()) << "the body hears for the dead player";
  EXPECT_EQ(Shown(alice), "Respawn in: 5");
  std::vector<std::string> shown;
  // The readings fall at 1.3, 2.3, 3.3 and 4.3 seconds after the hit. With 3.7 seconds left the
  // text says 4, and with 0.7 left it says 1.
  for (int second = 0; second < 4; ++second) {
    StepSeconds(1);
    shown.push_back(Shown(alice));
  }
  EXPECT_THAT(shown, ::testing::ElementsAre("Respawn in: 4", "Respawn in: 3", "Respawn in: 2", "Respawn in: 1"));
  EXPECT_FALSE(Manager(alice).Player());
  EXPECT_FALSE(Manager(alice).roomCamera->activeSelf()) << "the body's camera shows while the round goes on";

  // 0.3 + 4 + 0.8 = 5.1 seconds, just past the end of the countdown.
  StepSeconds(0.8f);
  ASSERT_TRUE(Manager(alice).Player()) << "about 5 seconds after the death";
  EXPECT_EQ(Shown(alice), "");
  EXPECT_FALSE(alice.FindObjectOfType<RagdollController>(true)) << "the countdown ends with its component";
  EXPECT_FALSE(body->GetComponent<platform::AudioListener>()) << "the new character's camera hears again";
  Step(3);
  EXPECT_TRUE(CharacterOf(bob, "alice"));
  EXPECT_EQ(PlayerProperty(bob, "alice", protocol::player::TeamName), platform::Value(TeamName(1)));
}

TEST_F(RagdollControllerTest, InSurvivalTheCountdownSpeaksInSeconds) {
  auto& alice = Play("alice", 1, "Survival");
  Play("bob", 1);  // alive, so the waves go on
  // A struck player's own client may report a bot's hit, so alice can die here without a bot in
  // the scene.
  Health(alice, "alice").ICEDoDamage(500);
  StepSeconds(0.3f);
  EXPECT_EQ(Shown(alice), "YOU RESPAWN AGAIN IN 5 SECONDS");
}

TEST_F(RagdollControllerTest, ARoundThatEndsDuringTheCountdownSpawnsNobody) {
  auto& alice = Play("alice", 1);
  auto& bob = Play("bob", 2);
  KillAlice(bob);
  // 2.3 seconds after the hit, so the round ends with the countdown about halfway.
  StepSeconds(2);
  RoomMultiplayerMenu& manager = Manager(alice);
  manager.roundEnded = true;
  DeathText(alice).gameObject().SetActive(false);  // as the round's end does
  // Runs well past the moment the respawn was due, so a countdown that ignored the round's end
  // would have spawned alice by now.
  StepSeconds(5);
  EXPECT_FALSE(manager.Player());
  EXPECT_TRUE(manager.roomCamera->activeSelf());
  EXPECT_EQ(Shown(alice), "") << "no countdown, and nothing below zero, once the round is over";
  // No new character has come, so the old body must go on hearing or the client would have no
  // listener.
  EXPECT_TRUE(Ragdoll(alice).GetComponent<platform::AudioListener>());

  // The restart's spawn takes the hearing back from the old body.
  manager.roundEnded = false;
  manager.SpawnPlayer(TeamName(1));
  Step();
  EXPECT_FALSE(Ragdoll(alice).GetComponent<platform::AudioListener>());
}

TEST_F(RagdollControllerTest, OnOtherClientsTheBodyDropsItsCameraAndFreezesAfterItsTimer) {
  Play("alice", 1);
  auto& bob = Play("bob", 2);
  KillAlice(bob);
  RagdollController& ragdoll = Ragdoll(bob);
  EXPECT_FALSE(ragdoll.isMe);
  EXPECT_FALSE(ragdoll.cam);
  EXPECT_EQ(Shown(bob), "");
  // 4.8 seconds after the hit the body still moves and at 5.2 it is frozen, which places the timer
  // at about 5 seconds.
  StepSeconds(4.5f);
  EXPECT_FALSE(AllKinematic(ragdoll.gameObject()));
  StepSeconds(0.4f);
  EXPECT_TRUE(AllKinematic(ragdoll.gameObject()));
}

TEST_F(RagdollControllerTest, OfflineTheBodyOnlyLiesThere) {
  // A world of its own, outside the fixture's room, so the body finds no network to respawn
  // through.
  platform::TestWorld world;
  world.MakeCurrent();
  ASSERT_TRUE(world.Load("scenes/TestMap"));
  auto body = world.resources().LoadContent<platform::Template>("templates/player/Ragdoll");
  auto& ragdoll = world.Instantiate(*body, platform::vec3(0, 1, 0), platform::quat(1, 0, 0, 0));
  // Longer than the 5 seconds after which a body freezes in a room, so the parts that still move
  // below show that no timer ran.
  world.StepSeconds(6);
  EXPECT_FALSE(ragdoll.GetComponent<RagdollController>()->enabled());
  EXPECT_FALSE(ragdoll.GetComponent<WaitForDestroy>()->enabled());
  EXPECT_TRUE(ragdoll.GetComponent<platform::AudioListener>());
  EXPECT_FALSE(AllKinematic(ragdoll));
  EXPECT_TRUE(ragdoll.GetComponent<RagdollController>()->cam);
}

}  // namespace
}  // namespace game::testing
