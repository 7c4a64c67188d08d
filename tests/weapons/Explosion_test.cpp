// Explosions as players see them: in a room of client worlds on one in-process room server the thrower's own
// blast damages bots and foes on every client, its copies elsewhere only push bodies, and a blast that content
// places hurts each player once on their own client; offline the damage falls off linearly to the radius.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "account/Authentication.h"
#include "ai/AI.h"
#include "hud/IngameInterface.h"
#include "hud/match_room.h"
#include "net/MultiplayerAi.h"
#include "net/PlayerNetworkController.h"
#include "platform/physics/rigidbody.h"
#include "platform/presentation.h"
#include "platform/resources.h"
#include "singleplayer/SinglePlayerDamage.h"
#include "singleplayer/SinglePlayerGameManager.h"
#include "weapons/ExplosionDamage.h"
#include "weapons/Projectile.h"
#include "weapons/damage_spy.h"

namespace game::testing {
namespace {

using ::testing::AnyOf;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::IsEmpty;
using ::testing::StartsWith;
using platform::vec3;

constexpr const char* kArena = "tests/explosions/arena";
constexpr const char* kRange = "tests/explosions/range";
constexpr vec3 kCentre{0, 1, 0};

// Thrower and Copy both clear fromZombie and differ in isRemote. Content leaves both flags as the
// template has them.
enum class Blast { Thrower, Copy, Content };

// The game's explosion, made as a projectile's Kill makes it (or as content places it).
ExplosionDamage& Explode(platform::TestWorld& world, vec3 at, Blast kind) {
  world.MakeCurrent();
  auto explosion = world.resources().LoadContent<platform::Template>("templates/weapons/Explosion");
  // The function returns a reference, so it cannot use ASSERT, which needs a void function.
  // Without the template there is nothing to return, and the run stops.
  if (!explosion) std::abort();
  // The flags below are set after the object exists but before the world steps again. Callers must
  // step or settle afterwards, or the blast has not done its work yet.
  auto& blast = *world.Instantiate(*explosion, at, platform::kIdentity).GetComponent<ExplosionDamage>();
  if (kind != Blast::Content) {
    blast.isRemote = kind == Blast::Copy;
    blast.fromZombie = false;
  }
  return blast;
}

// Dave (actor 1, the master) watches; Alice (2) and Carol (4) are on the first team, Bob (3) on the second.
struct Arena {
  // Declared before the four references, because they are bound to worlds that this room returns
  // from Join.
  MatchRoom room;
  platform::TestWorld& dave;
  platform::TestWorld& alice;
  platform::TestWorld& bob;
  platform::TestWorld& carol;

  // Dave joins first and so becomes actor 1 and the master. Alice, who throws, is therefore an
  // ordinary client, and the tests show that a blast's damage does not depend on the thrower being
  // the master.
  explicit Arena(const char* mode)
      : room(mode),
        dave(room.Join("dave", protocol::kSpectators, kArena)),
        alice(room.Join("alice", protocol::kTeam1Name, kArena)),
        bob(room.Join("bob", protocol::kTeam2Name, kArena)),
        carol(room.Join("carol", protocol::kTeam1Name, kArena)) {
    for (auto* w : all()) {
      w->MakeCurrent();
      Authentication::instance->MyAccount = Account{};
      // What the player replication keeps on every copy of a character.
      for (auto [name, team] : {std::pair{"alice", protocol::kTeam1Name}, {"bob", protocol::kTeam2Name},
                                {"carol", protocol::kTeam1Name}})
        w->Find(name)->GetComponent<PlayerNetworkController>()->playerTeam = team;
    }
    room.Settle();
  }
  std::vector<platform::TestWorld*> all() { return {&dave, &alice, &bob, &carol}; }

