/*
 * Drives several client worlds of one room in a single process, so the helpers that use an
 * `instance` singleton make their world current first. The constructor joins the players in turn,
 * and worlds keeps that order, which makes worlds[0] the master. Bots are known by view id: Spawn
 * makes one through the master and settles the room, after which Bot and Shoot look up the given
 * world's copy by that id. Round ends are read from a spy that the constructor hangs on every
 * client's manager.
 */
#include "net/bot_room.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ai/randomTexture.h"
#include "net/PlayerNetworkController.h"
#include "net/RoomProtocol.h"
#include "net/WaveHumanSpectatorManager.h"
#include "platform/audio.h"
#include "platform/field_codec.h"
#include "platform/net/network.h"

namespace game::testing {

using platform::TestWorld;
using platform::vec3;
using platform::net::Network;

void BotRoundEndSpy::Describe(platform::TypeInfo<BotRoundEndSpy>& t) {
  t.message(protocol::NewGameOver.name, &BotRoundEndSpy::NewGameOver);
}
PLATFORM_COMPONENT(BotRoundEndSpy);

BotRoom::BotRoom(const std::string& mode, std::vector<std::string> names) : room(mode) {
  for (size_t i = 0; i < names.size(); ++i) {
    TestWorld& w = room.Join(names[i], i == 1 ? protocol::kTeam2Name : protocol::kTeam1Name, kBotScene);
    w.MakeCurrent();
    // A fresh account for each world, so what a test changes through MyAccount starts from the
    // defaults.
    Authentication::instance->MyAccount = Account{};
    Manager(w).gameObject().AddComponent<BotRoundEndSpy>();
    worlds.push_back(&w);
  }
  room.Settle();
}

RoomMultiplayerMenu& BotRoom::Manager(TestWorld& w) {
  w.MakeCurrent();
  return *RoomMultiplayerMenu::instance.get();
}

int BotRoom::Spawn(vec3 at, const char* path) {
  master().MakeCurrent();
  auto bot = Network::Of(master()).Instantiate(path, at, platform::kIdentity);
  EXPECT_TRUE(bot) << path;
  // EXPECT_TRUE doesn't stop the function, so a failed Instantiate gives id 0 here instead of a
  // null dereference.
  int id = bot ? bot->GetComponent<platform::net::NetworkView>()->viewID : 0;
  room.Settle();
  return id;
}

MultiplayerAi* BotRoom::Bot(TestWorld& w, int id) {
  w.MakeCurrent();
  auto view = Network::Of(w).FindView(id);
  return view ? view->GetComponent<MultiplayerAi>().get() : nullptr;
}

void BotRoom::Living(const std::vector<std::string>& names) {
  for (auto* w : worlds) {
    w->MakeCurrent();
    for (const auto& name : names) WaveHumanSpectatorManager::instance->PlayerSpawned(w->Find(name));
  }
}

void BotRoom::Place(const std::string& name, vec3 at) {
  for (auto* w : worlds) {
    w->MakeCurrent();
    w->Find(name)->transform().SetPosition(at);
    // The controller's own target moves with the transform, so the two positions agree.
    w->Find(name)->GetComponent<PlayerNetworkController>()->correctPlayerPos = at;
  }
}

std::vector<std::string> BotRoom::Played(TestWorld& w) {
  std::vector<std::string> names;
  for (const auto& v : w.system<platform::AudioSystem>().played()) names.push_back(v.clipName);
  return names;
}

bool BotRoom::Heard(TestWorld& w, const std::string& clip) {
  auto played = Played(w);
  return std::find(played.begin(), played.end(), clip) != played.end();
}

int BotRoom::Ragdolls(TestWorld& w) {
  int n = 0;
  for (const auto& skin : w.FindObjectsOfType<randomTexture>(true)) n += skin->isRagdoll ? 1 : 0;
  return n;
}

Account& BotRoom::MyAccount(TestWorld& w) {
  w.MakeCurrent();
  return *Authentication::instance->MyAccount;
}

int BotRoom::Ends(TestWorld& w) { return Manager(w).GetComponent<BotRoundEndSpy>()->ends; }

void BotRoom::Shoot(TestWorld& from, int id, int damage) {
  from.MakeCurrent();
  auto view = Network::Of(from).FindView(id);
  // ASSERT_TRUE leaves only Shoot, so the calling test goes on after a missing view.
  ASSERT_TRUE(view);
  protocol::ApplyDamage.Send(*view, damage, Network::Of(from).LocalPlayer());
}

}  // namespace game::testing
