// The shipped art drawn in a real window: the characters wear their models, the first-person gun is
// a model in the view and flashes the frame after a shot, and an explosion is drawn. Needs a display:
// ctest runs this suite under xvfb-run (Desktop.Art); elsewhere it skips.

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "ai/AI.h"
#include "net/MultiplayerAi.h"
#include "platform/animation.h"
#include "platform/desktop/game_view.h"
#include "platform/desktop/gl.h"
#include "platform/desktop/window.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/presentation.h"
#include "singleplayer/offline_map.h"
#include "weapons/WeaponScript.h"

namespace game::testing {
namespace {

using platform::vec3;

struct Rgb {
  int r, g, b;
};

// Adds a window and a read-back picture to the offline map. Frame() fills pixels_, and At() and
// Count() sample that picture until the next Frame(), so a test must call it before sampling.
// Pixel coordinates count from the top left.
class DesktopArt : public OfflineMap {
 protected:
  // The window, the world's screen, the drawing and the buffer all share this size, so a point
  // from OnScreen() can be looked up in the picture directly.
  static constexpr int kWidth = 640, kHeight = 360;

  void SetUp() override {
    // The skip returns from SetUp before a window is tried, and the test body then does not run.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (ctest runs it under xvfb-run)";
    std::string error;
    ASSERT_TRUE(window_.Open({"art test", kWidth, kHeight, false}, error)) << error;
    OfflineMap::SetUp();
    world.screen() = {kWidth, kHeight};
  }

  // Steps a frame, draws it and reads it back.
  void Frame() {
    world.StepFrames(1);
    std::string error;
    platform::desktop::GameView view(world, error);
    ASSERT_TRUE(error.empty()) << error;
    view.Draw(world, kWidth, kHeight);
    pixels_.resize(static_cast<size_t>(kWidth) * kHeight * 3);
    // Rows are read without padding, to match the buffer's size. The default alignment of 4
    // happens to suit 640 pixels (1920 bytes), but a width of 642 would pad each row from 1926 to
    // 1928 bytes and write past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels_.data());
  }
  Rgb At(int x, int y) const {
    // A point off the picture reads the nearest edge pixel instead of memory outside the buffer.
    x = std::clamp(x, 0, kWidth - 1);
    y = std::clamp(y, 0, kHeight - 1);
    // OpenGL hands back the bottom row first, so the row is flipped: the top left pixel, (0, 0),
    // is in row 359, at byte 359 * 640 * 3 = 689280.
    const unsigned char* p = pixels_.data() + (static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 3;
    return {p[0], p[1], p[2]};
  }
  // Where a point of the world shows, from the top left.
  std::pair<int, int> OnScreen(vec3 p) {
    vec3 s = platform::Camera::main(world)->WorldToScreenPoint(p);
    // The camera's y counts up from the bottom, the picture's down from the top: 300 becomes 60.
    return {static_cast<int>(s.x), kHeight - static_cast<int>(s.y)};
  }
  // The right and bottom edges are exclusive. The rectangle is cut to the picture first, so parts
  // outside count nothing rather than repeating the edge pixels At() would give.
  int Count(int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& test) const {
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, kHeight); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, kWidth); ++x) n += test(At(x, y)) ? 1 : 0;
    return n;
  }
  // An enemy standing still in front of the player's view, facing it, playing `clip`.
  platform::MeshRenderer& StandInView(const std::string& path, float across, const char* clip) {
    platform::Transform& eye = platform::Camera::main(world)->transform();
    vec3 ahead = eye.forward();
    // Flattened so that looking up or down changes neither the distance along the ground nor the
    // way the enemy faces.
    ahead.y = 0;
    ahead = glm::normalize(ahead);
    // With ahead along +z this is +x. Opposite signs of `across` put two enemies on either side of
    // the view: -0.8 and 0.8 stand 1.6 apart.
    vec3 side = glm::cross(vec3(0, 1, 0), ahead);
    vec3 feet = eye.position() + ahead * 3.2f + side * across;
    feet.y = Player().transform().position().y;
    AI& enemy = Enemy(path, feet);
    // Whatever could move the enemy or change its clip is switched off before the next frame is
    // stepped, as the tests step several before they look.
    enemy.SetEnabled(false);
    if (auto agent = enemy.GetComponent<platform::NavMeshAgent>()) agent->SetEnabled(false);
    if (auto online = enemy.GetComponent<MultiplayerAi>()) online->SetEnabled(false);
    enemy.transform().SetRotation(platform::math::LookRotation(-ahead, vec3(0, 1, 0)));
    enemy.GetComponent<platform::Animation>()->Play(clip);
    for (const auto& r : enemy.gameObject().GetComponentsInChildren<platform::MeshRenderer>(true))
      if (r->model) return *r;
    // A fatal assertion cannot be used in a function that returns a value, so the failure is
    // recorded and a renderer without a model is returned.
    ADD_FAILURE() << path << " has no model";
    return *enemy.gameObject().GetComponentInChildren<platform::MeshRenderer>(true);
  }

  platform::desktop::Window window_;
  std::vector<unsigned char> pixels_;
};

