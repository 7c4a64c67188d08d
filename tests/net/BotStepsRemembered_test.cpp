// A bot remembers, within a step and between steps, what it found of its target and the players: its
// target's controller and that no player was nearer. A room of bots chasing and shooting walking players is
// played twice, remembering and measuring everything afresh, and every client must see the same thing
// every frame.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "net/MultiplayerAi.h"
#include "net/PlayerNetworkController.h"
#include "net/WaveHumanSpectatorManager.h"
#include "net/WeaponSync.h"
#include "net/bot_room.h"
#include "platform/animation.h"
#include "platform/net/network.h"
#include "platform/physics/character_controller.h"

namespace game::testing {

namespace {

using platform::vec3;

const std::vector<std::string> kPlayers = {"alice", "bob", "carol"};

struct Spawned {
  vec3 at;
  const char* path;
};
const Spawned kBots[] = {{vec3(0), "WaveAI/Humans/Rifleman"},   {vec3(6, 0, -4), kWalker},
                         {vec3(-8, 0, 3), "WaveAI/Humans/Rifleman"}, {vec3(3, 0, 12), "WaveAI/Zombies/Runner"},
                         {vec3(-4, 0, -14), kWalker},                {vec3(12, 0, 6), "WaveAI/Humans/Rifleman"}};

constexpr int kJump = 60 * 3;  // the frame the players are put elsewhere at once

// Each player walks a loop about the middle at its own pace, so the nearest one keeps changing. Before the
// jump Carol's is the smallest; after it Bob's, then Alice's: bots on Carol find two nearer at once.
vec3 Walked(size_t player, int frame) {
  constexpr float kBefore[] = {30, 40, 4}, kAfter[] = {10, 5, 40};
  float turn = 0.01f * static_cast<float>(frame) * (1 + 0.4f * static_cast<float>(player));
  float radius = frame < kJump ? kBefore[player] : kAfter[player];
  float phase = 1.7f * static_cast<float>(player);
  return vec3(radius * std::cos(turn + phase), 0, radius * std::sin(turn + phase));
}

std::string Named(const platform::Ref<platform::GameObject>& o) { return o ? o->name() : "-"; }

// What one frame shows: each bot as its master runs it and as every copy shows it, and what every client heard
// since `heard` of its sounds.
std::string Seen(BotRoom& r, const std::vector<int>& ids, std::vector<size_t>& heard) {
  std::ostringstream out;
  out.precision(9);
  auto v = [&](vec3 p) { out << p.x << ',' << p.y << ',' << p.z << ' '; };
  for (int id : ids) {
    MultiplayerAi* bot = BotRoom::Bot(r.master(), id);
    if (!bot) {
      out << id << " gone\n";
      continue;
    }
    const platform::quat q = bot->transform().rotation();
    out << id << ' ';
    v(bot->transform().position());
    out << q.w << ',' << q.x << ',' << q.y << ',' << q.z << ' ' << Named(bot->objectToAttack) << ' '
        << static_cast<int>(bot->state) << ' ' << bot->isAttacking << ' ';
    v(bot->agent->steeringTarget());
    out << bot->agent->remainingDistance() << ' ' << bot->agent->stoppingDistance << ' ' << bot->agent->isStopped
        << ' ' << bot->agent->speed << ' ';
    const platform::AnimationState* clip = bot->animation ? bot->animation->current() : nullptr;
    out << (clip ? clip->name : "-") << ' ' << (clip ? clip->time : 0) << ' ';
    // Where its shots would fly.
    if (auto gun = bot->GetComponentInChildren<WeaponSync>(); gun && gun->firePoint) v(gun->firePoint->forward());
    out << '\n';
    for (auto* w : r.worlds) {
      MultiplayerAi* copy = BotRoom::Bot(*w, id);
      if (copy) v(copy->transform().position());
    }
    out << '\n';
  }
  for (size_t i = 0; i < r.worlds.size(); ++i) {
    std::vector<std::string> played = BotRoom::Played(*r.worlds[i]);
    for (size_t s = heard[i]; s < played.size(); ++s) out << played[s] << ' ';
    heard[i] = played.size();
    out << '\n';
  }
  return out.str();
}

struct Record {
  std::vector<std::string> frames;
  int targetChanges = 0;
  int shots = 0;
};

// Every frame of a room played for a while, bots remembering or not.
Record Played(bool remembering) {
  BotRoom r("Survival", kPlayers);
  for (size_t p = 0; p < kPlayers.size(); ++p) r.Place(kPlayers[p], Walked(p, 0));
  for (auto* w : r.worlds) {
    w->MakeCurrent();
    for (const auto& name : kPlayers) w->Find(name)->GetComponent<PlayerNetworkController>()->IsSpawnProtected = false;
    // Carol drives: a bot on her stops short of the vehicle's body.
    w->Find("carol")->GetComponent<PlayerNetworkController>()->CurrentVehicle = w->Find("Jeep")->transform();
  }
  // Bob stands taller than the others where the bots think: those on him aim higher.
  r.master().MakeCurrent();
  auto bobsBody = r.master().Find("bob")->GetComponentInChildren<platform::CharacterController>(true);
  bobsBody->height = bobsBody->height * 2;
  std::vector<int> ids;
  for (const Spawned& b : kBots) ids.push_back(r.Spawn(b.at, b.path));
  for (int id : ids) BotRoom::Bot(r.master(), id)->remembers = remembering;
  r.Living(kPlayers);

  Record run;
  std::vector<size_t> heard(r.worlds.size(), 0);
  std::vector<std::string> targets(ids.size());
  for (int f = 1; f <= 60 * 12; ++f) {
    if (f == kJump)
      for (size_t p = 0; p + 1 < kPlayers.size(); ++p) r.Place(kPlayers[p], Walked(p, f));
    for (size_t p = 0; p + 1 < kPlayers.size(); ++p) {
      r.worlds[p]->MakeCurrent();
      r.worlds[p]->Find(kPlayers[p])->transform().SetPosition(Walked(p, f));
    }
    for (auto* w : r.worlds) {
      w->MakeCurrent();
      w->Find("Jeep")->transform().SetPosition(Walked(kPlayers.size() - 1, f));
    }
    if (f == 60 * 5) {
      // Carol falls: the bots on her turn to the others, and the list they search shrinks.
      for (auto* w : r.worlds) {
        w->MakeCurrent();
        WaveHumanSpectatorManager::instance->PlayerDied(w->Find("carol"));
      }
    }
    if (f == 60 * 8) {
      // Bob's character goes where the bots think, while he is still on the list: those on him lose their target.
      r.master().MakeCurrent();
      r.master().Destroy(*r.master().Find("bob"));
    }
    r.room.Step(1);
    run.frames.push_back(Seen(r, ids, heard));
    for (size_t b = 0; b < ids.size(); ++b)
      if (MultiplayerAi* bot = BotRoom::Bot(r.master(), ids[b]); bot && Named(bot->objectToAttack) != targets[b]) {
        run.targetChanges += targets[b].empty() ? 0 : 1;
        targets[b] = Named(bot->objectToAttack);
      }
  }
  for (const auto& clip : BotRoom::Played(r.master())) run.shots += clip == "SMGFire" ? 1 : 0;
  return run;
}

TEST(BotStepsRemembered, EveryClientSeesTheSameBotsEveryFrameAsWhenTheyMeasureEverythingAfresh) {
  const Record plain = Played(false);
  const Record remembering = Played(true);
  ASSERT_EQ(plain.frames.size(), remembering.frames.size());
  for (size_t f = 0; f < plain.frames.size(); ++f)
    ASSERT_EQ(remembering.frames[f], plain.frames[f]) << "first differs at frame " << f + 1;
  // The run must have exercised what is remembered: bots turning from one player to another, and shooting.
  EXPECT_GE(plain.targetChanges, 5);
  EXPECT_GE(plain.shots, 10);
}

// One step of a rifleman within reach, after the players were put elsewhere at once: the target it takes.
std::string Taken(bool remembering, vec3 alice, vec3 bob, vec3 carol, const char* held) {
  BotRoom r("Survival", kPlayers);
  r.Place("alice", alice);
  r.Place("bob", bob);
  r.Place("carol", carol);
  int id = r.Spawn(vec3(0), "WaveAI/Humans/Rifleman");
  r.Living(kPlayers);
  MultiplayerAi& bot = *BotRoom::Bot(r.master(), id);
  bot.remembers = remembering;
  bot.objectToAttack = r.master().Find(held);
  bot.state = MultiplayerAi::AiStates::Attack;
  bot.FixedUpdate();
  return Named(bot.objectToAttack);
}

TEST(BotStepsRemembered, AStepTakesTheSameTargetAsWhenItMeasuresEverythingAfresh) {
  struct Case {
    vec3 alice, bob, carol;
    const char* held;
    const char* taken;
  };
  // Within reach of the first nearer player the step's last look finds the second, nearer still; holding the
  // nearest, or out of reach of the one its pass found, the step keeps that one.
  for (Case c : {Case{vec3(0, 0, 10), vec3(0, 0, 5), vec3(0, 0, 20), "carol", "bob"},
                 Case{vec3(0, 0, 5), vec3(0, 0, 10), vec3(0, 0, 20), "carol", "alice"},
                 Case{vec3(0, 0, 10), vec3(0, 0, 5), vec3(0, 0, 20), "bob", "bob"},
                 Case{vec3(0, 0, 30), vec3(0, 0, 25), vec3(0, 0, 6), "alice", "bob"}}) {
    std::string plain = Taken(false, c.alice, c.bob, c.carol, c.held);
    EXPECT_EQ(plain, c.taken) << "from " << c.held;
    EXPECT_EQ(Taken(true, c.alice, c.bob, c.carol, c.held), plain) << "from " << c.held;
  }
}

}  // namespace
}  // namespace game::testing
