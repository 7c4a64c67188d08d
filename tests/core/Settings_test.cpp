// The settings panel as a player uses it, and what reaches the store.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <unistd.h>

#include "core/Settings.h"
#include "core/m_PrefsHandler.h"
#include "match/MenuButton.h"
#include "platform/quality_settings.h"
#include "platform/test_world.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"

namespace {

using game::KeyboardStyle;
using game::m_PrefsHandler;
using game::Settings;

// Holds one world with a settings scene loaded and its first frame run. The optional callback
// fills the preferences in between, after the world exists and before the scene is loaded, because
// the settings read the store as they start.
struct Scene {
  explicit Scene(const char* name, platform::WorldOptions options = platform::TestWorld::Quiet(),
                 std::function<void(platform::PrefsStore&)> stored = nullptr)
      : world(std::move(options)) {
    if (stored) stored(world.prefs());
    EXPECT_TRUE(world.Load(std::string("tests/ui/") + name));
    world.StepFrames(1);
  }
  // Goes through a static instance and not through this scene's world. A test that keeps several
  // scenes alive therefore finishes with one before it makes the next.
  Settings& settings() { return *Settings::instance.get(); }
  platform::ui::UiSystem& ui() { return world.system<platform::ui::UiSystem>(); }
  float SliderValue(const char* name) { return world.Find(name)->GetComponent<platform::ui::Slider>()->value(); }
  // Keeps a missing key apart from a stored 0, which the cases below need: 0 must remain in the
  // store as it was.
  std::optional<float> StoredSensitivity() {
    std::string key = m_PrefsHandler::Key("sensitivity");
    return world.prefs().HasKey(key) ? std::optional<float>(world.prefs().GetFloat(key)) : std::nullopt;
  }
  int StoredInt(const char* name) { return world.prefs().GetInt(m_PrefsHandler::Key(name)); }
  int Quality() { return world.system<platform::QualitySettings>().GetQualityLevel(); }

