// The shipped maps as players meet them: each loads with its navigation mesh; every point players and enemies
// start at stands clear of the spawn barriers and has a walkable way to the middle of the map; every hiding
// place of the objects to find can be walked to; the lobby names the online maps with their pictures.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "match/ConnectMenu.h"
#include "match/RoomMultiplayerMenu.h"
#include "net/MultiplayerWaveManager.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/shape_colliders.h"
#include "platform/test_world.h"
#include "player/SpawnProtection.h"
#include "singleplayer/AiSpawner.h"
#include "singleplayer/SinglePlayerGameManager.h"
#include "singleplayer/SingleplayerPlayerSpawner.h"

namespace game::testing {
namespace {

using platform::Ref;
using platform::Transform;
using platform::vec3;

const char* const kOnlineMaps[] = {"Outpost", "Foundry", "Crossroads"};
const char* const kOfflineMaps[] = {"SpEmpire", "SpDocks", "SpQuarry", "SpFarm"};

struct Point {
  std::string what;
  vec3 at;
};

void Add(std::vector<Point>& points, const std::string& what, const std::vector<Ref<Transform>>& from) {
  EXPECT_FALSE(from.empty()) << "no " << what << " points";
  for (const auto& t : from) {
    EXPECT_TRUE(t) << "a " << what << " point that is not in the map";
    if (t) points.push_back({what + " '" + t->gameObject().name() + "'", t->position()});
  }
}

// Where players, bots, waves and enemies start on the loaded map.
std::vector<Point> StartPoints(platform::TestWorld& w) {
  std::vector<Point> points;
  auto offline = w.FindObjectOfType<SinglePlayerGameManager>();
  if (auto match = w.FindObjectOfType<RoomMultiplayerMenu>(); match && !offline) {
    Add(points, "team 1", match->team_1.spawnPoints);
    Add(points, "team 2", match->team_2.spawnPoints);
    Add(points, "survivor", match->WaveSoldierSpawn);
    Add(points, "bot", match->aiSpawnPoints);
    if (auto waves = w.FindObjectOfType<MultiplayerWaveManager>()) Add(points, "wave", waves->waveSpawnPoints);
  }
  if (auto spawner = w.FindObjectOfType<AiSpawner>()) Add(points, "enemy", spawner->waveSpawnPoints);
  if (auto player = w.FindObjectOfType<SingleplayerPlayerSpawner>())
    points.push_back({"player", player->transform().position()});
  return points;
}

std::vector<Point> HidingPlaces(platform::TestWorld& w) {
  std::vector<Point> points;
  if (auto manager = w.FindObjectOfType<SinglePlayerGameManager>())
    Add(points, "find", manager->collectibleObjectsSpawnPoints);
  else if (auto match = w.FindObjectOfType<RoomMultiplayerMenu>())
    Add(points, "find", match->collectibleObjectsSpawnPoints);
  return points;
}

// How far a point lies from a barrier's box, across the ground.
float GroundDistance(const SpawnProtection& barrier, vec3 p) {
  const Transform& t = barrier.transform();
  vec3 half = t.lossyScale() * 0.5f, c = t.position();
  float dx = std::max(0.0f, std::abs(p.x - c.x) - half.x), dz = std::max(0.0f, std::abs(p.z - c.z) - half.z);
  return std::sqrt(dx * dx + dz * dz);
}

class ShippedMap : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    w.MakeCurrent();
    ASSERT_TRUE(w.Load(std::string("scenes/") + GetParam()));
    ASSERT_TRUE(w.system<platform::NavigationWorld>().hasMesh()) << "no navigation mesh";
    walker = &w.CreateObject("Walker").AddComponent<platform::NavMeshAgent>();
  }

  // The length of the walk from `from` to `to`; negative when there is none.
  float Walk(vec3 from, vec3 to) {
    walker->transform().SetPosition(from);
    if (!walker->SetDestination(to)) return -1;
    return walker->remainingDistance();
  }

  platform::TestWorld w;
  platform::NavMeshAgent* walker = nullptr;
};

TEST_P(ShippedMap, EveryStartIsClearOfTheBarriersAndHasAWayToTheMiddle) {
  auto middle = w.system<platform::NavigationWorld>().SamplePosition(vec3(0), 6);
  ASSERT_TRUE(middle) << "the middle of the map is not walkable";
  auto barriers = w.FindObjectsOfType<SpawnProtection>();
  auto points = StartPoints(w);
  ASSERT_GE(points.size(), 4u);
  for (const Point& p : points) {
    SCOPED_TRACE(p.what);
    for (const auto& barrier : barriers) EXPECT_GE(GroundDistance(*barrier, p.at), 2.0f) << "too near a spawn barrier";
    float walk = Walk(p.at, *middle);
    EXPECT_GE(walk, 0) << "no way from " << p.at.x << ", " << p.at.z << " to the middle";
  }
}

TEST_P(ShippedMap, EveryHidingPlaceCanBeWalkedTo) {
  auto points = HidingPlaces(w);
  auto starts = StartPoints(w);
  ASSERT_FALSE(starts.empty());
  std::set<std::pair<int, int>> places;
  for (const Point& p : points) {
    SCOPED_TRACE(p.what);
    places.insert({static_cast<int>(p.at.x), static_cast<int>(p.at.z)});
    ASSERT_GT(Walk(starts.front().at, p.at), 0) << "cannot be walked to";
    // The place stands on a floor, not in the air beside one.
    auto on = w.system<platform::NavigationWorld>().SamplePosition(p.at, 1);
    EXPECT_TRUE(on) << "not on the walkable floor";
  }
  EXPECT_GE(places.size(), 3u) << "objects hide in at least three places";
}

INSTANTIATE_TEST_SUITE_P(Online, ShippedMap, ::testing::ValuesIn(kOnlineMaps));
INSTANTIATE_TEST_SUITE_P(Offline, ShippedMap, ::testing::ValuesIn(kOfflineMaps));

TEST(OnlineMapList, TheLobbyOffersThreeDistinctMapsEachWithItsPicture) {
  platform::TestWorld w;
  w.MakeCurrent();
  ASSERT_TRUE(w.Load("scenes/LOGIN"));
  auto menu = w.FindObjectOfType<ConnectMenu>();
  ASSERT_TRUE(menu);
  std::set<std::string> names;
  for (const auto& map : menu->allMaps) {
    names.insert(map.mapName);
    EXPECT_TRUE(map.mapPreview) << map.mapName << " has no picture";
  }
  EXPECT_EQ(names, (std::set<std::string>{"Outpost", "Foundry", "Crossroads"}));
}

}  // namespace
}  // namespace game::testing
