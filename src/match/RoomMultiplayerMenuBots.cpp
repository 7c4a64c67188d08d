// The master's bot top-up and each client's objects to find in "FindObject".

#include <chrono>
#include <random>
#include <string>

#include "match/ConnectMenu.h"
#include "match/RoomMultiplayerMenu.h"
#include "net/MultiplayerWaveManager.h"
#include "net/RoomProtocol.h"
#include "platform/net/network.h"
#include "platform/transform.h"

namespace game {

namespace {

namespace mode = protocol::mode;
using platform::net::Network;

constexpr std::string_view kResources = "resources/";
// Where a new bot waits, out of sight, until it is placed.
constexpr platform::vec3 kBelowTheMap{0, -1000, 0};

}  // namespace

// ---- bots

std::optional<std::string> RoomMultiplayerMenu::BotPath(const platform::Ref<platform::Template>& bot) {
  if (!bot || !bot->path().starts_with(kResources)) return std::nullopt;
  return bot->path().substr(kResources.size());
}

int RoomMultiplayerMenu::BotCap() const {
  auto settings = ConnectMenu::instance.get();
  int maxAi = settings ? settings->maxAi : 0;
  if (gameMode != mode::YouVsBots) return maxAi;
  // "MaxAiPerPlayer" counts per player here, up to the mode's limit.
  int perPlayers = maxAi * static_cast<int>(Network::Of(world()).Players().size());
  return limitAiInYouVsBots < perPlayers ? limitAiInYouVsBots : perPlayers;
}

void RoomMultiplayerMenu::TopUpBots() {
  // Survival's zombies come from its waves.
  if (!Network::Of(world()).client().IsMasterClient() || roundEnded || gameMode == mode::Survival || aiPool.empty())
    return;
  auto waves = MultiplayerWaveManager::instance.get();
  // A bot joins the list as soon as its spawn starts, so one start a frame reaches the cap without passing it.
  if (waves && static_cast<int>(waves->aiAlive.size()) < BotCap()) StartRoutine(Go());
}

platform::Routine RoomMultiplayerMenu::Go() {
  auto waves = MultiplayerWaveManager::instance.get();
  if (!waves || aiPool.empty()) co_return;
  auto millisecond = std::chrono::duration_cast<std::chrono::milliseconds>(world().time().Now().time_since_epoch()) % 1000;
  std::mt19937 generator(static_cast<unsigned>(millisecond.count()));
  const auto& kind = aiPool[std::uniform_int_distribution<size_t>(0, aiPool.size() - 1)(generator)];

  Network& network = Network::Of(world());
  platform::Ref<platform::GameObject> bot = network.Instantiate(*BotPath(kind), kBelowTheMap, platform::kIdentity);
  if (bot) bot->SetActive(false);
  waves->aiAlive.push_back(bot);

  const auto& points = gameMode == mode::YouVsBots ? team_2.spawnPoints : aiSpawnPoints;
  if (points.empty()) {
    world().log().Error("RoomMultiplayerMenu: no spawn point for bots in \"" + gameMode + "\"");
    co_return;
  }
  platform::Ref<platform::Transform> point = world().random().Pick(points);
  // The first bots of the map come at once; every later one waits.
  if (aiSpawned >= BotCap()) co_await platform::WaitForSeconds(static_cast<float>(timeBetweenAiSpawns));
  if (!bot || !point) co_return;
  bot->transform().SetPosition(point->position());
  bot->SetActive(true);
  ++aiSpawned;
  auto botView = bot->GetComponent<platform::net::NetworkView>();
  if (auto view = GetComponent<platform::net::NetworkView>(); view && botView)
    protocol::AiSpawned.Send(*view, botView->viewID);
}

// ---- objects to find

void RoomMultiplayerMenu::SpawnCollectibleObjects() {
  if (isSpawningObject || collectibleObjects.empty() || collectibleObjectsSpawnPoints.empty()) return;
  for (const auto& present : activeCollectibleObjects)
    if (present) return;
  isSpawningObject = true;
  StartRoutine(PlaceCollectible());
}

platform::Routine RoomMultiplayerMenu::PlaceCollectible() {
  const auto& points = collectibleObjectsSpawnPoints;
  auto occupied = [&](int index) {
    if (!points[index]) return true;
    for (const auto& present : activeCollectibleObjects) {
      if (!present || !present->activeInHierarchy()) continue;
      platform::vec3 apart = present->transform().position() - points[index]->position();
      if (glm::dot(apart, apart) < 1e-10f) return true;
    }
    return false;
  };
  int index = -1;
  do {
    // A single point is the one used last from the second object on, so it would never come free.
    if (points.size() < 2 && lastSpawnPoint == 0) {
      world().log().Error("RoomMultiplayerMenu: \"FindObject\" needs two collectible spawn points or more");
      co_return;
    }
    index = world().random().Range(0, static_cast<int>(points.size()));
    co_await platform::NextFrame();
  } while (occupied(index) || index == lastSpawnPoint);

  lastSpawnPoint = index;
  if (const auto& original = world().random().Pick(collectibleObjects))
    activeCollectibleObjects.emplace_back(
        &world().Instantiate(*original, points[index]->position(), platform::kIdentity));
  isSpawningObject = false;
}

}  // namespace game
