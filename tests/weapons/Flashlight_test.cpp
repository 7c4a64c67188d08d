// The flashlight follows its switch from the start and toggles with G, clicking each time.

#include <gtest/gtest.h>

#include "platform/audio.h"
#include "platform/presentation.h"
#include "platform/resources.h"
#include "platform/test_world.h"
#include "weapons/Flashlight.h"

namespace game::testing {
namespace {

// Tries both switch positions, each in a fresh world, and checks that the light takes the switch's
// value on the first frame and flips with each of two taps. The two clips counted at the end are
// one for each tap.
TEST(Flashlight, StartsAsSwitchedAndTogglesWithGClicking) {
  for (bool on : {false, true}) {
    SCOPED_TRACE(on);
    platform::TestWorld world;
    world.MakeCurrent();
    auto& object = world.CreateObject("Torch");
    auto& light = object.AddComponent<platform::Light>();
    // A source that played by itself on waking could add to the count of played clips, which must
    // be exactly two.
    object.AddComponent<platform::AudioSource>().playOnAwake = false;
    auto& torch = object.AddComponent<Flashlight>();
    torch.turnOn = on;
    torch.flashLight = light.Self<platform::Light>();
    torch.OnOffAudio = world.resources().LoadContent<platform::AudioClip>("sounds/weapons/TakeIn");
    world.StepFrames(1);
    EXPECT_EQ(light.enabled(), on);
    world.input().Tap("G");
    world.StepFrames(2);
    EXPECT_EQ(light.enabled(), !on);
    world.input().Tap("G");
    world.StepFrames(2);
    EXPECT_EQ(light.enabled(), on);
    EXPECT_EQ(world.system<platform::AudioSystem>().played().size(), 2u);
  }
}

}  // namespace
}  // namespace game::testing
