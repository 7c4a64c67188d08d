// Bullets in a room of three client worlds on one in-process room server: the damage the firing client's
// own bullet routes to bots, other players' hit boxes and vehicles travels to every client; copies that
// replay a shot and bot fire only show impacts, except a bot's bullet on a player's capsule, which the
// struck player's own client applies once.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "account/Authentication.h"
#include "hud/IngameInterface.h"
#include "hud/match_room.h"
#include "net/MultiplayerAi.h"
#include "platform/audio.h"
#include "player/PlayerDamage.h"
#include "weapons/damage_spy.h"
#include "weapons/fire.h"

namespace game::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using platform::vec3;

constexpr const char* kArena = "tests/bullets/arena";
// The targets stand at different x, so a shot down one lane meets one target. Height picks the
// part that is struck: on the bot, 1 is the body and 1.85 the head; on Bob, 1.5 is the chest's hit
// box and 0.5 the capsule. The values have to match the arena scene.
constexpr vec3 kAliceChest{0, 1.5f, 0};
constexpr vec3 kBobChest{10, 1.5f, 0};
constexpr vec3 kBobCapsule{10, 0.5f, 0};
constexpr vec3 kBotBody{20, 1, 0};
constexpr vec3 kBotHead{20, 1.85f, 0};
constexpr vec3 kOtherBotBody{25, 1, 0};
constexpr vec3 kEnemyJeep{30, 1, 0};
constexpr vec3 kFriendlyJeep{40, 1, 0};
constexpr vec3 kEnemyHelicopter{50, 1, 0};

// Alice (actor 1) and Carol are on the first team, Bob (actor 2) on the second.
struct Arena {
  // The room must stay the first member. Members are initialised in the order of their
  // declaration, and the three references below are bound by calls to Join on it.
  MatchRoom room;
  platform::TestWorld& alice;
  platform::TestWorld& bob;
  platform::TestWorld& carol;

  // The order of joining gives the actor numbers, which the expected texts name: "by 1 from 1" is
  // Alice. Swapping two joins would break those texts.
  explicit Arena(const char* mode)
      : room(mode),
        alice(room.Join("alice", protocol::kTeam1Name, kArena)),
        bob(room.Join("bob", protocol::kTeam2Name, kArena)),
        carol(room.Join("carol", protocol::kTeam1Name, kArena)) {
    // Authentication::instance belongs to the current world, so each world is made current before
    // its account is replaced. A fresh account lets a test compare experience with a plain number.
    for (auto* w : {&alice, &bob, &carol}) {
      w->MakeCurrent();
      Authentication::instance->MyAccount = Account{};
    }
    room.Settle();
  }
  std::vector<platform::TestWorld*> all() { return {&alice, &bob, &carol}; }

  // Fires from one client and lets the bullet and what it sent arrive everywhere.
  void Hit(platform::TestWorld& from, vec3 lane, Shot shot) {
    Fire(from, lane, shot);
    room.Settle();
  }
  // The shooter is found by nickname, so the arena needs an object with the name each client
  // joined under.
  Shot OwnShot(platform::TestWorld& w) { return Shot::Own(w.Find(Network(w).client().NickName())); }
  static platform::net::Network& Network(platform::TestWorld& w) { return platform::net::Network::Of(w); }

  static MultiplayerAi& Bot(platform::TestWorld& w, const char* name = "Bot") {
    return *w.Find(name)->GetComponent<MultiplayerAi>();
  }
  static IngameInterface& Hud(platform::TestWorld& w) { return w.Find<IngameInterface>(); }
  // Lists the clips in the order they sounded, since the start of the world or the last call to
  // Quiet.
  static std::vector<std::string> Played(platform::TestWorld& w) {
    std::vector<std::string> names;
    for (const auto& v : w.system<platform::AudioSystem>().played()) names.push_back(v.clipName);
    return names;
  }
  static void Quiet(platform::TestWorld& w) { w.system<platform::AudioSystem>().ClearRecord(); }
  // Empty until someone has set the score, which is why tests that may read an untouched score add
  // value_or(0).
  static std::optional<int> RoomScore(platform::TestWorld& w, const char* key) {
    return Network(w).client().CurrentRoom()->info.properties.Get<int>(key);
  }
  // Alice's "Kills" as another client sees it.
  std::optional<int> AliceKillsSeenByBob() {
    // The result is empty both when Alice is not in Bob's player list and when her "Kills" has not
    // been set.
    for (const auto* p : Network(bob).Players())
      if (p->nickname == "alice") return p->properties.Get<int>(protocol::player::Kills);
    return std::nullopt;
  }
};

