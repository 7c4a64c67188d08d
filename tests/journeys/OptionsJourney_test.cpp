/*
 * Plays one journey through two runs of the game: the first changes three settings by clicking and
 * dragging in the lobby and then quits, and the second must report the same values in the quality
 * and audio systems and show them in the settings' own widgets.
 */
#include "journeys/journey.h"
#include "platform/audio.h"
#include "platform/quality_settings.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"

namespace game::testing {
namespace {

using OptionsJourney = Journey;

// The lobby's settings: the volume, the graphics quality and the shadows a player chooses hold after a restart.
TEST_F(OptionsJourney, TheLobbysVolumeQualityAndShadowsAreKeptAfterARestart) {
  auto& game = GuestInLobby("first");
  ASSERT_TRUE(Click(game, "Settings"));
  game.MakeCurrent();
  auto& ui = game.system<platform::ui::UiSystem>();
  auto& quality = game.system<platform::QualitySettings>();
  // Read rather than assumed, so the test relies only on "<" going down one level: from 3, both
  // runs must report 2.
  const int before = quality.GetQualityLevel();
  ASSERT_TRUE(ui.DragSlider("Options Volume", 0.4f));
  ASSERT_TRUE(Click(game, "<"));
  ASSERT_TRUE(Click(game, "Shadows"));
  EXPECT_FLOAT_EQ(game.system<platform::AudioSystem>().masterVolume, 0.4f);
  EXPECT_EQ(quality.GetQualityLevel(), before - 1);
  EXPECT_TRUE(quality.shadows());
  EXPECT_TRUE(Shows(game, quality.name())) << Describe(Texts(game));
  // Copied into a string of its own, because it is compared with the second run's screen after the
  // first has quit.
  const std::string chosen = quality.name();
  Quit(game);

  auto& again = GuestBackInLobby();
  ASSERT_TRUE(Click(again, "Settings"));
  again.MakeCurrent();
  EXPECT_TRUE(Shows(again, chosen)) << Describe(Texts(again));
  EXPECT_EQ(again.system<platform::QualitySettings>().GetQualityLevel(), before - 1);
  EXPECT_TRUE(again.system<platform::QualitySettings>().shadows());
  EXPECT_FLOAT_EQ(again.system<platform::AudioSystem>().masterVolume, 0.4f);
  EXPECT_FLOAT_EQ(again.Find("Options Volume")->GetComponent<platform::ui::Slider>()->value(), 0.4f);
  EXPECT_TRUE(again.Find("Options Shadows")->GetComponent<platform::ui::Toggle>()->isOn());
  EXPECT_EQ(Errors(again), "");
}

}  // namespace
}  // namespace game::testing
