// Draws crafted worlds into a real window and reads the pixels back. Needs a
// display: ctest runs this suite under xvfb-run (Desktop.Drawing); elsewhere it skips.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

#include <stb_image_write.h>

#include "platform/animation.h"
#include "platform/camera.h"
#include "platform/desktop/game_view.h"
#include "platform/desktop/window.h"
#include "platform/presentation.h"
#include "platform/render_settings.h"
#include "platform/terrain.h"
#include "platform/resources.h"
#include "platform/test_world.h"
#include "platform/ui/gui.h"

using namespace platform;

namespace {

namespace fs = std::filesystem;

// Channels run from 0 to 255 and are held as int, so that failure messages print them as numbers
// instead of characters.
struct Rgb {
  int r, g, b;
};

// Draws whatever the test gives it in the GUI pass.
class GuiPainter : public Behaviour {
 public:
  // Empty until a test sets it, and then nothing is drawn. A lambda that captures the test's
  // locals by reference must not outlive them, so no frame may be drawn after they go.
  std::function<void()> draw;
  void OnGUI() override {
    if (draw) draw();
  }
};

class DesktopDrawing : public testing::Test {
 protected:
  static constexpr int kWidth = 640, kHeight = 360;

  void SetUp() override {
    // Skipping here also keeps the test body from running, so no test has to check for a window
    // itself.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (ctest runs it under xvfb-run)";
    // The process id keeps tests that run side by side in separate processes from sharing, and
    // deleting, each other's folder.
    content_ = fs::temp_directory_path() / ("brackenfall-draw-" + std::to_string(::getpid()));
    fs::create_directories(content_);
    std::string error;
    ASSERT_TRUE(window_.Open({"drawing test", kWidth, kHeight, false}, error)) << error;
  }
  void TearDown() override { fs::remove_all(content_); }

  // Builds the world on the temporary folder, so pictures and models must be written there before
  // they are loaded. The camera stays at the origin looking along +Z, and the tests place their
  // objects by that. Calling it again replaces the previous world and leaves references into it
  // dangling.
  TestWorld& MakeWorld() {
    WorldOptions o = TestWorld::Quiet();
    o.contentDir = content_;
    world_ = std::make_unique<TestWorld>(o);
    // The same size as the picture drawn, so that points projected by the camera can be looked up
    // as pixels.
    world_->screen() = {kWidth, kHeight};
    auto& camera = world_->CreateObject("camera");
    camera.SetTag("MainCamera");
    // Half blue comes out as 128 of 255; tests recognise untouched background by it.
    camera.AddComponent<Camera>().backgroundColor = {0, 0, 0.5f, 1};
    return *world_;
  }

  // A 16 x 16 picture in the content folder, red where `red(x, y)` holds and white elsewhere.
  void WriteRedAndWhite(const char* name, const std::function<bool(int, int)>& red) {
    std::vector<unsigned char> png(16 * 16 * 3);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        unsigned char* p = &png[static_cast<size_t>(y * 16 + x) * 3];
        // Red is full in both colours and only green and blue tell them apart, so tests separate
        // red from white by looking at green.
        p[0] = 255, p[1] = p[2] = red(x, y) ? 0 : 255;
      }
    // A failed assertion here leaves only this helper, not the test that called it; tests that
    // load the picture with an assertion of their own stop there.
    ASSERT_TRUE(stbi_write_png((content_ / (std::string(name) + ".png")).c_str(), 16, 16, 3, png.data(), 16 * 3));
  }

  // Steps a frame, draws it and reads it back.
  void Frame() {
    world_->StepFrames(1);
    std::string error;
    desktop::GameView view(*world_, error);
    ASSERT_TRUE(error.empty()) << error;
    view.Draw(*world_, kWidth, kHeight);
    pixels_.resize(static_cast<size_t>(kWidth) * kHeight * 3);
    // Rows are read without padding, as the offsets in At assume. At 640 pixels a row is 1920
    // bytes and would fit the default alignment of 4 anyway, but another width might not.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The frame is read from the back buffer before any swap, since a swap would leave its content
    // undefined.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels_.data());
  }
  // From the top left, as on screen.
  Rgb At(int x, int y) const {
    // OpenGL hands over the bottom row first, so y = 0 is found in row 359. Nothing checks the
    // range: x and y must lie inside the picture.
    const unsigned char* p = pixels_.data() + (static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 3;
    return {p[0], p[1], p[2]};
  }
  // The right and bottom edges are left out, so kWidth and kHeight can be passed as they are.
  int Count(int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& test) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += test(At(x, y)) ? 1 : 0;
    return n;
  }

