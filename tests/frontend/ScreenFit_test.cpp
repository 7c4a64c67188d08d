// The menus, the lobby and the HUDs fit every window from 854x480 to 2560x1440, phone shapes included:
// everything they draw lies inside the screen.

#include <gtest/gtest.h>

#include <string>

#include "frontend/TouchControls.h"
#include "platform/test_world.h"
#include "platform/ui/ui_system.h"

namespace {

struct Size {
  int width, height;
};

// What a scene draws outside a screen of that size, for the failure message.
std::string Outside(platform::TestWorld& world, const char* scene, Size size) {
  world.screen() = {size.width, size.height};
  if (!world.Load(scene)) return std::string("cannot load ") + scene;
  world.StepFrames(3);
  std::string outside;
  const float w = static_cast<float>(size.width), h = static_cast<float>(size.height);
  for (const auto& item : world.system<platform::ui::UiSystem>().Frame()) {
    if (!item.visible() || item.rect.width <= 0 || item.rect.height <= 0) continue;
    const auto& r = item.rect;
    if (r.x < -0.5f || r.y < -0.5f || r.x + r.width > w + 0.5f || r.y + r.height > h + 0.5f)
      outside += item.name + " ";
  }
  return outside;
}

TEST(ScreenFit, TheFrontEndScreensAndTheHudsDrawInsideEveryWindow) {
  const Size sizes[] = {{854, 480}, {1280, 720}, {2400, 1080}, {2560, 1440}, {1080, 2400} /* a phone held upright */};
  const char* scenes[] = {"scenes/Splash", "scenes/Consent", "scenes/Title", "scenes/Loading", "scenes/LOGIN",
                          "scenes/Main",   "scenes/Outpost", "scenes/SpEmpire"};
  for (Size size : sizes)
    for (const char* scene : scenes) {
      platform::TestWorld world;
      EXPECT_EQ(Outside(world, scene, size), "") << scene << " at " << size.width << "x" << size.height;
    }
}

// The on-screen controls of a map's HUD lie over no HUD line or picture, so the health, the weapon and its
// ammunition stay readable on a phone.
TEST(ScreenFit, TheOnScreenControlsLeaveTheHudReadable) {
  for (Size size : {Size{854, 480}, Size{2400, 1080}})
    for (const char* scene : {"scenes/Outpost", "scenes/SpEmpire"}) {
      platform::TestWorld world;
      world.prefs().SetInt(game::TouchControls::kKey, 1);
      world.screen() = {size.width, size.height};
      ASSERT_TRUE(world.Load(scene));
      world.StepFrames(3);
      std::vector<platform::ui::DrawItem> controls, hud;
      for (const auto& item : world.system<platform::ui::UiSystem>().Frame()) {
        if (!item.visible() || item.rect.width <= 0 || item.rect.height <= 0) continue;
        if (item.kind == platform::ui::DrawItem::Kind::Text && item.shownText.empty()) continue;
        const bool full = item.rect.width >= size.width * 0.9f && item.rect.height >= size.height * 0.9f;
        if (item.name.starts_with("Touch ")) controls.push_back(item);
        else if (!full) hud.push_back(item);
      }
      EXPECT_FALSE(controls.empty()) << scene;
      std::string covered;
      for (const auto& control : controls)
        for (const auto& item : hud)
          if (control.rect.Overlaps(item.rect)) covered += item.name + " under " + control.name + "; ";
      EXPECT_EQ(covered, "") << scene << " at " << size.width << "x" << size.height;
    }
}

}  // namespace