// A body hit takes 25, so three hits leave 75, 50 and 25, and the fourth kills. Each of the first
// three pays its 25 at once, while the fourth pays the reward in place of its damage.
TEST(BulletRouting, BotHitsTravelToEveryClientAndOnlyTheKillPaysThroughTheWallet) {
  Arena a(protocol::mode::YouVsBots);
  for (int hit = 1; hit <= 3; ++hit) {
    SCOPED_TRACE(hit);
    a.Hit(a.alice, kBotBody, a.OwnShot(a.alice));
    for (auto* w : a.all()) EXPECT_EQ(Arena::Bot(*w).health, 100 - 25 * hit);
    auto& hud = Arena::Hud(a.alice);
    EXPECT_EQ(hud.upgradePoints(), 1000 + 25 * hit);
    EXPECT_EQ(hud.upgradePointsText->text, "+$ " + std::to_string(1000 + 25 * hit));
    EXPECT_FALSE(hud.expForKillText->gameObject().activeSelf()) << "a hit that does not kill pays without a popup";
  }
  a.alice.MakeCurrent();
  EXPECT_EQ(Arena::Bot(a.alice).objectToAttack.get(), a.alice.Find("alice").get()) << "the bot turns on its shooter";
  EXPECT_EQ(Arena::Bot(a.alice).state, MultiplayerAi::AiStates::Attack);

  // From 1075 points the kill adds 100 and makes 1175. Had the last 25 of damage been paid as
  // well, it would be 1200.
  a.Hit(a.alice, kBotBody, a.OwnShot(a.alice));
  for (auto* w : a.all()) EXPECT_EQ(Arena::Bot(*w).health, 0);
  auto& hud = Arena::Hud(a.alice);
  EXPECT_EQ(hud.upgradePointsText->text, "+$ 1175") << "the kill reward of 100";
  EXPECT_EQ(hud.expForKillText->text, "+$100");
  EXPECT_TRUE(hud.expForKillText->gameObject().activeSelf());
  a.alice.MakeCurrent();
  EXPECT_FLOAT_EQ(Authentication::instance->MyAccount->experience(), 10);
  EXPECT_GT(a.alice.Find("alice")->GetComponent<PlayerDamage>()->fadeValueC, 1) << "the shooter's hit marker, fading";
  // The kill and the score are read on Bob's and Carol's clients, so they must have travelled
  // through the room's shared properties.
  EXPECT_EQ(a.AliceKillsSeenByBob(), 1);
  EXPECT_EQ(Arena::RoomScore(a.carol, protocol::room::Team1Score), 1);

  a.Hit(a.alice, kBotBody, a.OwnShot(a.alice));
  EXPECT_EQ(hud.upgradePoints(), 1175) << "a bullet reaching the dead bot changes nothing";
  EXPECT_EQ(a.AliceKillsSeenByBob(), 1);
  EXPECT_EQ(Arena::RoomScore(a.carol, protocol::room::Team1Score), 1);
  // A message sent to an object with no handler for it would leave this text in the log.
  for (auto* w : a.all()) EXPECT_FALSE(w->log().Contains("no receiver"));
}

TEST(BulletRouting, AKillingHeadshotOnABotShowsTheHeadshotNote) {
  Arena a(protocol::mode::TDM);
  a.Hit(a.alice, kBotHead, a.OwnShot(a.alice));
  // A headshot takes 60, so the first leaves 40 and the second kills. The points follow the same
  // split: 60 for the first hit and 100 for the kill.
  a.Hit(a.alice, kBotHead, a.OwnShot(a.alice));
  auto& hud = Arena::Hud(a.alice);
  EXPECT_EQ(hud.expForKillText->text, "+$100<color=red> HEADSHOT !!!</color>");
  EXPECT_FALSE(hud.headshot) << "the gain consumed it";
  EXPECT_EQ(hud.upgradePoints(), 1000 + 60 + 100);
  EXPECT_EQ(a.AliceKillsSeenByBob(), 1);
  EXPECT_EQ(Arena::RoomScore(a.carol, protocol::room::Team1Score).value_or(0), 1) << "the bot scores once, for alice's team";
}