  // Alice's grenade bursts: her own copy and the copies on the other clients, at the same place.
  void AlicesGrenadeBursts(vec3 at = kCentre) {
    // Every client gets its own blast before the room settles, as when a grenade bursts everywhere
    // at once. Only Alice's is marked as the thrower's.
    for (auto* w : all()) Explode(*w, at, w == &alice ? Blast::Thrower : Blast::Copy);
    room.Settle();
  }
  static int BotHealth(platform::TestWorld& w, const char* name = "Bot") {
    return w.Find(name)->GetComponent<MultiplayerAi>()->health;
  }
  static platform::Rigidbody& Crate(platform::TestWorld& w) { return *w.Find("Crate")->GetComponent<platform::Rigidbody>(); }
  static IngameInterface& Hud(platform::TestWorld& w) { return w.Find<IngameInterface>(); }
  std::optional<int> AliceKillsSeenBy(platform::TestWorld& w) {
    for (const auto* p : platform::net::Network::Of(w).Players())
      if (p->nickname == "alice") return p->properties.Get<int>(protocol::player::Kills);
    return std::nullopt;
  }
};

// The damage is 100 * (1 - distance / 5) with the fraction dropped: 1.63 gives 67, 1.94 gives 61
// and 2.5 gives 50. The bot is hit through two colliders and keeps 150 - 67 - 61 = 22.
TEST(ExplosionsInARoom, TheThrowersBlastHurtsBotsAndFoesEverywhereButNeitherTeamMatesNorTheThrower) {
  Arena a(protocol::mode::TDM);
  a.AlicesGrenadeBursts();
  for (auto* w : a.all()) {
    SCOPED_TRACE(platform::net::Network::Of(*w).client().NickName());
    EXPECT_EQ(Arena::BotHealth(*w), 150 - 67 - 61) << "once for the body at 1.63 and once for the head at 1.94";
    EXPECT_EQ(Arena::BotHealth(*w, "Far Bot"), 100);
    EXPECT_THAT(DamageSeen(*w, "alice"), IsEmpty()) << "the thrower is never hurt by their own blast";
    EXPECT_THAT(DamageSeen(*w, "carol"), IsEmpty()) << "team mates are spared outside \"DM\"";
    EXPECT_THAT(DamageSeen(*w, "Enemy Jeep"), IsEmpty()) << "vehicles are pushed, never damaged";
    const auto& bob = DamageSeen(*w, "bob");
    ASSERT_FALSE(bob.empty());
    EXPECT_EQ(bob.front(), "DoDamage 55 by 2 from 2") << "50 at 2.5 units, with the chest's bonus";
    // Alice's client records two entries for Bob, the damage call and the hit-box message that her
    // own blast sends. The other clients record just the call.
    EXPECT_EQ(bob.size(), w == &a.alice ? 2u : 1u);
    EXPECT_LT(Arena::Crate(*w).velocity().z, 0) << "every client pushes the bodies around the blast";
  }
  EXPECT_EQ(DamageSeen(a.alice, "bob").back(), "ApplyDamage 50") << "the hit-box message, on the thrower's client";
  auto& hud = Arena::Hud(a.alice);
  EXPECT_EQ(hud.upgradePoints(), 1000 + 67 + 61) << "hurting a bot pays the damage";
  EXPECT_FALSE(hud.expForKillText->gameObject().activeSelf());
  for (auto* w : {&a.dave, &a.bob, &a.carol}) EXPECT_EQ(Arena::Hud(*w).upgradePoints(), 1000);
}

// Carol is on Alice's team, but in "DM" that does not spare her: she takes the same 50 + 5 as Bob.
// Alice herself still takes nothing.
TEST(ExplosionsInARoom, InDeathmatchEveryOtherPlayerIsAFoe) {
  Arena a(protocol::mode::DM);
  a.AlicesGrenadeBursts();
  for (auto* w : a.all()) {
    EXPECT_THAT(DamageSeen(*w, "alice"), IsEmpty());
    for (const char* foe : {"bob", "carol"}) {
      const auto& seen = DamageSeen(*w, foe);
      ASSERT_FALSE(seen.empty()) << foe;
      EXPECT_EQ(seen.front(), "DoDamage 55 by 2 from 2") << foe;
    }
  }
}

TEST(ExplosionsInARoom, TheBlastThatKillsABotPaysOnceAndCountsTheKill) {
  Arena a(protocol::mode::YouVsBots);
  a.AlicesGrenadeBursts();
  // The first burst leaves the bot at 22, so whichever collider comes first in the second burst
  // kills it. The other one must then neither lower the health again nor pay again.
  a.AlicesGrenadeBursts();
  int health = Arena::BotHealth(a.alice);
  EXPECT_LE(health, 0);
  // All clients are compared with Alice's exact value, not just with zero, since a second call
  // applied on one client would leave a different negative number there.
  for (auto* w : a.all()) EXPECT_EQ(Arena::BotHealth(*w), health) << "the dead bot takes no second call";
  auto& hud = Arena::Hud(a.alice);
  EXPECT_EQ(hud.upgradePoints(), 1000 + 67 + 61 + 100) << "the kill reward, once for both colliders";
  EXPECT_EQ(hud.expForKillText->text, "+$100");
  a.alice.MakeCurrent();
  EXPECT_EQ(Authentication::instance->MyAccount->kills(), 1);
  EXPECT_FLOAT_EQ(Authentication::instance->MyAccount->experience(), 10);
  for (auto* w : a.all()) EXPECT_EQ(a.AliceKillsSeenBy(*w), 1);
  // A bullet's kill does raise this score in the same mode. The value may never have been set, and
  // that is read as 0.
  EXPECT_EQ(platform::net::Network::Of(a.carol).client().CurrentRoom()->info.properties.Get<int>(protocol::room::Team1Score)
                .value_or(0),
            0)
      << "an explosion's kill raises no team score";

  a.AlicesGrenadeBursts();
  EXPECT_EQ(hud.upgradePoints(), 1000 + 67 + 61 + 100) << "a blast over the dead bot pays nothing";
  EXPECT_EQ(a.AliceKillsSeenBy(a.bob), 1);
}

// Every client has the blast, and each applies it to its own player alone: "from 2", "from 3" and
// "from 4" name the clients of Alice, Bob and Carol. The amount is the plain 50, without the
// chest's bonus.
TEST(ExplosionsInARoom, ABlastThatContentPlacesHurtsEachPlayerOnceOnTheirOwnClientAndNoBot) {
  Arena a(protocol::mode::TDM);
  for (auto* w : a.all()) Explode(*w, kCentre, Blast::Content);
  a.room.Settle();
  for (auto* w : a.all()) {
    EXPECT_THAT(DamageSeen(*w, "alice"), ElementsAre("AiDoDamage 50 from 2"));
    EXPECT_THAT(DamageSeen(*w, "bob"), ElementsAre("AiDoDamage 50 from 3"));
    EXPECT_THAT(DamageSeen(*w, "carol"), ElementsAre("AiDoDamage 50 from 4"));
    EXPECT_EQ(Arena::BotHealth(*w), 150);
    EXPECT_LT(Arena::Crate(*w).velocity().z, 0);
  }
}

TEST(ExplosionsInARoom, AThrownGrenadeBurstsOnEveryClientAndOnlyTheThrowersCopyHarms) {
  Arena a(protocol::mode::TDM);
  for (auto* w : a.all()) {
    w->MakeCurrent();
    // Each client must know the template by name before Alice creates the grenade, or it could not
    // build its copy.
    platform::net::Network::Of(*w).client().RegisterNetworkTemplate("Weapons/HandGrenade");
  }
  a.alice.MakeCurrent();
  auto grenade = platform::net::Network::Of(a.alice).Instantiate("Weapons/HandGrenade", {0.6f, 0.3f, 0.6f}, platform::kIdentity);
  ASSERT_TRUE(grenade);
  grenade->GetComponent<Projectile>()->isRemote = false;  // as the thrower's weapon marks its own copy
  // Counts the grenades in all the worlds together: 4 means Alice's own and one copy on each other
  // client, and 0 means that all have burst.
  auto grenadesLeft = [&] {
    int left = 0;
    for (auto* w : a.all()) left += static_cast<int>(w->FindObjectsOfType<Projectile>().size());
    return left;
  };
  ASSERT_TRUE(a.room.StepUntil([&] { return grenadesLeft() == 4; }));
  // At 60 frames a second, 120 steps are 2 s, short of the fuse. Up to 120 more steps are then
  // allowed for the burst.
  a.room.Step(120);
  EXPECT_EQ(grenadesLeft(), 4) << "the fuse holds it for 2.5 s though it lies on the ground";
  ASSERT_TRUE(a.room.StepUntil([&] { return grenadesLeft() == 0; }, 120));
  a.room.Settle();
  int health = Arena::BotHealth(a.alice);
  EXPECT_LT(health, 150);
  for (auto* w : a.all()) {
    auto blasts = w->FindObjectsOfType<ExplosionDamage>();
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_EQ(blasts[0]->isRemote, w != &a.alice);
    EXPECT_EQ(Arena::BotHealth(*w), health);
    EXPECT_LT(Arena::Crate(*w).velocity().z, 0);
    // The grenade may have moved before it burst, so the amounts are left open. What counts is
    // that all the damage to Bob came from Alice, actor 2, apart from the local hit-box message.
    EXPECT_THAT(DamageSeen(*w, "bob"), Each(AnyOf(EndsWith("by 2 from 2"), StartsWith("ApplyDamage"))));
  }
  // Dave is neither thrower nor victim, so his client shows just what was sent. Four harmful
  // blasts would leave four entries here.
  EXPECT_THAT(DamageSeen(a.dave, "bob"), ::testing::SizeIs(1)) << "one blast harmed, once";
}

// A grenade whose state travels in its stream, as a rolling grenade's might.
class GrenadeStream : public platform::Behaviour, public platform::net::StreamObserver {
 public:
  // The body is empty because nothing needs to be sent: having a stream observer on the grenade is
  // what changes how its copy ends.
  void OnSerializeNetworkView(platform::net::Stream&, const platform::CallInfo&) override {}
};
PLATFORM_COMPONENT(GrenadeStream);

TEST(ExplosionsInARoom, AStreamedGrenadesCopyBurstsHarmlesslyAndStaysUntilItsOwnerRemovesIt) {
  Arena a(protocol::mode::TDM);
  for (auto* w : {&a.alice, &a.bob}) {
    w->MakeCurrent();
    platform::net::Network::Of(*w).client().RegisterNetworkTemplate("Weapons/HandGrenade");
  }
  a.alice.MakeCurrent();
  platform::Ref<platform::GameObject> own =
      platform::net::Network::Of(a.alice).Instantiate("Weapons/HandGrenade", {0, 0.3f, -10}, platform::kIdentity);
  ASSERT_TRUE(own);
  // The component is added to Alice's grenade here and to Bob's copy further down, because adding
  // it in one world does not add it in the other.
  own->AddComponent<GrenadeStream>();
  own->GetComponent<Projectile>()->isRemote = false;
  ASSERT_TRUE(a.room.StepUntil([&] { return static_cast<bool>(a.bob.FindObjectOfType<Projectile>()); }));
  platform::Ref<Projectile> copy = a.bob.FindObjectOfType<Projectile>();
  copy->gameObject().AddComponent<GrenadeStream>();
  a.bob.MakeCurrent();
  // Kill is called twice on a copy that Bob does not own. Each call makes a blast, both marked
  // remote and so harmless, and the copy itself has to stay.
  copy->Kill();
  copy->Kill();
  a.room.Step();
  EXPECT_TRUE(copy) << "another client's grenade waits for its owner";
  auto blasts = a.bob.FindObjectsOfType<ExplosionDamage>();
  ASSERT_EQ(blasts.size(), 2u);
  for (const auto& blast : blasts) EXPECT_TRUE(blast->isRemote);
  // Once Alice's fuse has run out, her own grenade goes, and settling the room lets that removal
  // reach Bob's copy.
  ASSERT_TRUE(a.room.StepUntil([&] { return !own; }, 200)) << "the owner's fuse";
  a.room.Settle();
  EXPECT_FALSE(copy) << "the owner's removal reached every client";
}

// ---- offline

class OfflineExplosions : public ::testing::Test {
 protected:
  void SetUp() override {
    world.MakeCurrent();
    ASSERT_TRUE(world.Load(kRange));
    world.StepFrames(1);
  }
  int Money() { return world.Find<SinglePlayerGameManager>().upgradePoints(); }
  AI& Enemy(const char* name) { return *world.Find(name)->GetComponent<AI>(); }
  // Takes the other enemy far out of the blast.
  AI& Alone(const char* name) {
    for (const char* other : {"Zombie", "Brute"})
      if (std::string(other) != name) Enemy(other).transform().SetPosition({0, 0, 100});
    return Enemy(name);
  }

