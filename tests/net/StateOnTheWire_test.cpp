// What the other clients see of a running player and a bot when the state travels on a lossy, late network, and
// what a player who joins later sees: where they stand, which way they face, what they play and their health.

#include <gtest/gtest.h>

#include <cmath>

#include "net/MultiplayerAi.h"
#include "net/RoomProtocol.h"
#include "net/replication_match.h"
#include "platform/animation.h"
#include "platform/net/network.h"
#include "player/CharacterAnimation.h"
#include "player/PlayerDamage.h"

namespace game::testing {
namespace {

using platform::TestWorld;
using platform::net::Network;
namespace mode = protocol::mode;

float Heading(const platform::Transform& t) { return glm::degrees(2.0f * std::atan2(t.rotation().y, t.rotation().w)); }

float Turn(float a, float b) { return std::abs(std::remainder(a - b, 360.0f)); }

class StateOnTheWire : public ReplicationTest {
 protected:
  StateOnTheWire() {
    configureRoom = [](ConnectMenu& menu) { menu.maxAi = 1; };
  }

  // The copy of the master's one bot in w.
  static MultiplayerAi* Bot(TestWorld& w) {
    w.MakeCurrent();
    auto bots = w.FindObjectsOfType<MultiplayerAi>();
    return bots.size() == 1 ? bots.front().get() : nullptr;
  }

  static std::string Clip(MultiplayerAi& bot) {
    bot.world().MakeCurrent();
    const platform::AnimationState* current = bot.animation ? bot.animation->current() : nullptr;
    return current ? current->name : std::string();
  }

  // The owner's character as the peer shows it, once it stands still.
  static void ExpectSeenAsItIs(TestWorld& owner, TestWorld& peer, const std::string& name) {
    PlayerNetworkController& own = Copy(owner, name);
    PlayerNetworkController& copy = Copy(peer, name);
    EXPECT_LT(glm::distance(copy.transform().position(), own.transform().position()), 0.05f) << name;
    EXPECT_GT(std::abs(glm::dot(copy.transform().rotation(), own.transform().rotation())), 0.9999f)
        << name << " faces " << Heading(own.transform()) << ", seen as " << Heading(copy.transform());
    ASSERT_TRUE(own.characterAnimation);
    EXPECT_EQ(copy.currentAnimation, own.characterAnimation->animationSyncHelper) << name;
  }

  // The bot's copy in the peer follows the master's bot: near it, facing its way and playing its clip.
  void ExpectBotFollowed(TestWorld& peer) {
    MultiplayerAi* bot = Bot(master());
    MultiplayerAi* copy = Bot(peer);
    ASSERT_TRUE(bot && copy);
    EXPECT_TRUE(StepUntil([&] {
      return glm::distance(copy->transform().position(), bot->transform().position()) < 0.5f &&
             Turn(Heading(copy->transform()), Heading(bot->transform())) < 3.0f && Clip(*copy) == Clip(*bot);
    }, 120)) << "the bot stands " << glm::distance(copy->transform().position(), bot->transform().position())
             << " m off, faces " << Heading(copy->transform()) << " for " << Heading(bot->transform()) << ", plays \""
             << Clip(*copy) << "\" for \"" << Clip(*bot) << "\"";
  }

  TestWorld& master() { return *worlds.front(); }
};

TEST_F(StateOnTheWire, PeersSeeTheRunningPlayerAndTheBotThroughLossAndSoDoesALateJoiner) {
  auto& alice = Play("alice", 1, mode::TDM);
  auto& bob = Play("bob", 2, mode::TDM);
  ASSERT_TRUE(StepUntil([&] { return Bot(alice) && Bot(bob); }, 600)) << "no bot came";
  net.SetLatency(0.05);
  net.SetLoss(0.2);

  // Alice runs and turns for three seconds; bob's copy keeps up with her as she goes, easing after her a few
  // tenths of a second behind.
  alice.input().Hold("W");
  float farthest = 0;
  for (int frame = 0; frame < 180; ++frame) {
    alice.input().MoveMouse(3.0f, 0.0f);
    Step();
    if (frame > 30)
      farthest = std::max(farthest, glm::distance(Copy(bob, "alice").transform().position(),
                                                  Copy(alice, "alice").transform().position()));
  }
  alice.input().Release("W");
  EXPECT_LT(farthest, 4.0f) << "bob's copy of alice fell behind";
  StepSeconds(2);
  ExpectSeenAsItIs(alice, bob, "alice");
  ExpectSeenAsItIs(bob, alice, "bob");
  ExpectBotFollowed(bob);

  // Bob's hit on alice counts the same on both clients, and at least what the bullet did.
  Copy(bob, "alice").transform().Find("Chest")->gameObject().SendMessageUpwards(protocol::message::ApplyDamage, 30.0f);
  Settle();
  float left = Copy(alice, "alice").playerDamage->currentHp;
  EXPECT_LE(left, 70.0f);
  EXPECT_EQ(Copy(bob, "alice").playerDamage->currentHp, left);

  // Carol joins now, with the loss still on: she sees them as they are.
  auto& carol = Enter("carol", mode::TDM);
  Settle();
  ExpectSeenAsItIs(alice, carol, "alice");
  ExpectSeenAsItIs(bob, carol, "bob");
  ExpectBotFollowed(carol);
}

}  // namespace
}  // namespace game::testing
