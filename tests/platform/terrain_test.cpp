// Terrain heights, the collider bodies stand on and rays hit, and navigation across it, on heightmaps
// the tests write: a ramp rising to the far edge and a ridge across the middle.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include <stb_image_write.h>

#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/terrain.h"
#include "platform/test_world.h"

using namespace platform;

namespace {

namespace fs = std::filesystem;

// 17 points leave 16 gaps, so on the 16 m terrain neighbouring points are exactly 1 m apart.
constexpr int kPixels = 17;

// Gives each test a content folder of its own to fill. A test first writes a picture with
// Heightmap, then calls Scene, which writes the scene file that names it and loads it in a new
// world.
class TerrainTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folder.
    content_ = fs::temp_directory_path() / ("brackenfall-terrain-" + std::to_string(::getpid()));
    fs::create_directories(content_ / "scenes");
  }
  void TearDown() override { fs::remove_all(content_); }

  // A grey picture whose row 0 is the top; `height` gives 0..1 at the grid point (x, z) counted from the near edge.
  void Heightmap(const std::string& name, const std::function<float(int, int)>& height) {
    std::vector<unsigned char> grey(kPixels * kPixels);
    // Rows run from the top, z from the near edge, so row 0 takes z 16 and row 16 takes z 0.
    // Heights must stay within 0..1 to fit a byte: 0.5 gives 127.5, rounded to 128, which on a 4 m
    // terrain reads back as about 2.008 m.
    for (int row = 0; row < kPixels; ++row)
      for (int x = 0; x < kPixels; ++x)
        grey[static_cast<size_t>(row) * kPixels + x] =
            static_cast<unsigned char>(std::lround(height(x, kPixels - 1 - row) * 255));
    ASSERT_TRUE(stbi_write_png((content_ / (name + ".png")).c_str(), kPixels, kPixels, 1, grey.data(), kPixels));
  }
  // A scene of one 16 by 16 m terrain 4 m high from (-8, 0, -8), with `extra` JSON for its object and more objects.
  TestWorld& Scene(const std::string& heightmap, const std::string& extra = "", const std::string& more = "") {
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the world reads it. Both extra and more are put in after an existing list item and
    // must begin with a comma.
    std::ofstream(content_ / "scenes/land.json")
        << R"({"objects": [{"name": "Land", "position": [-8, 0, -8], "components": [{"type": "Terrain", "heightmap": ")"
        << heightmap << R"(", "size": [16, 4, 16]}, {"type": "TerrainCollider"})" << extra << "]}" << more << "]}";
    WorldOptions o = TestWorld::Quiet();
    o.contentDir = content_;
    world_ = std::make_unique<TestWorld>(o);
    EXPECT_TRUE(world_->Load("scenes/land"));
    return *world_;
  }

  fs::path content_;
  // Owns the world that Scene returns by reference; another call to Scene replaces it and ends
  // references into the old one.
  std::unique_ptr<TestWorld> world_;
};

TEST_F(TerrainTest, HeightsComeFromTheGreyLevelsWithTheTopRowAtTheFarEdgeAndHoldBeyondTheEdges) {
  Heightmap("ramp", [](int, int z) { return static_cast<float>(z) / (kPixels - 1); });
  TestWorld& world = Scene("ramp");
  Terrain& terrain = world.Find<Terrain>();
  struct Case {
    vec3 at;
    float height;
  };
  // The ramp climbs 4 m over z -8 to 8, so z 1.25 gives 9.25 / 16 * 4 = 2.3125. The y of the point
  // does not matter, and points outside take the height of the nearest edge. One grey level is 4 /
  // 255, about 0.016 m, which the tolerance covers.
  for (const Case& c : std::vector<Case>{{{0, 50, -8}, 0}, {{3, -5, 8}, 4}, {{-2, 0, 0}, 2}, {{5, 0, 1.25f}, 2.3125f},
                                         {{0, 0, -30}, 0}, {{30, 0, 30}, 4}})
    EXPECT_NEAR(terrain.SampleHeight(c.at), c.height, 0.02f) << c.at.x << " " << c.at.z;
  // The near edge is now at z 0, so z 8 is halfway up: 2 m, plus the 10 m the object was raised.
  terrain.transform().SetPosition({0, 10, 0});
  EXPECT_NEAR(terrain.SampleHeight({8, 0, 8}), 12, 0.02f) << "it moves with its object";
}

