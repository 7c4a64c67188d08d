/*
 * Chooses spawn points by their distance to the characters present, then settles clashes for a
 * short time. Spawned records the character, where it stands, the candidate points and a deadline.
 * Watch works from that record each frame until the deadline passes or the character walks off,
 * and asks FreeSpawnPoint for a new place when it must yield.
 */
#include "match/SpawnSpacing.h"

#include <algorithm>
#include <limits>

#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "platform/physics/character_controller.h"
#include "platform/world.h"

namespace game {

namespace {

// Two characters closer than this stand inside each other.
constexpr float kSpawnClearance = 1.5f;

// The player a character belongs to; 0 for the room's own characters (bots) and for those off the network.
int OwnerActor(const platform::GameObject& character) {
  auto view = character.GetComponent<platform::net::NetworkView>();
  // In Watch, 0 compares lower than a positive actor number, so a player's character gives way to
  // a bot.
  return view ? view->owner().actor : 0;
}

}  // namespace

platform::Ref<platform::Transform> FreeSpawnPoint(platform::World& world,
                                                  const std::vector<platform::Ref<platform::Transform>>& points,
                                                  const platform::GameObject* self) {
  std::vector<platform::vec3> standing;
  for (const auto& character : world.FindObjectsOfType<platform::CharacterController>())
    if (&character->gameObject() != self) standing.push_back(character->transform().position());
  auto clearance = [&](const platform::Ref<platform::Transform>& point) {
    // With nobody else standing in the world this maximum is returned, and every set point counts
    // as free.
    float nearest = std::numeric_limits<float>::max();
    for (const auto& at : standing) nearest = std::min(nearest, glm::distance(at, point->position()));
    return nearest;
  };
  std::vector<platform::Ref<platform::Transform>> free;
  for (const auto& point : points)
    if (point && clearance(point) >= kSpawnClearance) free.push_back(point);
  if (!free.empty()) return world.random().Pick(free);
  // Needs at least one point, and set ones, since the comparison reads each position. Clearances
  // of 0.4, 1.2 and 0.9 are all under 1.5, so the second point is returned.
  return *std::max_element(points.begin(), points.end(),
                           [&](const auto& a, const auto& b) { return clearance(a) < clearance(b); });
}

void SpawnSpacing::Spawned(platform::GameObject& character, std::vector<platform::Ref<platform::Transform>> points,
                           float now) {
  character_ = &character;
  spawnedAt_ = character.transform().position();
  points_ = std::move(points);
  until_ = now + kWatchSeconds;
}

void SpawnSpacing::Watch(platform::World& world, float now) {
  // A spawn at time 10 is watched up to and including 11.5.
  if (!character_ || now > until_) return;
  platform::vec3 at = character_->transform().position();
  // Once it has left its point, whoever meets it there met it on the way.
  if (glm::distance(at, spawnedAt_) > kSpawnClearance) {
    character_ = nullptr;
    return;
  }
  int mine = platform::net::Network::Of(world).LocalPlayer().actor;
  auto others = world.FindObjectsOfType<platform::CharacterController>();
  std::erase_if(others, [&](const auto& c) { return &c->gameObject() == character_.get(); });
  auto near = [&](platform::vec3 point, bool lowerOnly) {
    return std::any_of(others.begin(), others.end(), [&](const auto& c) {
      return (!lowerOnly || OwnerActor(c->gameObject()) < mine) && glm::distance(c->transform().position(), point) < kSpawnClearance;
    });
  };
  // A higher number nearby is ignored, as its own client moves it. If actors 3 and 5 share a
  // point, client 5 finds 3 < 5 and steps away, while client 3 finds nobody lower and stays.
  if (!near(at, true)) return;
  // This may return a taken point, so the check after it counts characters of any number, not just
  // lower ones.
  auto point = FreeSpawnPoint(world, points_, character_.get());
  // With every point taken it stays: another taken point would be no better.
  if (near(point->position(), false)) return;
  // The remembered position moves along; otherwise the next frame would take this step for walking
  // away and end the watch early. The deadline is not extended.
  spawnedAt_ = point->position();
  character_->transform().SetPosition(spawnedAt_);
  character_->transform().SetRotation(point->rotation());
}

}  // namespace game
