// Networked bots in a room of client worlds on one in-process room server: the master's brain picks and
// chases the nearest living player and strikes, every copy follows its stream and plays its sounds, hits
// reach every copy, and the kill is counted once, by the shooter, while the owner leaves a ragdoll.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ai/randomTexture.h"
#include "match/ConnectMenu.h"
#include "net/MultiplayerAi.h"
#include "net/PlayerNetworkController.h"
#include "net/WaveHumanSpectatorManager.h"
#include "net/WeaponSync.h"
#include "match/WhoKilledWho.h"
#include "match/online_match.h"
#include "net/bot_room.h"
#include "platform/net/network.h"
#include "player/PlayerDamage.h"
#include "vehicles/VehicleDamage.h"

namespace game::testing {

namespace {

using platform::TestWorld;
using platform::vec3;
using platform::net::Network;

// With one change of target per step the bot reaches its choice by stages: the first step takes it
// to bob at 20 units and the second to carol at 10. After carol is gone two steps are allowed
// again, so it may pass through another player before it settles on bob.
TEST(BotTargets, SettlesOnTheNearestLivingPlayerOneChangePerStep) {
  BotRoom r("Survival", {"alice", "bob", "carol"});
  int id = r.Spawn(vec3(0));
  r.Living({"alice", "bob", "carol"});  // at 30, 20 and 10 units
  MultiplayerAi& bot = *BotRoom::Bot(r.master(), id);
  bot.FixedUpdate();
  EXPECT_EQ(bot.objectToAttack.get(), r.master().Find("bob"));
  EXPECT_EQ(bot.state, MultiplayerAi::AiStates::Attack);
  bot.FixedUpdate();
  EXPECT_EQ(bot.objectToAttack.get(), r.master().Find("carol"));

  // A fallen player leaves every list, and the bot turns to the next nearest.
  r.master().MakeCurrent();
  // The death is reported in the master's world alone, and settling the room must carry it to the
  // other worlds' lists. Carol's object still exists while the lists are counted, so the drop from
  // three to two comes from the report and not from a destroyed entry.
  WaveHumanSpectatorManager::instance->PlayerDied(r.master().Find("carol"));
  r.room.Settle();
  for (auto* w : r.worlds) {
    w->MakeCurrent();
    EXPECT_EQ(WaveHumanSpectatorManager::instance->players.size(), 2u);
  }
  r.master().MakeCurrent();
  r.master().Destroy(*r.master().Find("carol"));
  r.room.Step();
  bot.FixedUpdate();
  bot.FixedUpdate();
  EXPECT_EQ(bot.objectToAttack.get(), r.master().Find("bob"));
}

// The three cases set the radius against the patrol flag. A bot that does not patrol takes a
// player 50 units away, one that patrols with a radius of 15 ignores that distance, and the same
// patrolling bot takes a player at 10.
TEST(BotTargets, AloneInTheRoomAPatrollingBotNoticesOnlyWithinItsRadius) {
  struct Case {
    bool patrols;
    float distance;
    bool noticed;
  };
  for (Case c : {Case{false, 50, true}, Case{true, 50, false}, Case{true, 10, true}}) {
    BotRoom r("Survival", {"alice"});
    r.Place("alice", vec3(0, 0, c.distance));
    int id = r.Spawn(vec3(0));
    MultiplayerAi& bot = *BotRoom::Bot(r.master(), id);
    bot.patrols = c.patrols;
    bot.aggroSoundDistance = 15;
    // Target and state are put back after the spawn, so a target found below can only have been
    // chosen in the single step that follows.
    bot.objectToAttack = nullptr;
    bot.state = MultiplayerAi::AiStates::Idle;
    bot.FixedUpdate();
    EXPECT_EQ(bot.objectToAttack.get() != nullptr, c.noticed) << "patrols " << c.patrols << " at " << c.distance;
  }
}

// Bob, 6 units off, is the nearer player, and alice at 40 is there to be passed over. The test
// compares the master's bot with bob's copy of it in target, position, health dealt and sound.
TEST(BotMelee, ChasesStrikesAndEveryCopyFollowsWithTheSameHealth) {
  BotRoom r("Survival", {"alice", "bob"});
  r.Place("alice", vec3(0, 0, -40));
  r.Place("bob", vec3(0, 0, 6));
  // Each world holds its own copy of bob with its own flag, so the protection is lifted in all of
  // them. Left on, it could hide the blows this test counts.
  for (auto* w : r.worlds) w->Find("bob")->GetComponent<PlayerNetworkController>()->IsSpawnProtected = false;
  int id = r.Spawn(vec3(0));
  r.Living({"alice", "bob"});
  // 300 steps are five seconds, time to walk the 6 units and strike. Bob must be hurt but alive at
  // the end, as the health checks below need a value strictly between 0 and 100.
  r.room.Step(300);

  TestWorld& bob = *r.worlds[1];
  MultiplayerAi& master = *BotRoom::Bot(r.master(), id);
  MultiplayerAi& copy = *BotRoom::Bot(bob, id);
  EXPECT_EQ(master.objectToAttack.get(), r.master().Find("bob"));
  EXPECT_LT(platform::math::Distance(master.transform().position(), vec3(0, 0, 6)), 2.0f) << "it walked up to bob";
  // The copy follows the stream and may trail the master a little, hence half a unit of slack
  // where the health must agree exactly.
  EXPECT_LT(platform::math::Distance(copy.transform().position(), master.transform().position()), 0.5f);
  EXPECT_FALSE(copy.agent->enabled()) << "only the master moves the agent";

  r.master().MakeCurrent();
  float seenByMaster = r.master().Find("bob")->GetComponent<PlayerDamage>()->currentHp;
  bob.MakeCurrent();
  float seenByBob = bob.Find("bob")->GetComponent<PlayerDamage>()->currentHp;
  EXPECT_LT(seenByBob, 100.0f);
  EXPECT_GT(seenByBob, 0.0f);
  EXPECT_FLOAT_EQ(seenByMaster, seenByBob);
  EXPECT_TRUE(BotRoom::Heard(bob, "ZombieBite")) << "the blow is heard everywhere";
}

// How far into its walk or run clip a bot's body is, on one client; -1 when it plays neither.
float GaitClipTime(MultiplayerAi& bot) {
  // Both clip lists are searched, since the bot may be moving with a clip from either.
  std::vector<std::string> gaits;
  for (const auto& c : bot.clips) gaits.push_back(c.animationClip.name);
  for (const auto& c : bot.walkClips) gaits.push_back(c.animationClip.name);
  // Every clip time from zero up beats this start value, so a clip standing at 0 is still told
  // apart from no gait clip playing. If several are enabled, the one furthest in counts.
  float time = -1;
  for (const auto& name : gaits)
    if (const platform::AnimationState* s = bot.animation->State(name); s && s->enabled) time = std::max(time, s->time);
  return time;
}

TEST(BotLooks, AChasingBotsLegsRunThroughTheirClipOnEveryClient) {
  BotRoom r("Survival", {"alice", "bob"});
  r.Place("alice", vec3(0, 0, -40));
  r.Place("bob", vec3(0, 0, 30));
  int id = r.Spawn(vec3(0));
  r.Living({"alice", "bob"});
  // Asked for every step and named again in every update, the clip must run on, not start over each time.
  std::vector<float> furthest(r.worlds.size(), -1);
  // The room advances one step at a time for 90 steps, a second and a half, and the highest clip
  // time per client is kept. A clip started over at each update would stay close to 0 and never
  // pass 0.6, while a maximum is not upset by a clip that loops before the last reading.
  for (int f = 0; f < 90; ++f) {
    r.room.Step(1);
    for (size_t i = 0; i < r.worlds.size(); ++i) {
      r.worlds[i]->MakeCurrent();
      furthest[i] = std::max(furthest[i], GaitClipTime(*BotRoom::Bot(*r.worlds[i], id)));
    }
  }
  for (size_t i = 0; i < r.worlds.size(); ++i) EXPECT_GT(furthest[i], 0.6f) << "on client " << i;
}

// A rifleman at the middle, Bob 10 m from it and Alice 40 m off, four seconds on; the rifleman's id.
int RiflemanAtBob(BotRoom& r) {
  // Alice stands four times as far off as bob, so the rifleman's choice of target is plain. Tests
  // that call this rely on it having fired already when the four seconds are over.
  r.Place("alice", vec3(0, 0, -40));
  r.Place("bob", vec3(0, 0, 10));
  int id = r.Spawn(vec3(0), "WaveAI/Humans/Rifleman");
  r.Living({"alice", "bob"});
  r.room.Step(60 * 4);
  return id;
}

// Bob is 10 units away, within reach of the gun, so the bot must fire without closing in. The
// shots are counted by sound in each world apart, which shows that the burst was played on the
// other client too and not just where the brain runs.
TEST(BotGuns, AnArmedBotInReachFiresBurstsThatEveryClientPlays) {
  BotRoom r("Survival", {"alice", "bob"});
  int id = RiflemanAtBob(r);
  MultiplayerAi& bot = *BotRoom::Bot(r.master(), id);
  EXPECT_EQ(bot.objectToAttack.get(), r.master().Find("bob"));
  EXPECT_LT(platform::math::Distance(bot.transform().position(), vec3(0)), 0.5f) << "it fires from where it stood";
  for (auto* w : r.worlds) {
    auto played = BotRoom::Played(*w);
    EXPECT_GE(std::count(played.begin(), played.end(), "SMGFire"), bot.bulletsPerSpree) << "a whole burst";
  }
}

// A bot that has fired and then has its gun put away stops attacking, and takes it up again once the gun is back.
TEST(BotGuns, ABotWhoseGunIsPutAwayHoldsItsFireUntilTheGunIsBack) {
  BotRoom r("Survival", {"alice", "bob"});
  int id = RiflemanAtBob(r);
  MultiplayerAi& bot = *BotRoom::Bot(r.master(), id);
  auto shots = [&] {
    auto played = BotRoom::Played(r.master());
    return std::count(played.begin(), played.end(), "SMGFire");
  };
  // The test needs a bot that has fired before its gun goes, so it stops here if no full burst was
  // heard.
  ASSERT_GE(shots(), bot.bulletsPerSpree) << "it has used its gun";
  auto gun = bot.GetComponentInChildren<WeaponSync>();
  ASSERT_TRUE(gun);
  // The gun's object is kept from before it is switched off, because the same object has to be
  // switched on again further down.
  platform::GameObject& rifle = gun->gameObject();
  rifle.SetActive(false);
  r.room.Step(60 * 4);  // the burst and reload under way end
  // The count is taken after the four seconds of running out, so shots of the burst under way are
  // not held against the bot.
  auto before = shots();
  bool attacked = false;
  for (int frame = 0; frame < 60 * 3; ++frame) {
    r.room.Step(1);
    // The flag is gathered frame by frame over three seconds. Looking at it once at the end would
    // miss an attack that had begun and finished in between.
    attacked = attacked || bot.isAttacking;
  }
  EXPECT_FALSE(attacked) << "with its gun away it starts no burst";
  EXPECT_EQ(shots(), before);
  rifle.SetActive(true);
  r.room.Step(60 * 4);
  EXPECT_GT(shots(), before) << "the gun back in its hands fires again";
}

// Expected behaviour is to halt short of the vehicle and let it take the blows. With the Jeep's
// centre at z 15, a hull reaching 1.5 toward the bot and a gap of 5, the bot should stand at 15 -
// 1.5 - 5 = 8.5, give or take 0.3.
TEST(BotMelee, AtASeatedPlayerItStopsAtTheVehiclesBodyAndStrikesTheVehicle) {
  BotRoom r("Survival", {"alice", "bob"});
  r.Place("alice", vec3(0, 0, -40));
  r.Place("bob", vec3(0, 0, 15));
  // Seat, vehicle position and protection are set by hand in each world, as each has its own Jeep
  // and its own bob. Protection is off so that bob's full health at the end is owed to the vehicle
  // and not to the flag.
  for (auto* w : r.worlds) {
    w->MakeCurrent();
    w->Find("Jeep")->transform().SetPosition(vec3(0, 0, 15));
    w->Find("bob")->GetComponent<PlayerNetworkController>()->CurrentVehicle = w->Find("Jeep")->transform();
    w->Find("bob")->GetComponent<PlayerNetworkController>()->IsSpawnProtected = false;
  }
  int id = r.Spawn(vec3(0));
  r.Living({"alice", "bob"});
  r.room.Step(60 * 12);

  MultiplayerAi& bot = *BotRoom::Bot(r.master(), id);
  EXPECT_NEAR(bot.transform().position().z, 15 - 1.5f - 5, 0.3f) << "five units short of the hull";
  for (auto* w : r.worlds) {
    w->MakeCurrent();
    EXPECT_LT(w->Find("Jeep")->GetComponent<VehicleDamage>()->Health, 100.0f);
    EXPECT_FLOAT_EQ(w->Find("bob")->GetComponent<PlayerDamage>()->currentHp, 100.0f) << "the vehicle took the blows";
  }
}

TEST(BotDamage, TheKillCountsOnceForTheShooterAndTheOwnerLeavesOneRagdollInItsSkin) {
  BotRoom r("DM", {"alice", "bob"});
  TestWorld& bob = *r.worlds[1];
  bob.MakeCurrent();
  ConnectMenu::instance->maxKills = 20;
  int id = r.Spawn(vec3(0));
  // Health and skin are read while the bot still exists. They are the reference for the damage
  // check and for the ragdolls, and the bot itself is gone by then.
  int full = BotRoom::Bot(r.master(), id)->health;
  int skin = BotRoom::Bot(r.master(), id)->GetComponentInChildren<randomTexture>()->activeTexture;

  r.Shoot(bob, id, 10);
  r.room.Settle();
  for (auto* w : r.worlds) EXPECT_EQ(BotRoom::Bot(*w, id)->health, full - 10) << "every copy took the hit";
  EXPECT_EQ(BotRoom::Bot(r.master(), id)->state, MultiplayerAi::AiStates::nul) << "the owner flinches";
  EXPECT_TRUE(BotRoom::Heard(bob, "ZombieHurt"));

  r.Shoot(bob, id, 500);
  // The second deadly shot goes out before the room settles, so it is on its way when the first
  // one kills. The counts of one ragdoll and one kill below depend on this overlap being handled.
  r.Shoot(bob, id, 500);
  r.room.Settle();
  for (auto* w : r.worlds) {
    EXPECT_EQ(BotRoom::Bot(*w, id), nullptr) << "the owner removed the bot everywhere";
    EXPECT_EQ(BotRoom::Ragdolls(*w), 1);
    // Inactive objects are searched too, so whatever still wears a skin in a world must show the
    // one the bot had.
    for (const auto& body : w->FindObjectsOfType<randomTexture>(true)) EXPECT_EQ(body->activeTexture, skin);
  }
  EXPECT_EQ(BotRoom::MyAccount(bob).zombieKills(), 1);
  EXPECT_EQ(BotRoom::MyAccount(bob).botKills(), 1);
  EXPECT_EQ(BotRoom::MyAccount(r.master()).botKills(), 0);
  EXPECT_EQ(BotRoom::Ends(bob), 0) << "far from the kill limit";
}

TEST(BotDamage, TheKillLineAndTheKillLimitFollowTheMode) {
  struct Case {
    const char* mode;
    int killsBefore;
    int maxKills;
    int ends;
    const char* line;  // what the killer reads
  };
  // Each case starts the killer at a number of kills and adds one. In DM 4 becomes "5/20" and play
  // goes on, while 19 becomes 20 and reaches the limit. GunGame and FindObject name no limit in
  // their line. TDM writes no line and measures the limit against the team's score, so one kill
  // ends a match to 1 but not a match to 2.
  for (Case c : {Case{"DM", 4, 20, 0, "Your kills: 5/20"}, Case{"DM", 19, 20, 1, "Your kills: 20/20"},
                 Case{"YouVsBots", 4, 5, 1, "Your kills: 5/5"}, Case{"GunGame", 4, 20, 0, "Your kills: 5"},
                 Case{"FindObject", 4, 20, 0, "Your kills: 5"}, Case{"TDM", 0, 1, 1, ""}, Case{"TDM", 0, 2, 0, ""}}) {
    BotRoom r(c.mode, {"alice", "bob"});
    TestWorld& bob = *r.worlds[1];
    bob.MakeCurrent();
    ConnectMenu::instance->maxKills = c.maxKills;
    // The earlier kills are put straight into bob's player properties, which saves shooting up to
    // 19 bots first.
    Network::Of(bob).client().SetLocalPlayerProperties({{protocol::player::Kills, c.killsBefore}});
    int id = r.Spawn(vec3(0));
    bob.MakeCurrent();
    // The text is emptied before the shot, so the empty line expected in TDM means that nothing
    // was written, and a line in the other modes comes from this kill.
    WhoKilledWho::instance->otherModKills->text.clear();
    r.Shoot(bob, id, 500);
    // Until the match texts of the next step, which count the "Kills" the bullet then raised.
    EXPECT_EQ(WhoKilledWho::instance->otherModKills->text, c.line) << c.mode;
    r.room.Settle();
    for (auto* w : r.worlds) EXPECT_EQ(BotRoom::Ends(*w), c.ends) << c.mode << " " << c.killsBefore;
    if (std::string(c.mode) == "TDM") {
      // The score is read from the room's shared properties as the master has them. A value of 2
      // would mean that more than one client had added the same kill.
      auto score = Network::Of(r.master()).client().CurrentRoom()->info.properties.Get<int>(protocol::room::Team2Score);
      EXPECT_EQ(score, 1) << "bob's team scored exactly once";
    }
  }
}

TEST(BotDamage, EachBotKillMovesTheKillerOneWeaponUpTheLadderAndThePastTheLastEndsIt) {
  BotRoom r("GunGame", {"alice", "bob"});
  TestWorld& bob = *r.worlds[1];
  RoomMultiplayerMenu& ladder = BotRoom::Manager(bob);
  // The index of the last weapon. Setting the ladder to it by hand lets a single further kill step
  // past the end, without a kill for each rung.
  int last = static_cast<int>(ladder.gunGameWeapons.size()) - 1;
  r.Shoot(bob, r.Spawn(vec3(0)), 500);
  r.room.Settle();
  EXPECT_EQ(ladder.currentGun, 1);
  EXPECT_EQ(BotRoom::Manager(r.master()).currentGun, 0) << "only the killer steps up";
  ladder.currentGun = last;
  r.Shoot(bob, r.Spawn(vec3(0)), 500);
  r.room.Settle();
  for (auto* w : r.worlds) EXPECT_TRUE(BotRoom::Manager(*w).gameOver) << "past the last weapon the round ends";
}

TEST(BotSounds, SoundChoicesComeOnlyFromWhoRunsTheBotAndStayInRange) {
  BotRoom r("Survival", {"alice", "bob"});
  int id = r.Spawn(vec3(0));
  TestWorld& bob = *r.worlds[1];
  MultiplayerAi& copy = *BotRoom::Bot(bob, id);
  // Three entries make 0 to 2 the valid indexes, so 7 and -1 below lie outside at either end.
  copy.aggroSounds = {copy.aggroSounds[0], copy.aggroSounds[1], copy.aggroSounds[0]};
  platform::CallInfo fromMaster{Network::Of(bob).MasterClient()};
  // Cleared first, so a sound found afterwards must have been set by the call with index 7.
  copy.aggroSound = nullptr;
  copy.SetAggroSound(7, fromMaster);
  EXPECT_TRUE(copy.aggroSound) << "an index out of range draws one";
  copy.SetAggroSound(-1, fromMaster);
  EXPECT_TRUE(copy.aggroSound);
  auto before = copy.aggroSound;
  // Index 1 is valid, so the call can only be turned down for its sender: bob's client does not
  // run the bot. The log check matters as well, because the earlier draw may already have picked
  // the sound at index 1, and then an unchanged sound alone would prove nothing.
  copy.SetAggroSound(1, platform::CallInfo{Network::Of(bob).LocalPlayer()});
  EXPECT_EQ(copy.aggroSound, before);
  EXPECT_TRUE(bob.log().Contains("does not run it"));
}

// On the online map, whose scene loads with the room's messages held back, as players join.
class BotsOnTheMap : public OnlineMatch {};

// Bob joins while the zombie lives and carol after its death. What the room keeps for joiners must
// give bob the earlier cry but no old blow, and must give both of them one ragdoll in alice's
// skin.
TEST_F(BotsOnTheMap, LateJoinersHearTheCriesAndGetTheSkinsButNotTheBlowsTheyMissed) {
  auto& alice = Play("alice", 1, "DM");
  alice.MakeCurrent();
  vec3 at = CharacterOf(alice, "alice")->transform().position() + vec3(0, 0, 4);  // beside her, clear of the barrier
  auto zombie = Network::Of(alice).Instantiate(kWalker, at, platform::kIdentity);
  ASSERT_TRUE(zombie);
  int id = zombie->GetComponent<platform::net::NetworkView>()->viewID;
  StepSeconds(5);
  auto groaned = [](TestWorld& w) {
    auto played = BotRoom::Played(w);
    return std::any_of(played.begin(), played.end(), [](const std::string& n) { return n.starts_with("ZombieGroan"); });
  };
  ASSERT_TRUE(groaned(alice));
  ASSERT_TRUE(BotRoom::Heard(alice, "ZombieBite"));
  // The bot is halted and two more seconds pass before bob enters. A bite heard in his world would
  // then be an old one played again, not a fresh one.
  BotRoom::Bot(alice, id)->state = MultiplayerAi::AiStates::nul;  // it stops to think
  StepSeconds(2);

  auto& bob = Enter("bob");
  Step(10);
  EXPECT_TRUE(groaned(bob)) << "the cry was kept for joiners";
  EXPECT_FALSE(BotRoom::Heard(bob, "ZombieBite")) << "a blow is heard only when it falls";

  alice.MakeCurrent();
  protocol::ApplyDamage.Send(*Network::Of(alice).FindView(id), 1000, Network::Of(alice).LocalPlayer());
  Step(10);
  ASSERT_EQ(BotRoom::Ragdolls(alice), 1);
  // The bot is already dead here, so the skin is taken from what it left in alice's world and
  // compared with the other two.
  int skin = alice.FindObjectsOfType<randomTexture>(true)[0]->activeTexture;
  auto& carol = Enter("carol");
  Step(10);
  for (auto* w : {&bob, &carol}) {
    ASSERT_EQ(BotRoom::Ragdolls(*w), 1);
    EXPECT_EQ(w->FindObjectsOfType<randomTexture>(true)[0]->activeTexture, skin);
  }
}

}  // namespace
}  // namespace game::testing