  platform::TestWorld world;
};

TEST_F(OfflineExplosions, DamageFallsOffLinearlyFromTheCentreToTheRadius) {
  struct Case {
    float distance;  // from the centre to the enemy's collider, -1 when the collider holds the centre
    int damage;
  };
  // The zombie has 1000 health in each case, so no blast kills it and each pays exactly its
  // damage. Blasts of earlier cases are still in the world, which also shows that a blast hurts
  // once and not on every frame.
  AI& zombie = Alone("Zombie");
  for (Case c : {Case{-1, 100}, {1, 80}, {2.5f, 50}, {5, 0}, {6, 0}}) {
    SCOPED_TRACE(c.distance);
    zombie.health = 1000;
    int money = Money();
    // The collider reaches 0.25 from the zombie's position, so a distance of 1 means x = 1.25. At
    // -1 it stands on the centre and takes the full 100.
    zombie.transform().SetPosition({c.distance < 0 ? 0 : c.distance + 0.25f, 0, 0});
    // A frame passes after the move, so that the blast finds the collider in its new place.
    world.StepFrames(1);
    Explode(world, kCentre, Blast::Thrower);
    world.StepFrames(1);
    EXPECT_EQ(zombie.health, 1000 - c.damage);
    EXPECT_EQ(Money(), money + c.damage) << "a hit that does not kill pays its damage";
  }
}

// The two colliders count separately: 2.6 gives 48, and 2.87 gives 42.6, which is cut to 42.
// Together they leave 910 and pay 90.
TEST_F(OfflineExplosions, AnEnemyWithTwoCollidersInRangeIsHurtTwiceAndPaidForOnce) {
  AI& brute = Alone("Brute");
  brute.health = 1000;
  Explode(world, kCentre, Blast::Thrower);
  world.StepFrames(1);
  EXPECT_EQ(brute.health, 1000 - 48 - 42) << "the body at 2.6 and the head at 2.87";
  EXPECT_EQ(Money(), 2500 + 48 + 42);

  // The kill removes the brute: what the test reads of it is read before.
  platform::Ref<AI> killed(&brute);
  const int reward = brute.KillReward;
  // Either collider alone takes more than 30, so the first one kills and the second meets a dead
  // enemy. The money grows by one reward, with no damage added.
  brute.health = 30;
  Explode(world, kCentre, Blast::Thrower);
  world.StepFrames(1);
  EXPECT_TRUE(!killed || killed->health <= 0);
  EXPECT_EQ(Money(), 2500 + 48 + 42 + reward);
  EXPECT_EQ(world.Find("Soldier")->GetComponent<SinglePlayerDamage>()->hp, 100) << "the player's own blast";
}

// The offline player carries the room health of every player character beside its offline one.
TEST_F(OfflineExplosions, ABlastThatContentPlacesHurtsThePlayerOnceAndNoEnemy) {
  // A blast with the template's own flags is the reverse of a thrown one: the player at 2.5 loses
  // 50, while both enemies keep their health and no money is paid.
  Explode(world, kCentre, Blast::Content);
  world.StepFrames(1);
  EXPECT_EQ(world.Find("Soldier")->GetComponent<SinglePlayerDamage>()->hp, 50) << "by its nearest collider, once";
  EXPECT_EQ(Enemy("Zombie").health, 1000);
  EXPECT_EQ(Enemy("Brute").health, 50);
  EXPECT_EQ(Money(), 2500);
}

TEST_F(OfflineExplosions, TheEffectShowsForHalfASecondAndTheObjectGoesAfterItsTimeout) {
  auto& blast = Explode(world, {0, 1, -20}, Blast::Thrower);
  // The effect sits on the same object as the blast, so this reference also tells when the whole
  // object has gone.
  platform::Ref<platform::ParticleSystem> effect = blast.GetComponent<platform::ParticleSystem>();
  world.StepFrames(1);
  EXPECT_TRUE(effect->isPlaying());
  // The waits add up around two limits: about 0.57 s is just past the half second of the effect,
  // 1.87 s is still before the timeout of 2 s, and 2.07 s is past it. Longer waits would step over
  // a limit unnoticed.
  world.StepSeconds(0.55f);
  EXPECT_FALSE(effect->isPlaying());
  EXPECT_EQ(effect->playCount(), 1);
  world.StepSeconds(1.3f);
  EXPECT_TRUE(effect) << "still there before its 2 s";
  world.StepSeconds(0.2f);
  EXPECT_FALSE(effect);
}

}  // namespace
}  // namespace game::testing
