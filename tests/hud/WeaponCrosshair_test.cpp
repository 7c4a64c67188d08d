// The four-bar crosshair on the test map: how far it opens as the player walks and fires, where its bars
// are drawn, when it hides, and its red over a shootable target.

#include <vector>

#include "../weapons/weapons_on_test_map.h"
#include "hud/WeaponCrosshair.h"
#include "match/online_match.h"
#include "platform/physics/shape_colliders.h"
#include "platform/ui/gui.h"
#include "vehicles/VehicleDetector.h"

namespace game::testing {
namespace {

// Works on the one crosshair in the map's world, looked up in SetUp after the base class has run
// its own. Tests read its fields for the gap and the GUI draw list for what reached the screen.
class WeaponCrosshairTest : public WeaponsOnTestMap {
 protected:
  void SetUp() override {
    WeaponsOnTestMap::SetUp();
    crosshair = &world.Find<WeaponCrosshair>();
  }
  // The bars drawn in the last frame: left, right, top, bottom.
  std::vector<platform::gui::GuiItem> Bars() {
    // Matching the crosshair's own texture keeps out other boxes of the HUD. The items are copied,
    // so a test can hold them while it steps on, and they keep draw order, which the index checks
    // rely on.
    std::vector<platform::gui::GuiItem> bars;
    for (const auto& item : world.system<platform::gui::GuiSystem>().drawn())
      if (item.kind == platform::gui::GuiItem::Kind::Box && item.texture == crosshair->crosshairTexture)
        bars.push_back(item);
    return bars;
  }
  // Two seconds let earlier movement and weapon changes die down; setting the distance then
  // removes any remainder, so the expected numbers start from exactly the default.
  void Rest() {
    world.StepSeconds(2);
    crosshair->distance = crosshair->defaultDistance;
  }
  WeaponCrosshair* crosshair = nullptr;
};

TEST_F(WeaponCrosshairTest, EachSemiAutomaticShotWidensTheGapUntilItPassesFourStepsThenItCloses) {
  Arm({"SMG", "Pistol"});
  Rest();
  // Each shot adds 60 to the resting 40, giving 100, 160, 220 and 280. The fifth finds the gap
  // already at 280 and adds nothing.
  for (float expected : {100.0f, 160.0f, 220.0f, 280.0f, 280.0f}) {
    Click(0);
    EXPECT_NEAR(crosshair->distance, expected, 0.3f);
    world.Step(1e-4f);  // the button comes up in a frame too short to close the gap
  }
  world.StepSeconds(2);
  EXPECT_NEAR(crosshair->distance, 40, 0.5f);
}

TEST_F(WeaponCrosshairTest, WalkingAndAutomaticFireOpenTheGapTowardTheirTargets) {
  Arm({"Pistol", "SMG"});
  Rest();
  world.input().Hold("D");
  world.StepSeconds(2);
  float speed = platform::math::Magnitude(motor->movement.velocity);
  // The 72 below holds only at full walking speed, so the test stops here if the player has not
  // reached it.
  ASSERT_NEAR(speed, 6, 0.05f);
  EXPECT_NEAR(crosshair->currentDistance, 72, 0.1f) << "60 + 2 x 6 units per second";
  // currentDistance is the target and distance follows it over time, hence the wider tolerance.
  EXPECT_NEAR(crosshair->distance, 72, 0.5f);
  world.input().Release("D");

  // Enough rounds that a full second of automatic fire cannot empty the clip.
  InHand().machineGun.bulletsLeft = InHand().machineGun.bulletsPerClip = 500;
  world.input().SetMouseButton(0, true);
  world.StepSeconds(1);
  EXPECT_EQ(crosshair->currentDistance, 120);
  world.input().SetMouseButton(0, false);
  world.StepSeconds(2);
  EXPECT_NEAR(crosshair->distance, 40, 0.5f);
}

TEST_F(WeaponCrosshairTest, FourBarsScaleWithTheScreenAroundItsCentre) {
  world.screen() = {1100, 720};
  crosshair->dynamicCrosshair = false;
  world.StepFrames(2);
  auto bars = Bars();
  ASSERT_EQ(bars.size(), 4u);
  // With the dynamic gap off, d stays at 80. The left bar then starts at (1100 - 80) / 2 - 30 =
  // 480 and ends at 510, and the right one starts at 590, both 40 from the centre at 550.
  float d = 40 * 2.0f, l = 30, w = 1.2f;
  const platform::gui::Rect expected[] = {{(1100 - d) / 2 - l, (720 - w) / 2, l, w},
                                          {(d + 1100) / 2, (720 - w) / 2, l, w},
                                          {(1100 - w) / 2, (720 - d) / 2 - l, w, l},
                                          {(1100 - w) / 2, (d + 720) / 2, w, l}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(bars[i].rect.x, expected[i].x, 1e-3f) << i;
    EXPECT_NEAR(bars[i].rect.y, expected[i].y, 1e-3f) << i;
    EXPECT_NEAR(bars[i].rect.width, expected[i].width, 1e-3f) << i;
    EXPECT_NEAR(bars[i].rect.height, expected[i].height, 1e-3f) << i;
    EXPECT_EQ(bars[i].color, platform::Color::White());
  }
}

TEST_F(WeaponCrosshairTest, HiddenWhileAimedDrivingOrOpenedPastHalfTheScreen) {
  Arm({"Pistol", "SMG"});
  Rest();
  world.StepFrames(1);
  // Proves the bars are there to begin with; otherwise the empty lists below would mean nothing.
  ASSERT_EQ(Bars().size(), 4u);

  Click(1);
  world.StepFrames(3);
  ASSERT_TRUE(InHand().aimed);
  EXPECT_TRUE(Bars().empty()) << "aimed";
  Click(1);
  world.StepFrames(3);
  ASSERT_FALSE(InHand().aimed);
  EXPECT_EQ(Bars().size(), 4u);

  VehicleDetector::instance->mode = VehicleDetector::CameraMode::VehicleChase;
  world.StepFrames(1);
  EXPECT_TRUE(Bars().empty()) << "driving";
  // Back on foot, so that only the width can hide the bars in the last case.
  VehicleDetector::instance->mode = VehicleDetector::CameraMode::FPS;

  crosshair->dynamicCrosshair = false;
  // The dynamic gap is off, so the default is the gap used: on a screen 720 high it is 361, one
  // past the limit.
  crosshair->defaultDistance = world.screen().height / 2 + 1;
  world.StepFrames(1);
  EXPECT_TRUE(Bars().empty()) << "wider than half the screen's height";
}

TEST_F(WeaponCrosshairTest, TurnsRedOverAShootableTarget) {
  platform::GameObject& target = world.CreateObject("Target");
  target.SetTag("Enemy");
  target.AddComponent<platform::BoxCollider>().size = {4, 4, 1};
  // Ten units straight ahead of the camera, where a box four units wide and high covers the centre
  // of the view.
  target.transform().SetPosition(camera().transform().position() + camera().transform().forward() * 10.0f);
  world.StepFrames(2);
  ASSERT_EQ(Bars().size(), 4u);
  EXPECT_EQ(Bars()[0].color, platform::Color::White()) << "not a tag to shoot";
  // Only the list of tags changes between the two checks, so the red comes from the tag and not
  // from merely having something in front.
  motor->tagsToShoot = {"Enemy"};
  world.StepFrames(2);
  for (const auto& bar : Bars()) EXPECT_EQ(bar.color, platform::Color::Red());
}

class WeaponCrosshairInARoom : public OnlineMatch {};

TEST_F(WeaponCrosshairInARoom, OnlyTheLocalPlayersOwnCrosshairIsDrawn) {
  platform::TestWorld& alice = Play("alice", 1);
  Play("bob", 2);
  StepSeconds(0.5f);
  ASSERT_EQ(CharacterCount(alice), 2);
  int bars = 0;
  // Counts every textured box, whichever crosshair drew it: a second one on bob's character would
  // make eight.
  for (const auto& item : alice.system<platform::gui::GuiSystem>().drawn())
    bars += item.kind == platform::gui::GuiItem::Kind::Box && item.texture;
  EXPECT_EQ(bars, 4);
}

}  // namespace
}  // namespace game::testing