TEST_F(DesktopArt, ASoldierAndAZombieSeenFromTheFrontShowTheirModels) {
  WithoutEnemies();
  LoadMap();
  world.StepFrames(2);
  platform::MeshRenderer& soldier = StandInView("Humans/Rifleman", -0.8f, "aim");
  platform::MeshRenderer& zombie = StandInView("Zombies/Walker", 0.8f, "shamble");
  world.StepFrames(2);
  Frame();
  // Reddish and clearly less blue: (150, 110, 90) passes, (150, 110, 130) does not.
  auto face = [](Rgb c) { return c.r > 90 && c.r > c.b + 25 && c.g > c.b; };  // lit skin
  auto zombieSkin = [](Rgb c) { return (c.g > c.r && c.g > c.b) || (std::abs(c.r - c.g) < 20 && c.r > 60); };
  // Strong red or yellow, such as (200, 40, 40) or (200, 200, 40), which the torso must not show.
  auto capsule = [](Rgb c) { return (c.r > 150 && c.g < 60) || (c.r > 150 && c.g > 150 && c.b < 60); };
  for (auto [renderer, skin] : {std::pair{&soldier, std::function<bool(Rgb)>(face)},
                                std::pair{&zombie, std::function<bool(Rgb)>(zombieSkin)}}) {
    SCOPED_TRACE(renderer->transform().root().gameObject().name());
    auto [hx, hy] = OnScreen(renderer->FindBone("Head")->TransformPoint({0, 0.13f, 0}));
    auto [tx, ty] = OnScreen(renderer->FindBone("Chest")->TransformPoint({0, 0.08f, 0}));
    ASSERT_LT(hy, ty) << "the head above the torso";
    // The square is 7 by 7, so more than 20 of its 49 pixels must look like skin.
    EXPECT_GT(Count(hx - 3, hy - 3, hx + 4, hy + 4, skin), 20) << "the face at " << hx << ", " << hy;
    Rgb torso = At(tx, ty);
    EXPECT_FALSE(capsule(torso)) << torso.r << " " << torso.g << " " << torso.b;
    EXPECT_LT(torso.b, 160) << "clothes, not the sky";
    // A point past the torso, on the side away from the head's lean: with the head at x 300 and
    // the torso at 304 it is 368. Only red and green are compared, packed into one number.
    Rgb beside = At(tx + (tx - hx) + 60, ty);
    EXPECT_NE(torso.r + torso.g * 256, beside.r + beside.g * 256);
  }
}

TEST_F(DesktopArt, TheFirstPersonGunIsAModelThatFlashesTheFrameAfterAShot) {
  WithoutEnemies();
  LoadMap();
  Arm();
  world.StepSeconds(1.5f);
  Frame();
  // The sleeve's camouflage and the glove at the lower right, where the box gun was a grey block.
  auto sleeve = [](Rgb c) { return c.g > c.b + 8 && c.g >= c.r - 10 && c.g < 150; };
  auto dark = [](Rgb c) { return c.r < 70 && c.g < 70 && c.b < 70; };
  EXPECT_GT(Count(kWidth / 2, kHeight / 2, kWidth, kHeight, sleeve), 300) << "the sleeve";
  EXPECT_GT(Count(kWidth / 2, kHeight / 2, kWidth, kHeight, dark), 300) << "the gun and the glove";
  auto& gun = world.Find<WeaponManager>().SelectedWeapon;
  ASSERT_TRUE(gun);
  ASSERT_TRUE(gun->firePoint);
  auto [mx, my] = OnScreen(gun->firePoint->transform().position());
  auto flash = [](Rgb c) { return c.r > 230 && c.g > 160; };
  // Bright pixels already near the muzzle are counted before the shot and allowed for afterwards:
  // with 5 here, at least 26 are needed.
  int before = Count(mx - 30, my - 30, mx + 30, my + 30, flash);
  world.input().SetMouseButton(0, true);
  // Waits for the shot to be recorded; Frame() then steps once more and so draws the frame after
  // it.
  ASSERT_TRUE(StepUntil([&] { return gun->lastShot > 0; }, 1)) << "it fired";
  Frame();
  world.input().SetMouseButton(0, false);
  EXPECT_GT(Count(mx - 30, my - 30, mx + 30, my + 30, flash), before + 20) << "the muzzle flash at " << mx << ", " << my;
}

TEST_F(DesktopArt, AGrenadesExplosionIsDrawn) {
  WithoutEnemies();
  LoadMap();
  world.StepFrames(2);
  platform::Transform& eye = platform::Camera::main(world)->transform();
  vec3 at = eye.position() + eye.forward() * 8.0f;
  auto [ex, ey] = OnScreen(at);
  auto fire = [](Rgb c) { return c.r > 120 && c.r > c.b + 50 && c.g > c.b; };
  auto around = [&] { return Count(ex - 60, ey - 60, ex + 60, ey + 60, fire); };
  Frame();
  // The same 120 by 120 square is counted without the explosion, so fire-coloured scenery cannot
  // pass for the fireball.
  int before = around();
  auto tpl = world.resources().LoadContent<platform::Template>("templates/weapons/Explosion");
  ASSERT_TRUE(tpl);
  world.Instantiate(*tpl, at, platform::kIdentity);
  // With the step inside Frame(), the picture shows the fourth frame after the explosion was
  // created.
  world.StepFrames(3);
  Frame();
  EXPECT_GT(around(), before + 400) << "the fireball at " << ex << ", " << ey;
}

}  // namespace
}  // namespace game::testing