// The replay is fired in Bob's world alone. Health must stay at 100 on all three clients and Bob's
// points at 1000, though the bullet still strikes the body and leaves its effect.
TEST(BulletRouting, ACopyReplayingAShotOnABotHarmsAndPaysNothing) {
  Arena a(protocol::mode::TDM);
  a.Hit(a.bob, kBotBody, Shot::Replay());
  for (auto* w : a.all()) EXPECT_EQ(Arena::Bot(*w).health, 100);
  EXPECT_EQ(Arena::Hud(a.bob).upgradePoints(), 1000);
  EXPECT_TRUE(a.bob.Find("Flesh")) << "the impact still shows";
}

TEST(BulletRouting, TwoClientsKillingBotsInTheSameFrameBothScore) {
  Arena a(protocol::mode::YouVsBots);
  // The health is written in every world by hand, because a plain assignment is not sent to the
  // others. At 25 a single body hit kills.
  for (auto* w : a.all()) {
    Arena::Bot(*w).health = 25;
    Arena::Bot(*w, "Other Bot").health = 25;
  }
  // Both shots are fired before the room settles, so neither client knows of the other's kill when
  // it raises the score. If each wrote back its own old value plus one, the result would be 1 and
  // a kill would be lost.
  Fire(a.alice, kBotBody, a.OwnShot(a.alice));
  Fire(a.bob, kOtherBotBody, a.OwnShot(a.bob));
  a.room.Settle();
  a.room.Settle();
  // Bob plays for the second team, yet his kill also counts towards Team1Score: in this mode that
  // score is the players', and Team2Score is the bots'.
  for (auto* w : a.all()) EXPECT_EQ(Arena::RoomScore(*w, protocol::room::Team1Score), 2);
}

// Bob's client sends two calls for the same bot. The first names Alice as the source and is
// dropped by the server, which logs it. The second names Bob but carries -30, which would lift the
// bot to 130 if it were applied. Both must leave 100 on every client.
TEST(BulletRouting, ForgedOrNegativeBotDamageFromAPeerIsDropped) {
  Arena a(protocol::mode::TDM);
  a.bob.MakeCurrent();
  auto& view = *a.bob.Find("Bot")->GetComponent<platform::net::NetworkView>();
  protocol::ApplyDamage.Send(view, 50, Arena::Network(a.alice).LocalPlayer());
  protocol::ApplyDamage.Send(view, -30, Arena::Network(a.bob).LocalPlayer());
  a.room.Settle();
  for (auto* w : a.all()) EXPECT_EQ(Arena::Bot(*w).health, 100);
  EXPECT_TRUE(a.room.serverLog().Contains("dropped remote call \"ApplyDamage\" from bob: it names player 1, not its sender"));
}

TEST(BulletRouting, AHitBoxStruckByTheShootersOwnBulletHurtsThatPlayerOnEveryClient) {
  Arena a(protocol::mode::TDM);
  a.Hit(a.alice, kBobChest, a.OwnShot(a.alice));
  for (auto* w : a.all()) {
    auto seen = DamageSeen(*w, "bob");
    // The hit-box message may be recorded besides the damage call, so it is taken out of the
    // copied list. One expectation then fits the shooter's world and the others alike.
    std::erase_if(seen, [](const std::string& s) { return s.starts_with("ApplyDamage"); });
    EXPECT_THAT(seen, ElementsAre("DoDamage 25 by 1 from 1")) << "the bullet's 20 and the chest's 5";
  }
  EXPECT_THAT(Arena::Played(a.alice), ElementsAre("BodyHit"));

  // Clears the "BodyHit" of the first shot, so that the empty list below speaks of the second shot
  // alone.
  Arena::Quiet(a.alice);
  a.Hit(a.alice, kAliceChest, a.OwnShot(a.alice));
  EXPECT_THAT(DamageSeen(a.alice, "alice"), IsEmpty()) << "her own bullet on her own body stops silently";
  EXPECT_THAT(Arena::Played(a.alice), IsEmpty());
}