TEST_F(TerrainTest, RaysHitTheSurfaceWhereItsHeightsSayFacingUpTheSlope) {
  Heightmap("ramp", [](int, int z) { return static_cast<float>(z) / (kPixels - 1); });
  TestWorld& world = Scene("ramp");
  Terrain& terrain = world.Find<Terrain>();
  auto& physics = world.system<PhysicsWorld>();
  auto down = physics.Raycast({3, 20, 2}, {0, -1, 0});
  ASSERT_TRUE(down);
  EXPECT_NEAR(down->point.y, terrain.SampleHeight({3, 0, 2}), 0.01f);
  EXPECT_EQ(&down->collider->gameObject(), &terrain.gameObject());
  // A rise of 1 in 4 gives a normal of about (0, 0.97, -0.24), just inside both bounds.
  EXPECT_GT(down->normal.y, 0.9f);
  EXPECT_LT(down->normal.z, -0.2f) << "the ramp rises towards +z, so it faces back along -z";

  // The ray starts outside the terrain and drops 0.1 m for each metre of z, meeting the ramp near
  // z -0.57 at a height of about 1.86.
  vec3 from{0, 3, -12};
  auto slanting = physics.Raycast(from, glm::normalize(vec3(0, -0.1f, 1)));
  ASSERT_TRUE(slanting) << "a low ray along the ramp runs into it";
  EXPECT_NEAR(slanting->point.y, terrain.SampleHeight(slanting->point), 0.02f);
  EXPECT_FALSE(physics.Raycast({20, 20, 0}, {0, -1, 0})) << "nothing beyond its edges";
}

TEST_F(TerrainTest, AnAgentFindsAndWalksAPathOverARidgeOnTheSurface) {
  // A ridge 2 m high across the middle, slopes of about 27 degrees.
  Heightmap("ridge", [](int, int z) { return std::max(0.0f, 1 - std::abs(z - 8) / 4.0f) * 0.5f; });
  TestWorld& world = Scene("ridge", R"(, {"type": "NavMeshSurface"})",
                           R"(, {"name": "Walker", "position": [0, 0, -6], "components": [{"type": "NavMeshAgent", "speed": 3, "stoppingDistance": 0.2}]})");
  Terrain& terrain = world.Find<Terrain>();
  auto& agent = world.Find<NavMeshAgent>();
  ASSERT_TRUE(agent.isOnNavMesh());
  ASSERT_TRUE(agent.SetDestination({0, 0, 6}));
  EXPECT_GT(agent.remainingDistance(), 11.5f);
  float highest = 0;
  // The limit of 360 frames ends the loop for an agent that never arrives, and the check on z then
  // fails.
  for (int frame = 0; frame < 6 * 60 && agent.remainingDistance() > agent.stoppingDistance; ++frame) {
    world.StepFrames(1);
    vec3 p = agent.transform().position();
    EXPECT_NEAR(p.y, terrain.SampleHeight(p), 0.35f) << "on the surface at z " << p.z;
    highest = std::max(highest, p.y);
  }
  // The tolerance is wider than the stopping distance of 0.2, since the agent halts short of its
  // goal.
  EXPECT_NEAR(agent.transform().position().z, 6, 0.3f) << "it arrived";
  // The ridge spans the whole width, as its height ignores x, and peaks at 2 m at z 0.
  EXPECT_GT(highest, 1.6f) << "over the ridge, not round it";
}

TEST_F(TerrainTest, AHeightmapTooSmallForAGridIsAnErrorLineAndTheTerrainStaysFlatAndSolid) {
  // A white pixel would mean the full 4 m if it were used, so a height of 0 shows that the picture
  // was rejected.
  unsigned char white = 255;
  ASSERT_TRUE(stbi_write_png((content_ / "dot.png").c_str(), 1, 1, 1, &white, 1));
  TestWorld& world = Scene("dot");
  Terrain& terrain = world.Find<Terrain>();
  EXPECT_EQ(terrain.SampleHeight({1, 5, 1}), 0);
  EXPECT_EQ(world.log().Count("terrain 'Land': cannot read heightmap"), 1) << "said once";
  EXPECT_TRUE(world.log().Contains("it needs at least 2 x 2 pixels"));
  auto hit = world.system<PhysicsWorld>().Raycast({1, 5, 1}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 0, 1e-3f);
}

}  // namespace
