// The options panels and the environment switches, worked as a player works
// them, and what the next scene's start restores.

#include <gtest/gtest.h>

#include <algorithm>

#include "core/m_PrefsHandler.h"
#include "frontend/SkyDay.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/render_settings.h"
#include "platform/quality_settings.h"
#include "platform/terrain.h"
#include "platform/test_world.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"

namespace {

using game::m_PrefsHandler;
using platform::ShadowQuality;

// Works the options panels through real sliders, dropdowns and toggles, then checks three places:
// the live engine settings, the stored preferences and the widgets themselves. The preferences
// belong to the test world and outlast a scene, so a second Open acts as the next scene's start
// and shows what is restored. Tests that need a stored value in advance write it before Open,
// because the panels read the store while the scene starts.
class Options : public ::testing::Test {
 protected:
  void Open(const char* scene) {
    ASSERT_TRUE(world.Load(scene));
    world.StepFrames(2);
  }
  platform::ui::UiSystem& ui() { return world.system<platform::ui::UiSystem>(); }
  platform::QualitySettings& quality() { return world.system<platform::QualitySettings>(); }
  platform::RenderSettings& render() { return platform::RenderSettings::Of(world); }
  // The result of Find is dereferenced at once, here and in IsOn, so the named object must be in
  // the loaded scene and carry that component.
  platform::ui::Slider& Slider(const char* name) { return *world.Find(name)->GetComponent<platform::ui::Slider>(); }
  bool IsOn(const char* toggle) { return world.Find(toggle)->GetComponent<platform::ui::Toggle>()->isOn(); }
  std::string Plain(const char* key) { return world.prefs().GetString(key); }