  fs::path content_;
  desktop::Window window_;
  // Declared after the window and therefore destroyed before it, so the world never outlives the
  // window it was drawn in.
  std::unique_ptr<TestWorld> world_;
  std::vector<unsigned char> pixels_;
};

TEST_F(DesktopDrawing, ImmediateGuiLabelsAndBoxesShowWhereTheyWereDrawnInTheirColours) {
  TestWorld& world = MakeWorld();
  gui::GUIStyle big;
  big.fontSize = 40;
  big.alignment = ui::TextAnchor::MiddleCenter;
  auto& painter = world.CreateObject("hud").AddComponent<GuiPainter>();
  painter.draw = [&] {
    gui::Box({20, 20, 240, 80}, "");
    gui::Label({20, 20, 240, 80}, "30 / 90", big);
    // Set after the first label, so it tints only the second one; the check for no green around
    // the first text relies on this order.
    gui::SetColor(Color::Green());
    gui::Label({340, 20, 280, 80}, "RELOAD", big);
  };
  Frame();

  auto white = [](Rgb c) { return c.r > 230 && c.g > 230 && c.b > 230; };
  auto green = [](Rgb c) { return c.g > 200 && c.r < 60 && c.b < 60; };
  EXPECT_GT(Count(20, 20, 260, 100, white), 200) << "the ammunition text";
  EXPECT_EQ(Count(20, 20, 260, 100, green), 0);
  EXPECT_GT(Count(340, 20, 620, 100, green), 200) << "the GUI colour tints the text";
  // The first point is 4 pixels inside the box's corner, away from the centred text; the second
  // lies clear of the box and both labels, on plain background.
  Rgb box = At(24, 24), sky = At(300, 200);
  EXPECT_LT(box.b, sky.b) << "the box darkens what is behind it";
  EXPECT_EQ(sky.r, 0);
  EXPECT_EQ(sky.b, 128);
  EXPECT_EQ(Count(0, 110, kWidth, kHeight, white), 0) << "nothing drawn below the texts";
}

TEST_F(DesktopDrawing, TexturedMeshesShowTheirPictureTheRightWayUpAndColourTintsIt) {
  // A picture red in its top half and white in its bottom half.
  WriteRedAndWhite("pattern", [](int, int y) { return y < 8; });
  TestWorld& world = MakeWorld();
  auto texture = world.resources().LoadContent<Texture>("pattern");
  ASSERT_TRUE(texture);

  // A quad filling the view, facing the camera.
  auto& quad = world.CreateObject("quad");
  quad.transform().SetPosition({0, 0, 2});
  quad.transform().SetLocalScale({4, 4, 1});
  auto& r = quad.AddComponent<MeshRenderer>();
  r.mesh = MeshShape::Quad;
  r.material.mainTexture = texture;
  // The tint multiplies the picture: red (1, 0, 0) stays red, while white becomes yellow (1, 1,
  // 0). Blue must vanish from both halves.
  r.material.color = {1, 1, 0, 1};
  Frame();

  Rgb top = At(kWidth / 2, 60), bottom = At(kWidth / 2, kHeight - 60);
  EXPECT_GT(top.r, 150);
  EXPECT_LT(top.g, 10) << "red at the top";
  EXPECT_GT(bottom.r, 150);
  EXPECT_GT(bottom.g, 150) << "white tinted yellow at the bottom";
  EXPECT_LT(bottom.b, 10);
}

TEST_F(DesktopDrawing, ATiledTextureRepeatsOverAShapeByItsSizeInsteadOfStretching) {
  // A picture red in its left half and white in its right half.
  WriteRedAndWhite("stripes", [](int x, int) { return x < 8; });
  TestWorld& world = MakeWorld();
  auto texture = world.resources().LoadContent<Texture>("stripes");
  ASSERT_TRUE(texture);

  // A wall 4 m wide in front of the camera; its face shows a picture a metre wide four times.
  auto& wall = world.CreateObject("wall");
  wall.transform().SetPosition({0, 0, 3});
  wall.transform().SetLocalScale({4, 1, 0.1f});
  auto& r = wall.AddComponent<MeshRenderer>();
  r.mesh = MeshShape::Box;
  r.material.mainTexture = texture;
  // Draws a fresh frame, so a changed tile size takes effect, then counts the colour changes along
  // the middle row.
  auto redWhiteChanges = [&] {
    Frame();
    int changes = 0, last = -1;
    for (int x = 0; x < kWidth; ++x) {
      Rgb c = At(x, kHeight / 2);
      // 0 is red and 1 is white. Background and blurred edges between stripes, with green from 40
      // to 100, match neither and are skipped, so a soft edge counts as one change and not
      // several.
      int kind = c.r > 100 && c.g < 40 ? 0 : c.r > 100 && c.g > 100 ? 1 : -1;
      if (kind < 0) continue;
      if (last >= 0 && kind != last) ++changes;
      last = kind;
    }
    return changes;
  };
  r.material.tileSize = 1;
  // Four pictures of two stripes each give 8 stripes, with 7 borders between them.
  EXPECT_EQ(redWhiteChanges(), 7) << "four repeats across the face";
  r.material.tileSize = 0;
  // One picture over the whole face has a single border, red to white.
  EXPECT_LE(redWhiteChanges(), 1) << "stretched once over the face";
}

