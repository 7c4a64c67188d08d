// The shipped level-select page as it opens with a number of levels passed stored, or none.

#include <gtest/gtest.h>

#include <optional>

#include "platform/test_world.h"
#include "platform/ui/selectable.h"
#include "singleplayer/LevelManagerLock.h"

namespace game {
namespace {

// Runs the level-select scene once per stored LevelPassed value, each in a fresh world, and reads
// which buttons can be pressed. The value is stored before the scene loads, and one frame runs
// before the buttons are read. Numbers from 1 to 80 open that many levels; no number, 0, 81 and -3
// open the first alone.
TEST(LevelSelectLock, OpensTheLevelsPassedAndOnlyTheFirstForAnythingOffThePage) {
  struct Case {
    std::optional<int> stored;
    int open;
  };
  const Case cases[] = {{std::nullopt, 1}, {0, 1}, {1, 1}, {5, 5}, {80, 80}, {81, 1}, {-3, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "none");
    platform::TestWorld world;
    if (c.stored) world.prefs().SetInt("LevelPassed", *c.stored);
    ASSERT_TRUE(world.Load("scenes/Level select"));
    world.StepFrames(1);
    auto& lock = world.Find<LevelManagerLock>();
    EXPECT_EQ(lock.levelPassed, c.stored.value_or(0));
    int open = 0, firstShut = 0;
    for (int level = 1; level <= LevelManagerLock::kLevels; ++level) {
      const auto& button = lock.*LevelManagerLock::Buttons()[static_cast<size_t>(level - 1)];
      ASSERT_TRUE(button);
      if (button->interactable) ++open;
      else if (!firstShut) firstShut = level;
    }
    EXPECT_EQ(open, c.open);
    // With 5 stored, firstShut is 6; with 80 no button is shut, so it stays 0.
    EXPECT_EQ(firstShut, c.open == 80 ? 0 : c.open + 1) << "the open levels come first";
  }
}

}  // namespace
}  // namespace game