  platform::TestWorld world;
};

TEST(Settings, TheStoredSensitivityIsReadClampedAndShownWithoutBeingOverwritten) {
  // live is the sensitivity in use and original the value kept beside it. A null slider means that
  // the scene has none to compare.
  struct Case {
    const char* scene;
    std::optional<float> stored;
    float live, original;
    const char* slider;
    std::optional<float> storedAfter;
  };
  // The limits 0.1 and 10 apply to the value in use and not to the store: 25 is used as 10 but
  // stays stored as 25. A stored 0 is used as 2, while the original depends on the scene, 1 in
  // LOGIN and 1.5 in Main. With nothing stored the scene's default is written, and the
  // single-player menu uses 3 even when 4 is stored.
  const Case cases[] = {
      {"LOGIN", std::nullopt, 1.5f, 1.5f, "SensitivitySlider", 1.5f},
      {"LOGIN", 4, 4, 4, "SensitivitySlider", 4},
      {"LOGIN", 25, 10, 10, "SensitivitySlider", 25},
      {"LOGIN", 0.05f, 0.1f, 0.1f, "SensitivitySlider", 0.05f},
      {"LOGIN", 0, 2, 1, "SensitivitySlider", 0},
      {"Main", 0, 2, 1.5f, "LobbySensitivity", 0},
      {"Main", 6, 6, 6, "LobbySensitivity", 6},
      {"Map", 7, 7, 7, "HudSensitivity", 7},
      {"Singleplayer menu", 4, 3, 0, nullptr, 4},
      {"Singleplayer menu", std::nullopt, 3, 0, nullptr, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " with " + (c.stored ? std::to_string(*c.stored) : "nothing") + " stored");
    Scene s(c.scene, platform::TestWorld::Quiet(), [&](platform::PrefsStore& prefs) {
      if (c.stored) prefs.SetFloat(m_PrefsHandler::Key("sensitivity"), *c.stored);
    });
    EXPECT_FLOAT_EQ(s.settings().Sensitivity, c.live);
    EXPECT_FLOAT_EQ(s.settings().OriginalSensitivity, c.original);
    if (c.slider) {
      EXPECT_FLOAT_EQ(s.SliderValue(c.slider), c.live);
    }
    EXPECT_EQ(s.StoredSensitivity(), c.storedAfter);
  }
}

TEST(Settings, ASensitivityChosenOnTheSliderSurvivesARestartOnTheSameStore) {
  // The process id keeps test runs going on at the same time out of each other's folder. It is
  // emptied first in case an earlier run left something behind.
  auto folder = std::filesystem::temp_directory_path() / ("brackenfall-settings-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  platform::WorldOptions options = platform::TestWorld::Quiet();
  options.dataDir = folder;
  {
    // The enclosing block destroys this world before the next one opens the same folder, as a
    // restart would.
    Scene s("LOGIN", options);
    EXPECT_TRUE(s.ui().DragSlider("SensitivitySlider", 15));
    EXPECT_FLOAT_EQ(s.settings().Sensitivity, 10) << "the slider reaches 20, the setting stops at 10";
    EXPECT_EQ(s.StoredSensitivity(), 10.0f);
  }
  {
    Scene s("LOGIN", options);
    EXPECT_FLOAT_EQ(s.settings().Sensitivity, 10);
    EXPECT_FLOAT_EQ(s.SliderValue("SensitivitySlider"), 10);
    // 0.05 is below the lower limit and becomes 0.1, which the next scene must then find in the
    // store.
    s.settings().UpdateSensitivity(0.05f);
    EXPECT_FLOAT_EQ(s.settings().OriginalSensitivity, 0.1f);
  }
  {
    Scene s("Main", options);
    EXPECT_FLOAT_EQ(s.settings().Sensitivity, 0.1f);
  }
  std::filesystem::remove_all(folder);
}

TEST(Settings, QualityStartsAtThreeAndStepsWithinTheListShowingItsName) {
  // Here -1 stands for storing nothing, while 0 is really written. Both must give level 3, so a
  // stored 0 counts as no choice.
  for (int stored : {-1, 0}) {
    Scene s("LOGIN", platform::TestWorld::Quiet(), [&](platform::PrefsStore& prefs) {
      if (stored >= 0) prefs.SetInt(m_PrefsHandler::Key("quality"), stored);
    });
    EXPECT_EQ(s.Quality(), 3);
    EXPECT_EQ(s.ui().ShownText("QualityName"), "High");
  }
  Scene login("LOGIN");
  EXPECT_TRUE(login.ui().Press("Higher"));
  EXPECT_EQ(login.ui().ShownText("QualityName"), "Very High");
  EXPECT_EQ(login.StoredInt("quality"), 4);
  // One press went from 3 to 4. Three more would reach 7, but the level stops at 5.
  for (int i = 0; i < 3; ++i) login.ui().Press("Higher");
  EXPECT_EQ(login.Quality(), 5) << "the top level is the last";
  EXPECT_EQ(login.ui().ShownText("QualityName"), "Ultra");
  EXPECT_TRUE(login.world.system<platform::QualitySettings>().shadows());

  // Level 1 is shown as Low, and one step back reaches level 0, the lowest.
  Scene map("Map", platform::TestWorld::Quiet(), [](platform::PrefsStore& prefs) { prefs.SetInt(m_PrefsHandler::Key("quality"), 1); });
  EXPECT_EQ(map.ui().ShownText("HudQuality"), "Low") << "in a match the HUD's panel shows it";
  EXPECT_EQ(map.world.Find("LobbyQuality")->GetComponent<platform::ui::Text>()->text, "");
  map.settings().SetPreviousQualityLevel();
  EXPECT_EQ(map.ui().ShownText("HudQuality"), "Very Low");
  EXPECT_FALSE(map.world.system<platform::QualitySettings>().fog());

  Scene menu("Singleplayer menu");
  EXPECT_EQ(menu.ui().ShownText("LobbyQuality"), "unchanged") << "the single-player menus have no quality display";
}

TEST(Settings, TheStoredKeyboardLayoutIsAppliedAndItsButtonSelectedOnStart) {
  // Reads the flag from the button itself. Scene has already run a frame, so the stored layout has
  // had its effect on it.
  auto selected = [](Scene& s, const char* button) { return s.world.Find(button)->GetComponent<game::MenuButton>()->SetSelectedOnStart; };
  Scene fresh("LOGIN");
  EXPECT_EQ(fresh.settings().style, KeyboardStyle::wasd);
  EXPECT_TRUE(selected(fresh, "Wasd"));
  EXPECT_FALSE(selected(fresh, "Zqsd"));
  // Unlike the sensitivity, a missing layout is not filled in with its default. The key appears
  // only once a button is pressed.
  EXPECT_FALSE(fresh.world.prefs().HasKey(m_PrefsHandler::Key("KeyboardStyle")));
  EXPECT_TRUE(fresh.ui().Press("Zqsd"));
  EXPECT_EQ(fresh.StoredInt("KeyboardStyle"), 1);

  Scene zqsd("LOGIN", platform::TestWorld::Quiet(), [](platform::PrefsStore& prefs) { prefs.SetInt(m_PrefsHandler::Key("KeyboardStyle"), 1); });
  EXPECT_EQ(zqsd.settings().style, KeyboardStyle::zqsd);
  zqsd.world.input().Hold("Z");
  zqsd.world.input().Hold("Q");
  // The axes are read after a step with both keys held, so that the input has been worked out with
  // the stored layout.
  zqsd.world.Step(1 / 60.f);
  EXPECT_FLOAT_EQ(zqsd.world.input().GetAxis("Vertical"), 1) << "Z walks forward with the ZQSD layout";
  EXPECT_FLOAT_EQ(zqsd.world.input().GetAxis("Horizontal"), -1);
  zqsd.world.input().ReleaseAll();
  EXPECT_TRUE(selected(zqsd, "Zqsd"));
  EXPECT_FALSE(selected(zqsd, "Wasd"));
  // Going back must store 0 over the 1 and not merely change the style in use.
  EXPECT_TRUE(zqsd.ui().Press("Wasd"));
  EXPECT_EQ(zqsd.settings().style, KeyboardStyle::wasd);
  EXPECT_EQ(zqsd.StoredInt("KeyboardStyle"), 0);
}

}  // namespace