TEST_F(DesktopDrawing, ATexturedSkinnedModelIsDrawnInItsPoseAtTheClipTime) {
  fs::create_directories(content_ / "models");
  // This fixture's world reads only the temporary folder, so the model is copied in from the
  // content folder of a short-lived default world.
  fs::copy_file(TestWorld().resources().contentDir() / "resources/Models/Humanoid.glb", content_ / "models/Humanoid.glb");
  TestWorld& world = MakeWorld();
  auto& soldier = world.CreateObject("soldier");
  soldier.transform().SetPositionAndRotation({0, -1.3f, 2.5f}, math::Euler(0, 180, 0));  // facing the camera
  auto& body = soldier.AddComponent<MeshRenderer>();
  body.model = world.resources().LoadContent<Model>("models/Humanoid");
  ASSERT_TRUE(body.model);
  auto& clips = soldier.AddComponent<Animation>();
  clips.Play("wave");
  AnimationState& wave = *clips.State("wave");
  // With the speed at zero, stepping a frame poses the model without moving the clock, so the test
  // decides the time alone. ClampForever holds the last pose if the time set reaches the end of
  // the clip.
  wave.speed = 0;
  wave.wrapMode = WrapMode::ClampForever;
  Transform& forearm = *body.FindBone("Forearm.R");

  // Where the right forearm's middle shows at the start of the wave (arm out) and at its end (arm up).
  Camera& camera = *Camera::main(world);
  auto screenAt = [&](float time) {
    wave.time = time;
    world.StepFrames(1);
    vec3 p = camera.WorldToScreenPoint(forearm.TransformPoint({0.13f, 0, 0}));
    // Screen points count from the bottom and At counts from the top, so y is turned over.
    return vec2(p.x, kHeight - p.y);
  };
  vec2 out = screenAt(0), up = screenAt(1);
  ASSERT_GT(glm::distance(out, up), 40) << "the poses differ on screen";
  auto skin = [](Rgb c) { return c.r > 80 && c.r > c.g && c.g > c.b && c.b < c.r - 30; };
  auto sky = [](Rgb c) { return c.r < 10 && c.g < 10 && c.b > 100; };
  for (float time : {0.0f, 1.0f}) {
    wave.time = time;
    Frame();
    vec2 shown = time == 0 ? out : up, left = time == 0 ? up : out;
    // Each time looks at two places: where the arm should be now, and where the other pose would
    // have it. A model drawn without its pose, or stuck in one, fails at one of the two times.
    Rgb there = At(int(shown.x), int(shown.y)), gone = At(int(left.x), int(left.y));
    EXPECT_TRUE(skin(there)) << "forearm at " << time << ": " << there.r << " " << there.g << " " << there.b;
    EXPECT_TRUE(sky(gone)) << "no forearm where the other pose has it, at " << time << ": " << gone.r << " " << gone.g
                           << " " << gone.b;
  }
  // The right arm is on the model's right: seen from the front, on the left of the picture.
  EXPECT_LT(out.x, kWidth / 2);
}

