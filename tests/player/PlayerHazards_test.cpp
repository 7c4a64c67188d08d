// Kill volumes, the floor below the maps, destructible shields and spawn barriers.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/Audio.h"
#include "match/online_match.h"
#include "net/RoomProtocol.h"
#include "platform/audio.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/shape_colliders.h"
#include "platform/presentation.h"
#include "platform/resources.h"
#include "player/KillPlayerIfTouch.h"
#include "player/RagdollController.h"
#include "player/ShieldHp.h"
#include "player/SpawnProtection.h"
#include "singleplayer/offline_map.h"
#include "vehicles/VehicleDamage.h"

namespace game::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class HazardsTest : public OnlineMatch {};

TEST_F(HazardsTest, ADeadlyObjectKillsAPlayerItTouchesAsAFallOfHisOwn) {
  auto& alice = Play("alice", 1, "DM");
  auto& bob = Play("bob", 2);
  // Alice must have come to rest before her feet are measured, since the rock is placed straight
  // above that point.
  StepSeconds(1);
  platform::vec3 feet = CharacterOf(alice, "alice")->transform().position();
  // An object created this way exists in one world only, so each client gets its own rock. Bob's
  // falls on his copy of alice, which must not report a second death.
  for (auto* w : {&alice, &bob}) {
    w->MakeCurrent();
    auto& rock = w->CreateObject("Falling Rock");
    // From 4 up, a free fall to the feet takes about 0.9 seconds at a gravity of 9.8, so the rock
    // lands within the second stepped below.
    rock.transform().SetPosition(feet + platform::vec3(0, 4, 0));
    rock.AddComponent<platform::BoxCollider>();
    rock.AddComponent<platform::Rigidbody>();
    rock.AddComponent<KillPlayerIfTouch>();
  }
  StepSeconds(1);
  EXPECT_THAT(Feed(alice).seen, ElementsAre("alice fell down"));
  EXPECT_THAT(Feed(bob).seen, IsEmpty()) << "bob's copy of alice reports nothing";
  EXPECT_EQ(PlayerProperty(bob, "alice", protocol::player::Deaths), platform::Value(1));
  EXPECT_EQ(PlayerProperty(alice, "bob", protocol::player::Kills), platform::Value(0));
  EXPECT_EQ(bob.FindObjectsOfType<RagdollController>(true).size(), 1u);
}

TEST_F(HazardsTest, TheFloorBelowTheMapKillsAPlayerWhoFallsOffAndAVehicleDrivenOff) {
  auto& alice = Play("alice", 1, "DM");
  Play("bob", 2);
  alice.MakeCurrent();
  platform::Ref<VehicleDamage> jeep = alice.Find("Car")->GetComponent<VehicleDamage>();
  ASSERT_TRUE(jeep);
  // Both spots lie beyond the edge of the map, at opposite corners, so the player and the jeep
  // fall without touching each other.
  CharacterOf(alice, "alice")->transform().SetPosition({100, 2, 100});
  jeep->transform().SetPosition({-100, 2, -100});
  EXPECT_TRUE(StepUntil([&] { return !Feed(alice).seen.empty(); }, 300));
  EXPECT_THAT(Feed(alice).seen, ElementsAre("alice fell down"));
  // The jeep may already be destroyed when this is asked, so the reference is tested before its
  // health is read.
  EXPECT_TRUE(StepUntil([&] { return !jeep || jeep->Health <= 0; }, 300)) << "the jeep is wrecked";
}

class OfflineHazards : public OfflineMap {
 protected:
  void SetUp() override {
    OfflineMap::SetUp();
    // With the enemies gone, only the fall can end the match.
    WithoutEnemies();
  }
};

TEST_F(OfflineHazards, TheFloorBelowEachOfflineMapKillsAPlayerWhoFallsOff) {
  for (const char* map : {"SpEmpire", "SpDocks"}) {
    SCOPED_TRACE(map);
    LoadMatch(map);
    PlaceAt({100, 2, 100});
    // There is no respawn to wait for offline: the death itself ends the match, as a loss.
    EXPECT_TRUE(StepUntil([&] { return Manager().gameOver; }, 5)) << "the fall ends the match";
    EXPECT_FALSE(Manager().wonGame);
  }
}

TEST_F(HazardsTest, AShieldFallsOnEveryClientOnceItsHealthIsGoneAndStaysDownForLateJoiners) {
  auto& alice = Play("alice", 1);
  auto& bob = Play("bob", 2);
  // Searches again on each call, so a shield that has been destroyed comes back as an empty
  // reference and not a stale one.
  auto shield = [](platform::TestWorld& w) { return w.FindObjectOfType<ShieldHp>(); };
  bob.MakeCurrent();
  shield(bob)->DoDamage(25);
  Step(3);
  for (auto* w : {&alice, &bob}) EXPECT_EQ(shield(*w)->hp, 15);
  bob.MakeCurrent();
  // 15 are left after the first hit, so 20 more takes the shield past zero.
  shield(bob)->DoDamage(20);
  Step(3);
  for (auto* w : {&alice, &bob}) EXPECT_FALSE(shield(*w));
  // Carol was not in the room for either hit, so her shield can only be down if she receives them
  // after entering.
  auto& carol = Enter("carol");
  Step(3);
  EXPECT_FALSE(shield(carol)) << "the hits are replayed to a newcomer";
}

TEST_F(HazardsTest, ASpawnBarrierFlashesWhenStruckAndFadesAgain) {
  auto& alice = Enter("alice");
  alice.MakeCurrent();
  alice.CreateObject("Audio").AddComponent<Audio>();
  auto& bubble = alice.CreateObject("Barrier");
  auto& look = bubble.AddComponent<platform::MeshRenderer>();
  auto& barrier = bubble.AddComponent<SpawnProtection>();
  barrier.HitClip = alice.resources().LoadContent<platform::AudioClip>("sounds/LevelUp");
  Step();
  EXPECT_EQ(look.material.color, platform::Color(1, 0, 0, 0)) << "unseen until struck";
  alice.MakeCurrent();
  barrier.GetHit();
  // The barrier's own colour changes at once, while the material is checked only after steps, when
  // the fade has begun.
  EXPECT_EQ(barrier.current, barrier.ProtectionColor);
  EXPECT_EQ(alice.system<platform::AudioSystem>().played().back().clipName, "LevelUp");
  StepSeconds(0.1f);
  EXPECT_NEAR(look.material.color.a, 0.5f, 0.02f);
  StepSeconds(0.2f);
  // Exactly 0 at 0.3 seconds: the fade stops there and does not run on below zero.
  EXPECT_EQ(look.material.color.a, 0);
}

}  // namespace
}  // namespace game::testing
