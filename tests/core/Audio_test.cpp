// One-shot sounds, the master volume and the sound and switch controls of the options panel.

#include <gtest/gtest.h>

#include <algorithm>

#include "core/Audio.h"
#include "core/AudioManager.h"
#include "core/GameResources.h"
#include "core/RandomSound.h"
#include "core/m_PrefsHandler.h"
#include "platform/audio.h"
#include "platform/resources.h"
#include "platform/test_world.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"

namespace {

using game::m_PrefsHandler;

// A world with the sound and options scene loaded. A stored volume has to be written before the
// load, because the scene takes it up as it starts; without one the world stands for a fresh
// install.
struct Options {
  explicit Options(std::optional<float> storedVolume = std::nullopt) {
    if (storedVolume) world.prefs().SetFloat(m_PrefsHandler::Key("Volume"), *storedVolume);
    EXPECT_TRUE(world.Load("tests/ui/sound"));
    world.StepFrames(2);
  }
  platform::ui::UiSystem& ui() { return world.system<platform::ui::UiSystem>(); }
  float Listener() { return platform::AudioListener::volume(world); }
  // The record also holds the sounds that started with the scene, so tests count by name or look
  // at the last entry.
  std::vector<std::string> Played() {
    std::vector<std::string> names;
    for (const auto& v : world.system<platform::AudioSystem>().played()) names.push_back(v.clipName);
    return names;
  }
  bool ToggleOn(const char* name) { return world.Find(name)->GetComponent<platform::ui::Toggle>()->isOn(); }

  platform::TestWorld world;
};

TEST(Sounds, APlayedSoundIsAChildNamedAfterItsClipThatLivesOneSecondLongerThanIt) {
  Options o;
  auto boom = o.world.resources().LoadContent<platform::AudioClip>("tests/ui/sounds/boom");
  ASSERT_TRUE(boom);
  // The timings below rest on this length: a clip of 2 seconds lives for 3, so its object is still
  // there after 2.9 seconds and gone after 3.1.
  ASSERT_FLOAT_EQ(boom->length, 2);
  game::Audio::instance->PlaySound(boom, 0.7f, {10, 0, 5});
  auto sound = o.world.Find("SOUND_boom");
  ASSERT_TRUE(sound);
  EXPECT_EQ(sound->transform().parent(), &o.world.Find("Audio")->transform());
  EXPECT_EQ(sound->transform().position(), platform::vec3(10, 0, 5));
  // The last recorded voice is the one just started; the scene's own sounds come before it.
  const platform::Voice& voice = o.world.system<platform::AudioSystem>().played().back();
  EXPECT_EQ(voice.clipName, "boom");
  EXPECT_FLOAT_EQ(voice.volume, 0.7f);
  EXPECT_EQ(voice.position, platform::vec3(10, 0, 5));

  o.world.StepSeconds(2.9f);
  EXPECT_TRUE(o.world.Find("SOUND_boom"));
  o.world.StepSeconds(0.2f);
  EXPECT_FALSE(o.world.Find("SOUND_boom"));

  // A null clip must leave no object behind, not even one with an empty clip name.
  game::Audio::instance->PlaySound(nullptr, 1, {});
  EXPECT_FALSE(o.world.Find("SOUND_"));
}

TEST(Sounds, WinAndRandomSoundsPlayWhenTheSceneStarts) {
  Options o;
  auto played = o.Played();
  EXPECT_EQ(std::count(played.begin(), played.end(), "win"), 1);
  // The draw is random, so the test asks the component which clip it kept and then looks for that
  // one in the record.
  std::string drawn = o.world.Find<game::RandomSound>().shootClip->name();
  EXPECT_TRUE(drawn == "shot1" || drawn == "shot2");
  EXPECT_EQ(std::count(played.begin(), played.end(), drawn), 1);
}

TEST(Sounds, TheMasterVolumeIsStoredReadAndHeldOnTheListener) {
  {
    // The block ends this world before the next one is made with a different stored volume.
    Options fresh;
    EXPECT_FLOAT_EQ(fresh.world.prefs().GetFloat(m_PrefsHandler::Key("Volume")), 1);
    EXPECT_FLOAT_EQ(fresh.Listener(), 1);
  }
  Options o(0.3f);
  EXPECT_FLOAT_EQ(o.Listener(), 0.3f) << "handed to the listener every physics step";
  auto options = o.world.Find("Options");
  options->SetActive(false);
  // Puts a wrong value on the hidden slider without telling its listeners. Otherwise the slider
  // would already read 0.3 and the check after showing it would prove nothing.
  o.world.Find<platform::ui::Slider>().SetValueWithoutNotify(0.9f);
  options->SetActive(true);
  EXPECT_FLOAT_EQ(o.world.Find<platform::ui::Slider>().value(), 0.3f) << "shown, the slider shows the listener's volume";

  EXPECT_TRUE(o.ui().DragSlider("VolumeSlider", 0.6f));
  // The volume reaches the listener in a physics step, which need not fall in every frame, so a
  // few frames go by first.
  o.world.StepFrames(3);
  EXPECT_FLOAT_EQ(o.Listener(), 0.6f);
  EXPECT_FLOAT_EQ(game::AudioManager::volume(), 0.6f);
  EXPECT_FLOAT_EQ(o.world.prefs().GetFloat(m_PrefsHandler::Key("Volume")), 0.6f);
}

TEST(Sounds, TheAutofireAndAutorunSwitchesMirrorTheProgressionSettings) {
  Options o;
  auto& resources = *game::GameResources::instance.get();
  EXPECT_TRUE(o.ToggleOn("Autofire")) << "a fresh install has both on";
  EXPECT_TRUE(o.ToggleOn("Autorun"));
  // Pressing one switch must change and store that setting alone, so autorun is checked as well.
  EXPECT_TRUE(o.ui().Press("Autofire"));
  EXPECT_FALSE(resources.autofire());
  EXPECT_EQ(o.world.prefs().GetString("Autofire"), "False");
  EXPECT_TRUE(resources.autorun());

  // Changed behind the panel's back; the switch catches up when the panel is hidden and shown
  // again.
  resources.autorun(false);
  auto options = o.world.Find("Options");
  options->SetActive(false);
  options->SetActive(true);
  EXPECT_FALSE(o.ToggleOn("Autorun")) << "shown again, it shows the current setting";
}

}  // namespace
