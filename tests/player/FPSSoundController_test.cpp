/*
 * Counts the one-shot sounds played while walking and running, then checks for silence after the
 * keys are released.
 */
#include "core/GameResources.h"
#include "platform/audio.h"
#include "player_on_test_map.h"

namespace game::testing {
namespace {

TEST_F(PlayerOnTestMap, FootstepsKeepTheWalkingAndRunningPace) {
  // W is held for 1.25 s in all, long enough for autorun to turn the walking case into a running
  // one.
  world.Find<GameResources>().autorun(false);
  struct Case {
    std::initializer_list<const char*> keys;
    float interval;
  };
  for (const Case& c : {Case{{"W"}, 0.45f}, Case{{"W", "LeftShift"}, 0.38f}}) {
    SCOPED_TRACE(c.interval);
    PlaceAt({0, 0.1f, -30});
    for (const char* k : c.keys) world.input().Hold(k);
    world.StepSeconds(0.3f);
    auto& audio = world.system<platform::AudioSystem>();
    audio.ClearRecord();
    // The window runs from 0.3 to 1.25 s: walking steps fall at 0.45 and 0.9, running ones at
    // 0.38, 0.76 and 1.14.
    world.StepSeconds(0.95f);
    for (const char* k : c.keys) world.input().Release(k);
    // Two more steps a full interval apart, or three at the running pace.
    EXPECT_EQ(audio.played().size(), c.interval < 0.4f ? 3u : 2u);
    for (const auto& voice : audio.played()) EXPECT_TRUE(voice.oneShot);
    world.StepSeconds(0.5f);
    audio.ClearRecord();
    world.StepSeconds(1);
    EXPECT_TRUE(audio.played().empty());
  }
}

}  // namespace
}  // namespace game::testing