TEST_F(DesktopDrawing, AParticleBurstShowsItsColourWhereItWasEmittedAndFadesWithItsParticles) {
  TestWorld& world = MakeWorld();
  auto& o = world.CreateObject("burst");
  // Inactive until every setting is made, so the burst at time 0 goes out with these values and
  // not with the defaults.
  o.SetActive(false);
  o.transform().SetPosition({-1, 0, 5});
  auto& ps = o.AddComponent<ParticleSystem>();
  ps.loop = false;
  ps.rateOverTime = 0;
  // Forty particles at once and none afterwards, as the rate is zero and the system does not loop.
  // All live exactly 0.5 s, so the 0.6 s stepped later outlasts every one of them.
  ps.bursts = {{0, 40}};
  ps.startLifetime = {0.5f, 0.5f};
  ps.startSpeed = {0, 0.5f};
  ps.startSize = {1, 1};
  ps.color = {1, 0.6f, 0.1f, 0.3f};
  ps.blend = ParticleBlend::Additive;
  o.SetActive(true);
  Frame();

  auto orange = [](Rgb c) { return c.r > 150 && c.r > c.g && c.g > c.b - 40; };
  EXPECT_GT(Count(0, 0, kWidth / 2, kHeight, orange), 300) << "the burst, left of centre";
  // The 40 pixels right of centre are left out to allow for the burst's spread.
  EXPECT_EQ(Count(kWidth / 2 + 40, 0, kWidth, kHeight, orange), 0);
  world.StepSeconds(0.6f);
  Frame();
  EXPECT_EQ(Count(0, 0, kWidth, kHeight, orange), 0) << "gone with its particles";
}

TEST_F(DesktopDrawing, TheScenesSkyShadesFromTheHorizonUpAndShowsTheSunWhereItsLightComesFrom) {
  TestWorld& world = MakeWorld();
  Material sky;
  sky.color = {0.1f, 0.3f, 0.9f, 1};
  RenderSettings::Of(world).skybox = sky;
  auto& sun = world.CreateObject("sun");
  // The light travels towards -Z and downwards, so the sun stands the opposite way: ahead of the
  // camera, above the horizon and a little to the left.
  sun.transform().SetRotation(math::LookRotation(glm::normalize(vec3(0.3f, -0.25f, -1))));
  sun.AddComponent<Light>().type = LightType::Directional;
  Frame();

  // The camera looks straight ahead, which puts the horizon at half height. It is read a quarter
  // of the way across.
  Rgb top = At(kWidth / 2, 2), horizon = At(kWidth / 4, kHeight / 2);
  EXPECT_FALSE(top.r == 0 && top.g == 0 && top.b == 128) << "the sky, not the camera's background";
  EXPECT_GT(top.b, top.r + 60) << "blue overhead";
  EXPECT_GT(horizon.r + horizon.g, top.r + top.g + 60) << "paler towards the horizon";
  vec3 towardsSun = -glm::normalize(vec3(0.3f, -0.25f, -1));
  // The camera is at the origin, so any point along the direction to the sun projects onto the
  // disc; 100 m is just a convenient distance.
  vec3 s = Camera::main(world)->WorldToScreenPoint(towardsSun * 100.0f);
  Rgb disc = At(static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y));
  // Pure white adds up to 765, so more than 700 means an almost white pixel.
  EXPECT_GT(disc.r + disc.g + disc.b, 700) << "the sun's disc at " << s.x << ", " << s.y;
}

TEST_F(DesktopDrawing, TerrainIsDrawnWithItsLayerTextureTiledOverTheGround) {
  // Red and white halves: one metre of ground shows both.
  std::vector<unsigned char> png(16 * 16 * 3);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      unsigned char* p = &png[static_cast<size_t>(y * 16 + x) * 3];
      p[0] = 255, p[1] = p[2] = x < 8 ? 0 : 255;
    }
  ASSERT_TRUE(stbi_write_png((content_ / "stripes.png").c_str(), 16, 16, 3, png.data(), 16 * 3));
  TestWorld& world = MakeWorld();
  auto& ground = world.CreateObject("ground");
  ground.SetActive(false);
  // The ground is 20 m wide and deep, so this placing centres it left to right, starts it at the
  // camera and runs it 20 m ahead, with its base 1.5 m below the eye.
  ground.transform().SetPosition({-10, -1.5f, 0});
  auto& terrain = ground.AddComponent<Terrain>();
  terrain.size = {20, 1, 20};
  terrain.layers = {{world.resources().LoadContent<Texture>("stripes"), 1}};
  ground.SetActive(true);
  Frame();

  auto red = [](Rgb c) { return c.r > 150 && c.g < 60 && c.b < 60; };
  auto white = [](Rgb c) { return c.r > 150 && c.g > 150 && c.b > 150; };
  EXPECT_GT(Count(0, kHeight * 3 / 4, kWidth, kHeight, red), 2000) << "the ground below the horizon";
  EXPECT_GT(Count(0, kHeight * 3 / 4, kWidth, kHeight, white), 2000);
  // Stops 4 pixels short of half height, so that the far edge of the ground, which meets the
  // horizon there, is not counted.
  EXPECT_EQ(Count(0, 0, kWidth, kHeight / 2 - 4, red), 0) << "nothing above the horizon";
}

}  // namespace
