#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "platform/physics/height_grid.h"
#include "platform/physics/physics_scene.h"
#include "platform/physics/shipped_hills.h"

namespace platform {
namespace {

// A grid of `columns` by `rows` vertices, `step` apart along x and z, triangulated as a terrain is.
MeshGeometry GridMesh(int columns, int rows, glm::vec2 step, const std::function<float(int, int)>& height) {
  MeshGeometry mesh;
  for (int z = 0; z < rows; ++z)
    for (int x = 0; x < columns; ++x)
      mesh.vertices.push_back({step.x * static_cast<float>(x), height(x, z), step.y * static_cast<float>(z)});
  for (int z = 0; z + 1 < rows; ++z)
    for (int x = 0; x + 1 < columns; ++x) {
      int a = z * columns + x, b = a + 1, c = a + columns, d = c + 1;
      mesh.indices.insert(mesh.indices.end(), {a, c, b, b, c, d});
    }
  return mesh;
}

// Hills with a flat shelf, a cliff and a pit, on an uneven 1.5 by 2 spacing.
MeshGeometry Fixture() {
  return GridMesh(9, 7, {1.5f, 2.0f}, [](int x, int z) {
    if (x >= 5 && z <= 2) return 1.0f;   // shelf: flat cells, rays along it graze
    if (x == 2 && z == 4) return -3.0f;  // pit
    if (x == 8) return 6.0f;             // cliff
    return std::sin(static_cast<float>(x) * 1.3f) + 0.6f * std::cos(static_cast<float>(z) * 0.9f);
  });
}

// The same triangles, last first: no longer in a grid's order, so rays go through the triangle tree.
MeshGeometry Reordered(MeshGeometry mesh) {
  std::vector<int> reordered;
  for (std::size_t i = mesh.indices.size(); i >= 3; i -= 3)
    reordered.insert(reordered.end(), mesh.indices.begin() + static_cast<long>(i) - 3,
                     mesh.indices.begin() + static_cast<long>(i));
  mesh.indices = reordered;
  return mesh;
}

// The terrain and a few other colliders around it, once with the terrain as a height grid and once as a plain
// mesh; colliders are made in the same order in both, so their ids match.
struct TwinScenes {
  TwinScenes(const MeshGeometry& terrain, const Pose& pose, glm::vec3 scale, glm::vec3 middle) {
    for (auto [scene, mesh] : {std::pair{&grid, terrain}, std::pair{&plain, Reordered(terrain)}}) {
      PhysicsCollider& t = scene->CreateCollider(mesh, pose);
      t.SetScale(scale);
      scene->CreateCollider(BoxGeometry{glm::vec3(0), {1, 4, 1}}, Pose{middle + glm::vec3(1, 0, 0)});
      scene->CreateCollider(SphereGeometry{glm::vec3(0), 0.7f}, Pose{middle + glm::vec3(-2, 0.5f, 1)});
      scene->CreateCollider(BoxGeometry{glm::vec3(0), {3, 0.2f, 3}}, Pose{middle + glm::vec3(0, 0.3f, -2)})
          .SetTrigger(true);
      scene->CreateCollider(BoxGeometry{glm::vec3(0), {2, 2, 0.3f}}, Pose{middle + glm::vec3(0, 0, 2)})
          .SetLayer(kIgnoreRaycastLayer);
      (scene == &grid ? gridTerrain : plainTerrain) = &t;
    }
  }