  platform::TestWorld world;
};

TEST_F(Options, AFreshStoreStartsAtQualityThreeFullVolumeNoShadowsAndTheScenesFog) {
  Open("tests/frontend/options");
  EXPECT_EQ(quality().GetQualityLevel(), 3);
  EXPECT_EQ(world.Find("Quality")->GetComponent<platform::ui::Dropdown>()->value(), 3);
  EXPECT_FLOAT_EQ(Slider("Sensitivity").value(), 1);
  EXPECT_FLOAT_EQ(world.prefs().GetFloat("SensX"), 1);
  EXPECT_FLOAT_EQ(Slider("Volume").value(), 1);
  EXPECT_FLOAT_EQ(world.prefs().GetFloat("musicVolume"), 1);
  EXPECT_FALSE(IsOn("ShadowsToggle"));
  EXPECT_EQ(quality().shadowSettings.quality, ShadowQuality::Disable);
  // Frye is the stored word for shadows off and Trye the one for on. Writer and reader have to
  // agree on these exact spellings, because other text counts as no choice.
  EXPECT_EQ(Plain("ShadowsS"), "Frye");
  EXPECT_TRUE(IsOn("FogToggle")) << "the scene asks for fog while nothing is stored";
  EXPECT_TRUE(render().fog);
  EXPECT_EQ(Plain("fogs"), "FogTrue");
  EXPECT_EQ(m_PrefsHandler::GetInt("quality", m_PrefsHandler::kNoDefault), 3) << "the settings' own key agrees";
}

TEST_F(Options, EveryChoiceIsAppliedKeptUnderBothKeySetsAndRestoredByTheNextStart) {
  Open("tests/frontend/options");
  // The quality level is chosen before the shadow toggle is pressed. Level 1 brings no shadows of
  // its own, so the shadow settings checked below can be put down to the toggle.
  ASSERT_TRUE(ui().DragSlider("Volume", 0.4f));
  ASSERT_TRUE(ui().DragSlider("Sensitivity", 3));
  ASSERT_TRUE(ui().Choose("Quality", 1));
  ASSERT_TRUE(ui().Press("ShadowsToggle"));
  ASSERT_TRUE(ui().Press("FogToggle"));
  // Half a second gives code that runs every frame time to write an older volume back, which the
  // next check would catch.
  world.StepSeconds(0.5f);

  EXPECT_FLOAT_EQ(platform::AudioListener::volume(world), 0.4f) << "the volume keeper does not undo the choice";
  EXPECT_FLOAT_EQ(world.prefs().GetFloat("musicVolume"), 0.4f);
  EXPECT_FLOAT_EQ(m_PrefsHandler::GetFloat("Volume", m_PrefsHandler::kNoDefaultFloat), 0.4f);
  EXPECT_FLOAT_EQ(world.prefs().GetFloat("SensX"), 3);
  EXPECT_EQ(quality().GetQualityLevel(), 1);
  EXPECT_EQ(world.prefs().GetInt("QualitySettingsS"), 1);
  EXPECT_EQ(m_PrefsHandler::GetInt("quality", m_PrefsHandler::kNoDefault), 1);
  const auto& shadows = quality().shadowSettings;
  EXPECT_EQ(shadows.quality, ShadowQuality::HardOnly) << "the panel's shadows stand over the level's none";
  EXPECT_EQ(shadows.resolution, platform::ShadowResolution::Low);
  EXPECT_EQ(shadows.projection, platform::ShadowProjection::CloseFit);
  EXPECT_EQ(shadows.shadowmaskMode, platform::ShadowmaskMode::Shadowmask);
  EXPECT_FLOAT_EQ(shadows.distance, 40);
  EXPECT_FLOAT_EQ(shadows.nearPlaneOffset, 2);
  EXPECT_EQ(shadows.cascades, 1);
  EXPECT_EQ(Plain("ShadowsS"), "Trye");
  EXPECT_FALSE(render().fog);
  EXPECT_EQ(Plain("fogs"), "FogFalse");

  // The next scene's panel starts from what was kept.
  quality().SetQualityLevel(4);
  // Level 4 and volume 1 differ from the stored 1 and 0.4, so the checks after Open can't pass on
  // values left over from the first scene.
  platform::AudioListener::SetVolume(world, 1);
  Open("tests/frontend/options");
  EXPECT_EQ(quality().GetQualityLevel(), 1);
  EXPECT_TRUE(IsOn("ShadowsToggle"));
  EXPECT_EQ(quality().shadowSettings.quality, ShadowQuality::HardOnly);
  // The level is restored to 1 here too, so the toggle's distance must win over the level's own
  // settings at a start just as it did after a press.
  EXPECT_FLOAT_EQ(quality().shadowSettings.distance, 40);
  EXPECT_FALSE(IsOn("FogToggle"));
  EXPECT_FALSE(render().fog);
  EXPECT_FLOAT_EQ(Slider("Volume").value(), 0.4f);
  EXPECT_FLOAT_EQ(Slider("Sensitivity").value(), 3);
  EXPECT_FLOAT_EQ(platform::AudioListener::volume(world), 0.4f) << "the game settings' volume is the same one";
}

TEST_F(Options, AShadowChoiceThatIsNeitherOnNorOffLeavesTheToggleAsTheSceneHasIt) {
  // Neither Trye nor Frye, so the toggle keeps the state saved in the scene, which is off, and the
  // shadows follow the toggle.
  world.prefs().SetString("ShadowsS", "maybe");
  Open("tests/frontend/options");
  EXPECT_FALSE(IsOn("ShadowsToggle"));
  EXPECT_EQ(quality().shadowSettings.quality, ShadowQuality::Disable);
}

TEST_F(Options, TheMapPanelGivesTheFogItsLookAndSetsTheTerrainFromTheStoredValues) {
  Open("tests/frontend/options_map");
  EXPECT_EQ(world.time().targetFrameRate(), 300);
  EXPECT_TRUE(render().fog);
  EXPECT_EQ(render().fogMode, platform::FogMode::ExponentialSquared);
  EXPECT_FLOAT_EQ(render().fogDensity, 0.05f);
  // Colour bytes are divided by 255: 0x10 is 16, which gives about 0.0627. A byte that is off by
  // one moves the result by about 0.0039, far beyond the tolerance.
  EXPECT_NEAR(render().fogColor.r, 0x10 / 255.0f, 1e-6);
  EXPECT_NEAR(render().fogColor.g, 0x13 / 255.0f, 1e-6);
  EXPECT_NEAR(render().fogColor.b, 0x48 / 255.0f, 1e-6);

  auto& terrain = world.Find<platform::Terrain>();
  // Nothing is stored yet, so these are the panel's starting values. The Default figures in the
  // texts are wording and not the values applied: grass starts at 0.2 beside a text that names
  // 0.35.
  EXPECT_FLOAT_EQ(terrain.detailObjectDensity, 0.2f);
  EXPECT_FLOAT_EQ(terrain.treeDistance, 100);
  EXPECT_FLOAT_EQ(terrain.detailObjectDistance, 50);
  EXPECT_FLOAT_EQ(terrain.basemapDistance, 50);
  EXPECT_EQ(ui().ShownText("GrassText"), "Default = 0.35 || Grass Populate = 0.20");
  // The text component keeps its colour tags, while ShownText gives what the player reads without
  // them. Density is written with two decimals, distances with none.
  EXPECT_EQ(world.Find("GrassText")->GetComponent<platform::ui::Text>()->text,
            "<color=red>Default = 0.35 || </color>Grass Populate = 0.20");
  EXPECT_EQ(ui().ShownText("TreesText"), "Default = 150 || Tree Distance = 100 M");
  EXPECT_EQ(ui().ShownText("GrassDistanceText"), "Default = 60 || Grass Distance = 50 M");
  EXPECT_EQ(ui().ShownText("BaseMapText"), "Default = 50 || Texture Quality Distance = 50 M");
  EXPECT_FLOAT_EQ(world.prefs().GetFloat("Grass"), 0.2f);

  ASSERT_TRUE(ui().DragSlider("Trees", 220));
  ASSERT_TRUE(ui().DragSlider("Grass", 0.5f));
  EXPECT_FLOAT_EQ(terrain.treeDistance, 220);
  EXPECT_FLOAT_EQ(terrain.detailObjectDensity, 0.5f);
  EXPECT_EQ(ui().ShownText("TreesText"), "Default = 150 || Tree Distance = 220 M");
  EXPECT_FLOAT_EQ(world.prefs().GetFloat("TreeDistance"), 220);

  // The second start must take 220 and 0.5 from the store in place of the 100 and 0.2 seen on the
  // first.
  Open("tests/frontend/options_map");
  EXPECT_FLOAT_EQ(world.Find<platform::Terrain>().treeDistance, 220);
  EXPECT_FLOAT_EQ(Slider("Grass").value(), 0.5f);
}

TEST_F(Options, AMapWithoutTerrainSettingsHidesThemAndTouchesNoTerrainKey) {
  Open("tests/frontend/options_plain_map");
  EXPECT_FALSE(world.Find("TerrainHeading"));
  // Opening this map must not write starting values for sliders it doesn't offer, so the keys have
  // to be absent and not merely unchanged.
  for (const char* key : {"Grass", "TreeDistance", "GrassDetailDistance", "TextureBaseMapDistance"})
    EXPECT_FALSE(world.prefs().HasKey(key)) << key;
  EXPECT_EQ(world.Find("GrassText")->GetComponent<platform::ui::Text>()->text, "");
}

TEST_F(Options, TheRainSwitchShowsTheRainManagersRainAndIsKeptOnMapsWithoutOne) {
  Open("tests/frontend/options_map");
  auto& manager = *world.FindWithTag("RainManager");
  auto& rain = manager.transform().GetChild(0).gameObject();
  EXPECT_TRUE(IsOn("RainToggle")) << "rain while nothing is stored, as the scene says";
  EXPECT_TRUE(rain.activeSelf());
  int shown = 0;
  // Child 0 is the rain itself, so the count begins at 1. Each activeSelf adds 0 or 1, and the sum
  // must be 1 whichever child was picked.
  for (int i = 1; i < manager.transform().childCount(); ++i) shown += manager.transform().GetChild(i).gameObject().activeSelf();
  EXPECT_EQ(shown, 1) << "one of the rain manager's objects";

  ASSERT_TRUE(ui().Press("RainToggle"));
  EXPECT_FALSE(rain.activeSelf());
  EXPECT_EQ(Plain("rain"), "RainFalse");

  // This map has no rain manager, yet the toggle still reads RainFalse from the store and writes
  // RainTrue when pressed, so the choice carries over to maps that do have rain.
  Open("tests/frontend/options_plain_map");
  EXPECT_FALSE(IsOn("RainToggle"));
  ASSERT_TRUE(ui().Press("RainToggle"));
  EXPECT_EQ(Plain("rain"), "RainTrue");
}

TEST_F(Options, TheSkyTheCameraColourAndTheCloudsVary) {
  Open("tests/frontend/options_map");
  ASSERT_TRUE(render().skybox);
  const auto sky = render().skybox->color;
  // The pick differs from run to run, so either of the two candidates is accepted, and the same
  // goes for the camera colour.
  EXPECT_TRUE(sky == platform::Color(1, 0, 0, 1) || sky == platform::Color(0, 1, 0, 1));
  const auto background = world.Find<platform::Camera>().backgroundColor;
  EXPECT_TRUE(background == platform::Color(0.1f, 0.2f, 0.3f, 1) || background == platform::Color(0.4f, 0.5f, 0.6f, 1));
  auto& clouds = world.Find("Clouds")->transform();
  const float before = clouds.localEulerAngles().y;
  world.StepSeconds(0.5f);
  // 45 degrees in half a second is a turn of 90 degrees a second; the half degree of tolerance
  // leaves room for frame rounding.
  EXPECT_NEAR(clouds.localEulerAngles().y - before, 45, 0.5f);
}

TEST_F(Options, TheSkyMapKeepsItsFogAndItsButtonsSwitchItWithoutTheToggle) {
  // Stored before the scene opens, so the sky map has to start without fog and its toggle off.
  world.prefs().SetString("fogs", "FogFalse");
  Open("tests/frontend/sky_day");
  auto& sky = *world.Find("SkyDay")->GetComponent<game::SkyDay>();
  EXPECT_EQ(game::SkyDay::instance.get(), &sky) << "the first one created";
  EXPECT_FALSE(IsOn("SkyFog"));
  EXPECT_FALSE(render().fog);

  sky.fogIsOnSkyMap();
  EXPECT_TRUE(render().fog);
  // The method changes the fog and the stored word but leaves the toggle alone, so the toggle can
  // be off while the fog is on.
  EXPECT_FALSE(IsOn("SkyFog"));
  EXPECT_EQ(Plain("fogs"), "FogTrue");
  EXPECT_FLOAT_EQ(render().fogDensity, 0.02f);
  EXPECT_EQ(render().fogMode, platform::FogMode::Exponential);
  EXPECT_NEAR(render().fogColor.b, 0x99 / 255.0f, 1e-6);
  sky.fogIsOffSkyMap();
  EXPECT_FALSE(render().fog);
  EXPECT_EQ(Plain("fogs"), "FogFalse");
}

}  // namespace
