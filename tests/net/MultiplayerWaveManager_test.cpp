// Survival waves in a room of client worlds on one in-process room server: the shared wave clock and its
// countdown, the master's spawning under the cap from the shared points, the next wave with the fallen
// brought back, the win and the restart, and the living players' list with the end when nobody is left.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "core/GameResources.h"
#include "hud/IngameInterface.h"
#include "match/ConnectMenu.h"
#include "net/MultiplayerWaveManager.h"
#include "net/RoomProtocol.h"
#include "net/WaveHumanSpectatorManager.h"
#include "net/bot_room.h"
#include "platform/net/network.h"
#include "platform/ui/graphic.h"

namespace game::testing {
namespace {

using platform::TestWorld;
using platform::vec3;
using platform::net::Network;

// Besides finding the manager this makes w the current world, which the static instance needs.
// Code after a call may go on to use other instances of that same world.
MultiplayerWaveManager& Waves(TestWorld& w) {
  w.MakeCurrent();
  return *MultiplayerWaveManager::instance.get();
}

// Hidden texts are searched too, since the countdown and the popup are checked while they are
// switched off. The result is null when no text has that name.
platform::ui::Text* TextNamed(TestWorld& w, const std::string& object) {
  for (const auto& text : w.FindObjectsOfType<platform::ui::Text>(true))
    if (text->gameObject().name() == object) return text.get();
  return nullptr;
}

std::string Line(TestWorld& w, const std::string& object) {
  auto* text = TextNamed(w, object);
  // A missing text yields a readable marker instead of a crash, so the failed comparison names the
  // object that was not there.
  return text ? text->text : "<no " + object + ">";
}

bool Shown(TestWorld& w, const std::string& object) {
  auto* text = TextNamed(w, object);
  // A text that does not exist counts as not shown, so a false result does not tell hidden from
  // missing.
  return text && text->gameObject().activeSelf();
}

bool Shown(const platform::Ref<platform::GameObject>& object) { return object && object->activeSelf(); }

// Once the waves have started, the master starts the clock again as if the last wave had ended `ago` seconds
// before.
void StartClock(BotRoom& r, double ago) {
  TestWorld& master = r.master();
  // The wait lets the manager's own first start of the clock pass, so that it cannot come later
  // and replace the time sent below.
  ASSERT_TRUE(r.room.StepUntil([&] { return Waves(master).lastTimeWaveEnded > 0; }));
  master.MakeCurrent();
  auto& client = Network::Of(master).client();
  // The time is in server seconds, which all clients share, and the countdown lasts ten of them.
  // An `ago` of 0 gives the full countdown, 10 or more lets the wave begin at once.
  protocol::init.Send(*Waves(master).GetComponent<platform::net::NetworkView>(), client.ServerTime() - ago);
}

void AllowPerPlayer(BotRoom& r, int zombies) {
  r.master().MakeCurrent();
  // The value is per player and is set in the master's menu, as the master does the spawning. With
  // 3 and a single player the cap is 3.
  ConnectMenu::instance->maxAi = zombies;
}

TEST(SurvivalWaves, EveryClientCountsDownTheSameSecondsAndAnnouncesTheWave) {
  BotRoom r("Survival", {"alice", "bob"});
  StartClock(r, 0);
  r.room.Settle();
  for (auto* w : r.worlds) {
    EXPECT_EQ(Line(*w, "Countdown"), "The next wave begins in 10 seconds.");
    EXPECT_EQ(Line(*w, "Wave Line"), "Wave#: 1/2");
  }
  // 534 steps are 8.9 seconds, which together with the settling before brings the clock to its
  // last second. The 60 steps further down carry it past the end, where the countdown gives way to
  // the message.
  r.room.Step(60 * 9 - 6);
  for (auto* w : r.worlds) EXPECT_EQ(Line(*w, "Countdown"), "The next wave begins in 1 seconds.");
  EXPECT_EQ(Waves(r.master()).aiSpawned, 0);
  r.room.Step(60);
  for (auto* w : r.worlds) {
    EXPECT_FALSE(Shown(*w, "Countdown"));
    EXPECT_TRUE(Shown(*w, "Wave Popup"));
    EXPECT_EQ(Line(*w, "Wave Popup"), "Here they come");
  }
  // 150 steps are two and a half seconds, enough to outlast the two seconds of the message.
  r.room.Step(150);
  for (auto* w : r.worlds) EXPECT_FALSE(Shown(*w, "Wave Popup")) << "the message stays two seconds";
}

TEST(SurvivalWaves, TheCapGrowsWithThePlayersUpToItsLimit) {
  // With 8 zombies per player three players give 3 * 8 = 24, still under the limit. Four would
  // give 32, which is cut to 25.
  for (auto [players, cap] : {std::tuple{3, 24}, std::tuple{4, 25}}) {
    std::vector<std::string> names{"alice", "bob", "carol", "dave"};
    names.resize(static_cast<size_t>(players));
    BotRoom r("Survival", names);
    AllowPerPlayer(r, 8);
    StartClock(r, 10);
    Waves(r.master()).FixedUpdate();
    EXPECT_EQ(Waves(r.master()).maxAi, cap) << players << " players";
  }
}

TEST(SurvivalWaves, AWaveBiggerThanTheCapSpawnsOneMoreForEachDeath) {
  BotRoom r("Survival", {"alice"});
  AllowPerPlayer(r, 3);
  StartClock(r, 10);
  r.room.Step(60);
  MultiplayerWaveManager& waves = Waves(r.master());
  ASSERT_EQ(waves.aiAlive.size(), 3u);
  // The remaining number covers the whole wave of five, the two not yet spawned as well as the
  // three alive. After one death it is 4, while a fourth spawn brings the living back to the cap
  // of 3.
  EXPECT_EQ(waves.aiRemaining, 5);
  EXPECT_EQ(Line(r.master(), "Remaining"), "Ai remaining: 5");

  int first = waves.aiAlive[0]->GetComponent<platform::net::NetworkView>()->viewID;
  r.Shoot(r.master(), first, 1000);
  r.room.Step(30);
  EXPECT_EQ(waves.aiAlive.size(), 3u);
  EXPECT_EQ(waves.aiSpawned, 4);
  EXPECT_EQ(waves.aiRemaining, 4);
}

TEST(SurvivalWaves, TheSharedPointsAreEachTakenOnceBeforeTheyComeBack) {
  BotRoom r("Survival", {"alice"});
  AllowPerPlayer(r, 10);
  MultiplayerWaveManager& waves = Waves(r.master());
  // Six zombies are more than the four shared points, so the wave is still spawning when the
  // points run out. The allowance of 10 keeps the cap from stopping it earlier.
  waves.zombieWaves[0].numberToSpawn = 6;
  StartClock(r, 10);
  // The manager is stepped by hand, one zombie to a step, so the points can be examined after
  // exactly four spawns.
  for (int i = 0; i < 4; ++i) waves.FixedUpdate();
  std::set<std::tuple<float, float>> taken;
  for (const auto& zombie : waves.aiAlive)
    taken.insert({zombie->transform().position().x, zombie->transform().position().z});
  EXPECT_EQ(taken.size(), 4u) << "four zombies on four different points";
  waves.FixedUpdate();
  // The fifth spawn finds the list used up, fills it with the four points again and takes one,
  // which leaves 3.
  EXPECT_EQ(waves.zombieWaves[0].spawnPoints.size(), 3u) << "the list came back for the fifth";
}

TEST(SurvivalWaves, AClearedWaveBringsTheFallenBackAndTheLastOneWinsForEverybody) {
  BotRoom r("Survival", {"alice", "bob"});
  TestWorld& alice = r.master();
  TestWorld& bob = *r.worlds[1];
  AllowPerPlayer(r, 5);
  // One zombie per wave lets a single kill clear it. The change is made in the master's list, the
  // one that is spawned from.
  for (Wave& wave : Waves(alice).zombieWaves) wave.numberToSpawn = 1;
  // The address is kept to show later that alice has the very same character and was not given a
  // new one.
  platform::GameObject* aliceBody = BotRoom::Manager(alice).Player().get();
  BotRoom::Manager(bob).Player(nullptr);  // bob fell in the first wave
  StartClock(r, 10.5);
  r.room.Step(20);

  // Clears a wave of one zombie and lets the news spread. The size check guards the access to the
  // first entry, and when it fails it ends this lambda only, not the test.
  auto killTheWave = [&] {
    MultiplayerWaveManager& waves = Waves(alice);
    ASSERT_EQ(waves.aiAlive.size(), 1u);
    r.Shoot(alice, waves.aiAlive[0]->GetComponent<platform::net::NetworkView>()->viewID, 1000);
    r.room.Settle();
  };
  killTheWave();
  for (auto* w : r.worlds) {
    EXPECT_EQ(Waves(*w).currentWave, 2);
    EXPECT_TRUE(Line(*w, "Countdown").starts_with("The next wave begins in ")) << "the next wave's countdown";
    EXPECT_EQ(Line(*w, "Wave Line"), "Wave#: 2/2") << "the master's list lost a wave, not its total";
  }
  EXPECT_TRUE(BotRoom::Manager(bob).Player()) << "bob is back";
  EXPECT_EQ(BotRoom::Manager(alice).Player().get(), aliceBody) << "alice was alive and keeps her character";

  // 620 steps are a little over ten seconds, so the second wave's countdown runs out and its
  // zombie is there to be shot.
  r.room.Step(60 * 10 + 20);
  killTheWave();
  for (auto* w : r.worlds) {
    EXPECT_EQ(Line(*w, "Win Text"), "Your Team Won!");
    w->MakeCurrent();
    EXPECT_TRUE(Shown(IngameInterface::instance->WinMatch));
    EXPECT_TRUE(BotRoom::Manager(*w).roundEnded);
    EXPECT_EQ(BotRoom::MyAccount(*w).gamesWon(), 1);
    EXPECT_EQ(BotRoom::MyAccount(*w).gameWin(), 1);
  }
  // The same win, replayed to a later joiner, is old news.
  Waves(bob).GameOver(Network::Of(bob).client().ServerTime() - 6, {Network::Of(bob).MasterClient()});
  // The replay names the master as its sender, so it is not refused for coming from the wrong
  // player, and its time stamp lies six seconds back. Counting it again would make this 2.
  EXPECT_EQ(BotRoom::MyAccount(bob).gamesWon(), 1);

  // Just over five seconds pass between the win and the new match. Afterwards the wave number, the
  // line and the countdown must all be back at the start.
  r.room.Step(60 * 5 + 20);
  for (auto* w : r.worlds) {
    EXPECT_FALSE(BotRoom::Manager(*w).roundEnded);
    EXPECT_EQ(Waves(*w).currentWave, 1);
    EXPECT_EQ(Line(*w, "Wave Line"), "Wave#: 1/2");
    EXPECT_TRUE(Shown(*w, "Countdown"));
  }
  // The master's list shrinks as waves are cleared, so the restart has to fill it again, or the
  // new match would have no waves to play.
  EXPECT_EQ(Waves(alice).zombieWaves.size(), 2u);
}

TEST(SurvivalWaves, ANewMasterStartsTheCurrentWaveAgainInFull) {
  BotRoom r("Survival", {"alice", "bob"});
  TestWorld& alice = r.master();
  TestWorld& bob = *r.worlds[1];
  AllowPerPlayer(r, 5);
  bob.MakeCurrent();
  // Bob's menu gets the allowance as well, because once he is master the cap comes from his own
  // client and not from alice's.
  ConnectMenu::instance->maxAi = 5;
  Waves(alice).zombieWaves[0].numberToSpawn = 1;
  StartClock(r, 10.5);
  r.room.Step(20);
  MultiplayerWaveManager& first = Waves(alice);
  ASSERT_EQ(first.aiAlive.size(), 1u);
  r.Shoot(alice, first.aiAlive[0]->GetComponent<platform::net::NetworkView>()->viewID, 1000);
  r.room.Settle();
  ASSERT_EQ(Waves(bob).currentWave, 2);

  alice.MakeCurrent();
  Network::Of(alice).client().LeaveRoom();
  // Bob becomes master some steps after alice has left, so the test waits for the change before it
  // looks at his waves.
  ASSERT_TRUE(r.room.StepUntil([&] { return Network::Of(bob).client().IsMasterClient(); }));
  r.room.Settle();
  MultiplayerWaveManager& next = Waves(bob);
  EXPECT_TRUE(Shown(next.popup));
  // Bob's list still held both waves while alice was master. On taking over he drops the first,
  // which was cleared, and keeps the second as the current one.
  ASSERT_EQ(next.zombieWaves.size(), 1u) << "the waves before the current one are done";
  EXPECT_EQ(next.zombieWaves[0].msg, "Last stand");
  EXPECT_EQ(next.zombieWaves[0].numberToSpawn, 2) << "spawned again from its full count";
  EXPECT_TRUE(Line(bob, "Countdown").starts_with("The next wave begins in ")) << "its countdown starts again";
  // Eleven seconds cover the new ten-second countdown and leave time for both zombies to appear.
  r.room.Step(60 * 11);
  EXPECT_EQ(next.aiAlive.size(), 2u) << "the new master spawns the wave";
}

TEST(SurvivalWaves, OnlyTheMasterRunsTheWaves) {
  BotRoom r("Survival", {"alice", "bob"});
  TestWorld& bob = *r.worlds[1];
  StartClock(r, 0);
  r.room.Settle();
  bob.MakeCurrent();
  auto& view = *Waves(bob).GetComponent<platform::net::NetworkView>();
  double now = Network::Of(bob).client().ServerTime();
  // Bob sends three calls that belong to the master: a huge cap, a jump to wave 2 and a win. None
  // may change anything in either world, and the server's log must show one refusal for each,
  // three in all.
  protocol::SetMaxAi.Send(view, 1000);
  protocol::SetCurrentWave.Send(view, 2, now - 100);
  protocol::GameOver.Send(view, now);
  r.room.Settle();
  for (auto* w : r.worlds) {
    EXPECT_EQ(Waves(*w).currentWave, 1);
    EXPECT_FALSE(BotRoom::Manager(*w).roundEnded);
    EXPECT_EQ(BotRoom::MyAccount(*w).gamesWon(), 0);
    w->MakeCurrent();
    EXPECT_LE(ConnectMenu::instance->maxAi, 25);
  }
  EXPECT_EQ(r.room.serverLog().Count("from bob: only the master sends it"), 3);
}

TEST(LivingPlayers, ANameNotListedRemovesOnlyTheDestroyedEntriesMetOnTheWay) {
  BotRoom r("Survival", {"alice"});
  TestWorld& w = r.master();
  r.Living({"alice", "bob", "carol"});
  w.Destroy(*w.Find("bob"));
  // The step lets the destruction take effect, so that the list holds a dead entry in the middle
  // when it is walked.
  r.room.Step();
  w.MakeCurrent();
  WaveHumanSpectatorManager& living = *WaveHumanSpectatorManager::instance.get();
  // The name matches nobody, so the search runs through the whole list. Bob's dead entry is
  // dropped on the way, and alice and carol stay in their order.
  living.RemovePlayer("nobody");
  ASSERT_EQ(living.players.size(), 2u);
  EXPECT_EQ(living.players[0].get(), w.Find("alice"));
  EXPECT_EQ(living.players[1].get(), w.Find("carol"));
}

TEST(LivingPlayers, WhenTheLastOneFallsASurvivalMatchEndsOnTheRoomCamera) {
  for (const char* mode : {"Survival", "TDM"}) {
    BotRoom r(mode, {"alice", "bob"});
    r.Living({"alice", "bob"});
    for (const char* name : {"alice", "bob"}) {
      // Each death is reported in the world of the player who fell, alice in the first and bob in
      // the second, so the lists must agree through the room before anyone can see that nobody is
      // left.
      TestWorld& w = *r.worlds[std::string(name) == "alice" ? 0 : 1];
      w.MakeCurrent();
      WaveHumanSpectatorManager::instance->PlayerDied(w.Find(name));
    }
    r.room.Settle();
    // TDM is the counterpart: the same two deaths must leave the round running and the room camera
    // off. The free cursor is checked for Survival alone.
    bool survival = std::string(mode) == "Survival";
    for (auto* w : r.worlds) {
      EXPECT_EQ(Shown(BotRoom::Manager(*w).roomCamera), survival) << mode;
      EXPECT_EQ(BotRoom::Manager(*w).roundEnded, survival) << mode;
      w->MakeCurrent();
      if (survival) {
        EXPECT_FALSE(GameResources::instance->CursorLocked());
      }
    }
  }
}

}  // namespace
}  // namespace game::testing