  PhysicsScene grid, plain;
  PhysicsCollider* gridTerrain = nullptr;
  PhysicsCollider* plainTerrain = nullptr;
};

struct Ray {
  glm::vec3 origin, direction;
  float length;
};

std::string Describe(const Ray& ray) {
  std::ostringstream out;
  out << "ray from (" << ray.origin.x << ", " << ray.origin.y << ", " << ray.origin.z << ") along ("
      << ray.direction.x << ", " << ray.direction.y << ", " << ray.direction.z << ") for " << ray.length;
  return out.str();
}

// Two hits are the same when they fall on the same collider at the same place. Where two triangles meet, either
// may be struck first within float noise, so there the normals may be either triangle's.
bool SameHit(const PhysicsHit& a, const PhysicsHit& b, std::string& why) {
  std::ostringstream out;
  if (a.collider->id() != b.collider->id()) out << "colliders " << a.collider->id() << " and " << b.collider->id();
  float tolerance = 1e-4f * (1 + a.distance);
  if (std::abs(a.distance - b.distance) > tolerance) out << " distances " << a.distance << " and " << b.distance;
  if (glm::distance(a.point, b.point) > 2 * tolerance) out << " points apart by " << glm::distance(a.point, b.point);
  if (glm::distance(a.normal, b.normal) > 1e-4f) out << " normals apart by " << glm::distance(a.normal, b.normal);
  why = out.str();
  return why.empty();
}

// Compares the grid's answers with the plain mesh's for every ray, nearest hit and all hits, by the default
// mask and with triggers and every layer; returns how many rays struck the terrain, and how many of those hits
// differed only in their normal.
struct Tally {
  int terrainHits = 0;
  int normalOnly = 0;
};

Tally ExpectSameAnswers(const TwinScenes& scenes, const std::vector<Ray>& rays) {
  Tally tally;
  for (const Ray& ray : rays) {
    for (bool wide : {false, true}) {
      LayerMask mask = wide ? kAllLayers : kDefaultQueryMask;
      TriggerQuery triggers = wide ? TriggerQuery::Collide : TriggerQuery::Ignore;
      auto gridHit = scenes.grid.Raycast(ray.origin, ray.direction, ray.length, mask, triggers);
      auto plainHit = scenes.plain.Raycast(ray.origin, ray.direction, ray.length, mask, triggers);
      auto gridAll = scenes.grid.RaycastAll(ray.origin, ray.direction, ray.length, mask, triggers);
      auto plainAll = scenes.plain.RaycastAll(ray.origin, ray.direction, ray.length, mask, triggers);
      if (gridHit.has_value() != plainHit.has_value() || gridAll.size() != plainAll.size()) {
        ADD_FAILURE() << Describe(ray) << ": " << gridAll.size() << " hits on the grid, " << plainAll.size()
                      << " on the mesh";
        continue;
      }
      std::vector<std::pair<PhysicsHit, PhysicsHit>> pairs;
      if (gridHit) pairs.emplace_back(*gridHit, *plainHit);
      for (std::size_t i = 0; i < gridAll.size(); ++i) pairs.emplace_back(gridAll[i], plainAll[i]);
      for (auto& [g, p] : pairs) {
        std::string why;
        bool same = SameHit(g, p, why);
        bool terrain = p.collider == scenes.plainTerrain;
        if (!same && terrain && why.starts_with(" normals")) {
          ++tally.normalOnly;
          continue;
        }
        EXPECT_TRUE(same) << Describe(ray) << ":" << why;
      }
      if (!wide && plainHit && plainHit->collider == scenes.plainTerrain) ++tally.terrainHits;
    }
  }
  return tally;
}

// Random rays from all around a box: above, below and beside it, some short, some long, some straight up or down
// or level.
std::vector<Ray> RandomRays(std::mt19937& random, glm::vec3 low, glm::vec3 high, int count) {
  std::uniform_real_distribution<float> unit(0, 1), signed_unit(-1, 1);
  glm::vec3 pad = (high - low) * 0.3f;
  std::vector<Ray> rays;
  for (int i = 0; i < count; ++i) {
    glm::vec3 origin;
    for (int k = 0; k < 3; ++k) origin[k] = low[k] - pad[k] + unit(random) * (high[k] - low[k] + 2 * pad[k]);
    glm::vec3 direction(signed_unit(random), signed_unit(random), signed_unit(random));
    switch (i % 8) {
      case 0: direction = {0, -1, 0}; break;
      case 1: direction.y = 0; break;
      case 2: direction.y = -std::abs(direction.y) - 0.5f; break;
      default: break;
    }
    if (glm::length(direction) < 1e-3f) direction = {0, -1, 0};
    float length = i % 5 == 0 ? 10000.0f : 1 + unit(random) * glm::length(high - low);
    rays.push_back({origin, glm::normalize(direction), length});
  }
  return rays;
}

// Rays aimed at the fixture's vertices, along its cell edges and diagonals, and level along its rows, in the
// grid's own space; `place` takes them into the world.
std::vector<Ray> TabledRays(const std::function<glm::vec3(glm::vec3)>& place,
                            const std::function<glm::vec3(glm::vec3)>& turn) {
  MeshGeometry mesh = Fixture();
  auto vertex = [&](int x, int z) { return mesh.vertices[static_cast<std::size_t>(z * 9 + x)]; };
  std::vector<Ray> local;
  for (int z = 0; z < 7; ++z)
    for (int x = 0; x < 9; ++x) {
      glm::vec3 v = vertex(x, z);
      local.push_back({v + glm::vec3(0, 5, 0), {0, -1, 0}, 20});                             // down onto a vertex
      local.push_back({v - glm::vec3(0, 5, 0), {0, 1, 0}, 20});                              // up from beneath
      local.push_back({v + glm::vec3(0.75f, 5, 0), {0, -1, 0}, 20});                         // down onto an edge
      local.push_back({v + glm::vec3(0, 5, 1), {0, -1, 0}, 20});                             // and the other edge
      local.push_back({v + glm::vec3(0.75f, 5, 1), {0, -1, 0}, 20});                         // onto a diagonal
      local.push_back({v + glm::vec3(-20, 0, 0), {1, 0, 0}, 40});                            // level along a row
      local.push_back({v + glm::vec3(0, 0, -20), {0, 0, 1}, 40});                            // along a column
      local.push_back({v + glm::vec3(0, 8, -8), glm::normalize(glm::vec3(0, -1, 1)), 30});   // down a column line
      local.push_back({v + glm::vec3(6, 8, -8), glm::normalize(glm::vec3(-0.75f, -1, 1)), 30});  // along diagonals
      local.push_back({v + glm::vec3(0, 0.001f, 0), {0, -1, 0}, 1});                         // from just above
    }
  std::vector<Ray> rays;
  for (const Ray& r : local) {
    glm::vec3 origin = place(r.origin), along = turn(r.direction * r.length);
    rays.push_back({origin, glm::normalize(along), glm::length(along)});
  }
  return rays;
}

TEST(HeightGrid, IsFoundOnlyInAMeshLaidOutAsATerrainsGrid) {
  struct Case {
    const char* name;
    std::function<void(MeshGeometry&)> change;
    bool grid;
  };
  const Case cases[] = {
      {"a terrain's grid", [](MeshGeometry&) {}, true},
      {"triangles in another order", [](MeshGeometry& m) { m = Reordered(m); }, false},
      {"a triangle turned round its corners",
       [](MeshGeometry& m) { std::rotate(m.indices.begin() + 6, m.indices.begin() + 7, m.indices.begin() + 9); },
       false},
      {"a triangle missing", [](MeshGeometry& m) { m.indices.resize(m.indices.size() - 3); }, false},
      {"a vertex moved along x", [](MeshGeometry& m) { m.vertices[10].x += 0.01f; }, false},
      {"a vertex moved along z", [](MeshGeometry& m) { m.vertices[10].z -= 0.01f; }, false},
      {"a column out of step",
       [](MeshGeometry& m) {
         for (std::size_t i = 3; i < m.vertices.size(); i += 9) m.vertices[i].x += 0.3f;
       },
       false},
      {"a vertex too many", [](MeshGeometry& m) { m.vertices.push_back({0, 0, 0}); }, false},
      {"a height not a number", [](MeshGeometry& m) { m.vertices[4].y = std::nanf(""); }, false},
      {"no triangles", [](MeshGeometry& m) { m.indices.clear(); }, false},
  };
  for (const Case& c : cases) {
    MeshGeometry mesh = Fixture();
    c.change(mesh);
    EXPECT_EQ(HeightGrid::Find(mesh.vertices, mesh.indices).has_value(), c.grid) << c.name;
  }
  PhysicsScene scene;
  EXPECT_NE(scene.CreateCollider(Fixture()).heightGrid(), nullptr);
  EXPECT_EQ(scene.CreateCollider(Reordered(Fixture())).heightGrid(), nullptr);
  EXPECT_EQ(scene.CreateCollider(BoxGeometry{}).heightGrid(), nullptr);
}

// Every ray meets the grid where the same triangles met by the mesh's triangle tree are met: the same collider,
// point, normal and distance, among other colliders, through faces from behind, for moved, turned, scaled and
// mirrored terrains.
TEST(HeightGrid, RaysMeetTheGridWhereTheyMeetTheSameTrianglesAsAMesh) {
  struct Placement {
    const char* name;
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
  };
  const Placement placements[] = {
      {"in place", glm::vec3(0), glm::quat(1, 0, 0, 0), glm::vec3(1)},
      {"moved", {-40, 3, 17}, glm::quat(1, 0, 0, 0), glm::vec3(1)},
      {"turned", {5, -2, 1}, glm::angleAxis(0.7f, glm::normalize(glm::vec3(0.2f, 1, -0.3f))), glm::vec3(1)},
      {"scaled", {1, 0, -3}, glm::quat(1, 0, 0, 0), {2, 0.5f, 1.5f}},
      {"mirrored", {2, 1, 0}, glm::quat(1, 0, 0, 0), {-1, 1, 1}},
      {"upside down", {0, 4, 0}, glm::quat(1, 0, 0, 0), {1, -1, 1}},
  };
  std::mt19937 random(11);
  int normalOnly = 0, hits = 0, rays = 0;
  for (const Placement& p : placements) {
    SCOPED_TRACE(p.name);
    auto place = [&](glm::vec3 local) { return p.position + p.rotation * (local * p.scale); };
    auto turn = [&](glm::vec3 local) { return p.rotation * (local * p.scale); };
    TwinScenes scenes(Fixture(), Pose{p.position, p.rotation}, p.scale, place({6, 1, 6}));
    ASSERT_NE(scenes.gridTerrain->heightGrid(), nullptr);
    ASSERT_EQ(scenes.plainTerrain->heightGrid(), nullptr);
    Bounds b = scenes.plainTerrain->bounds();
    std::vector<Ray> randomRays = RandomRays(random, b.min, b.max, 1000);
    Tally tally = ExpectSameAnswers(scenes, randomRays);
    normalOnly += tally.normalOnly;
    hits += tally.terrainHits;
    rays += static_cast<int>(randomRays.size());
    EXPECT_GT(tally.terrainHits, static_cast<int>(randomRays.size()) / 40);
    // Rays exactly along edges and through vertices may strike either triangle there.
    std::vector<Ray> tabled = TabledRays(place, turn);
    EXPECT_GT(ExpectSameAnswers(scenes, tabled).terrainHits, static_cast<int>(tabled.size()) / 4);
  }
  // Random rays all but never pass exactly along an edge.
  EXPECT_LT(normalOnly, hits / 50 + 1) << " of " << rays << " rays";
}

// The shipped hills, as bots, vehicles and players cast at them: level sight lines, rays down to the ground,
// long shots from afar.
TEST(HeightGrid, RaysMeetTheShippedHillsAsTheirMeshWouldBeMet) {
  TestWorld world;
  const TerrainCollider* hills = testing::PlaceShippedHills(world);
  ASSERT_TRUE(hills);
  const TerrainCollider& collider = *hills;
  MeshGeometry mesh{collider.vertices, collider.triangles};
  const Transform& t = collider.transform();
  TwinScenes scenes(mesh, Pose{t.position(), t.rotation()}, t.lossyScale(), t.position() + glm::vec3(120, 3, 120));
  ASSERT_NE(scenes.gridTerrain->heightGrid(), nullptr);

  std::mt19937 random(5);
  Bounds b = scenes.plainTerrain->bounds();
  std::vector<Ray> rays = RandomRays(random, b.min, b.max, 600);
  std::uniform_real_distribution<float> across(-110, 110), around(0, 6.2832f), rise(-0.3f, 0.1f), reach(5, 300);
  for (int i = 0; i < 600; ++i) {
    glm::vec3 foot(across(random), 50, across(random));
    auto ground = scenes.plain.Raycast(foot, {0, -1, 0}, 100);
    if (!ground) continue;
    float angle = around(random);
    glm::vec3 eye = ground->point + glm::vec3(0, 1.6f, 0);
    rays.push_back({eye, glm::normalize(glm::vec3(std::cos(angle), rise(random), std::sin(angle))), reach(random)});
    rays.push_back({eye, {0, -1, 0}, 2});
  }
  Tally tally = ExpectSameAnswers(scenes, rays);
  EXPECT_GT(tally.terrainHits, static_cast<int>(rays.size()) / 3);
  EXPECT_LT(tally.normalOnly, tally.terrainHits / 50 + 1);
}

}  // namespace
}  // namespace platform
