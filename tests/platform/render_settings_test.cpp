/*
 * Checks what loading a scene does to the render settings of its world. Three small scene files
 * are written to a temporary content directory and loaded through one world, while a single
 * settings object is watched for its sky and fog.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/render_settings.h"
#include "platform/test_world.h"

using namespace platform;

namespace {

namespace fs = std::filesystem;

TEST(SceneRenderSettings, AScenesSkyAndFogComeWithItAndTheNextSceneBringsItsOwnSky) {
  fs::path content = fs::temp_directory_path() / ("brackenfall-sky-" + std::to_string(::getpid()));
  fs::create_directories(content / "scenes");
  std::ofstream(content / "scenes/day.json")
      << R"({"renderSettings": {"skybox": {"color": [0.2, 0.4, 0.8, 1]}, "fogDensity": 0.03, "fogMode": "Exponential"}, "objects": []})";
  // Each stream is a temporary that closes at the end of its statement, so the files are complete
  // before the world reads them.
  std::ofstream(content / "scenes/plain.json") << R"({"objects": []})";
  // The misspelt key is intended: an unknown field has to fail the load and be named in the log.
  std::ofstream(content / "scenes/broken.json") << R"({"renderSettings": {"fogDensty": 1}, "objects": []})";
  WorldOptions o = TestWorld::Quiet();
  o.contentDir = content;
  TestWorld world(o);
  // Taken once, before the first load; every later check reads through it, so a load must change
  // this object and not replace it.
  RenderSettings& settings = RenderSettings::Of(world);

  ASSERT_TRUE(world.Load("scenes/day"));
  ASSERT_TRUE(settings.skybox);
  EXPECT_EQ(settings.skybox->color, Color(0.2f, 0.4f, 0.8f, 1));
  EXPECT_FLOAT_EQ(settings.fogDensity, 0.03f);
  EXPECT_EQ(settings.fogMode, FogMode::Exponential);

  ASSERT_TRUE(world.Load("scenes/plain"));
  EXPECT_FALSE(settings.skybox) << "a scene without a sky shows its camera's background";
  EXPECT_FLOAT_EQ(settings.fogDensity, 0.03f) << "what the scene does not name stays";

  // Brings back the sky that the plain scene cleared, so the failing load has something it could
  // lose.
  ASSERT_TRUE(world.Load("scenes/day"));
  EXPECT_FALSE(world.Load("scenes/broken"));
  EXPECT_TRUE(world.log().Contains("scenes/broken.json: renderSettings: unknown field \"fogDensty\""));
  EXPECT_TRUE(settings.skybox) << "a scene that fails to load changes nothing";
  fs::remove_all(content);
}

}  // namespace