TEST(BulletRouting, InSurvivalAndYouVsBotsPlayersOnlyHearTheirHitsOnEachOther) {
  // The mode is fixed when the room is made, so each mode gets an arena of its own. In both, the
  // hit sounds for Alice, but no damage to Bob is recorded on any client.
  for (const char* mode : {protocol::mode::Survival, protocol::mode::YouVsBots}) {
    SCOPED_TRACE(mode);
    Arena a(mode);
    a.Hit(a.alice, kBobChest, a.OwnShot(a.alice));
    EXPECT_THAT(Arena::Played(a.alice), ElementsAre("BodyHit"));
    for (auto* w : a.all()) EXPECT_THAT(DamageSeen(*w, "bob"), IsEmpty());
  }
}

TEST(BulletRouting, ABotsBulletOnAPlayersCapsuleIsAppliedOnceByThatPlayersClient) {
  Arena a(protocol::mode::TDM);
  // The bot's burst plays on every client, so every client has a copy of this bullet.
  for (auto* w : a.all()) Fire(*w, kBobCapsule, Shot::FromAi());
  // Three copies strike Bob, but one call of 10 must arrive at each client. It comes "from 2",
  // Bob's own client, and so shows which of the three copies was allowed to act.
  a.room.Settle();
  for (auto* w : a.all()) {
    EXPECT_THAT(DamageSeen(*w, "bob"), ElementsAre("AiDoDamage 10 from 2"));
    EXPECT_THAT(Arena::Played(*w), ElementsAre("BodyHit")) << "every copy shows the hit";
  }
}

// The cases share one arena, so the expected scores add up: 20 - 10 leaves 10 and scores nothing,
// 10 - 10 is a kill and gives 1, 0 stays at 1, and 4 - 10 passes zero and gives 2. Reordering the
// cases changes the expected numbers.
TEST(BulletRouting, InYouVsBotsTheBotsScoreWhenTheirBulletTakesAPlayerToZero) {
  Arena a(protocol::mode::YouVsBots);
  struct Case {
    float currentHp;
    int team2Score;
  };
  // Exactly 10 left is a kill; a player already at 0 is not killed again.
  for (const Case c : {Case{20, 0}, Case{10, 1}, Case{0, 1}, Case{4, 2}}) {
    SCOPED_TRACE(c.currentHp);
    // Bob's health is set in his own world alone, since his client is the one that applies a bot's
    // bullet and finds the kill.
    a.bob.Find("bob")->GetComponent<PlayerDamage>()->currentHp = c.currentHp;
    for (auto* w : a.all()) Fire(*w, kBobCapsule, Shot::FromAi());
    a.room.Settle();
    for (auto* w : a.all())
      EXPECT_EQ(Arena::RoomScore(*w, protocol::room::Team2Score).value_or(0), c.team2Score);
  }
}

// The same jeep appears twice: friendly to Alice in "TDM", hostile in "DM", where her team does
// not count. A vehicle takes the bullet's plain 20, without the 5 that a chest adds, and the
// single recorded entry shows that no hit-box message came with it.
TEST(BulletRouting, OnlyHostileVehiclesAreHurtAndNeverThroughTheHitBoxMessage) {
  struct Case {
    const char* mode;
    vec3 lane;
    const char* vehicle;
    bool hostile;
  };
  const Case cases[] = {
      {protocol::mode::TDM, kFriendlyJeep, "Friendly Jeep", false},
      {protocol::mode::TDM, kEnemyJeep, "Enemy Jeep", true},
      {protocol::mode::TDM, kEnemyHelicopter, "Enemy Helicopter", true},
      {protocol::mode::DM, kFriendlyJeep, "Friendly Jeep", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + c.vehicle);
    // A new arena for each case keeps the recorded damage and sounds of one case out of the next.
    Arena a(c.mode);
    a.Hit(a.alice, c.lane, a.OwnShot(a.alice));
    for (auto* w : a.all()) {
      if (c.hostile)
        EXPECT_THAT(DamageSeen(*w, c.vehicle), ElementsAre("GetVehicleDamage 20 by 1 from 1"));
      else
        EXPECT_THAT(DamageSeen(*w, c.vehicle), IsEmpty());
    }
    // The struck metal sounds on every hit; the hit sound tells the shooter of damage only.
    if (c.hostile)
      EXPECT_THAT(Arena::Played(a.alice), ElementsAre("Metal", "VehicleHit"));
    else
      EXPECT_THAT(Arena::Played(a.alice), ElementsAre("Metal"));
  }
}

}  // namespace
}  // namespace game::testing
