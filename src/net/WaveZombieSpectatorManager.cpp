/*
 * Tracks spawned objects by resolving network view ids on arrival and comparing object addresses
 * on death.
 */
#include "net/WaveZombieSpectatorManager.h"

#include <algorithm>

#include "platform/field_codec.h"
#include "platform/net/network.h"

namespace game {

void WaveZombieSpectatorManager::Describe(platform::TypeInfo<WaveZombieSpectatorManager>&) {}
PLATFORM_COMPONENT(WaveZombieSpectatorManager);

void WaveZombieSpectatorManager::Awake() { instance = Self<WaveZombieSpectatorManager>(); }

void WaveZombieSpectatorManager::ZombieSpawned(int id) {
  auto view = platform::net::Network::Of(world()).FindView(id);
  if (!view) return;
  players.emplace_back(view->gameObject());
}

void WaveZombieSpectatorManager::ZombieDied(platform::GameObject& g) {
  // ZombieSpawned doesn't check for duplicates, so this removes every entry that holds the object.
  std::erase_if(players, [&](const auto& zombie) { return zombie.get() == &g; });
}

}  // namespace game
