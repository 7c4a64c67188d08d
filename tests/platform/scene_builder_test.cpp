/*
 * Loads broken scenes and checks the log line each leaves. A table pairs a scene's name with the
 * text expected in the log, and the first test makes a new world for each row. Gauge offers an
 * int, a float, an enum, a list and an event for the scenes to get wrong. The second test loads no
 * scene: the build file's fault is in the log once the world is made.
 */
#include <gtest/gtest.h>

#include "platform/field_codec.h"
#include "platform/scene.h"
#include "platform/test_world.h"

using platform::TestWorld;

namespace {

enum class GaugeMode { Off, Slow, Fast };

}  // namespace

// Three names for the values 0 to 2, the range that the two mode errors quote.
PLATFORM_ENUM_NAMES(GaugeMode, "Off", "Slow", "Fast");

namespace {

class Gauge : public platform::Behaviour {
 public:
  int count = 0;
  float speed = 0;
  GaugeMode mode = GaugeMode::Off;
  std::vector<int> steps;
  platform::Event onHit;
  static void Describe(platform::TypeInfo<Gauge>& t) {
    t.field("count", &Gauge::count)
        .field("speed", &Gauge::speed)
        .field("mode", &Gauge::mode)
        .field("steps", &Gauge::steps)
        .field("onHit", &Gauge::onHit);
  }
};
PLATFORM_COMPONENT(Gauge);

platform::WorldOptions BrokenContent() {
  auto o = TestWorld::Quiet();
  o.contentDir = platform::BuiltContentDir() / "tests/broken";
  return o;
}

struct BrokenScene {
  const char* scene;
  const char* error;  // the line names the file, then where in it
};

// A value that does not fit is refused, not wrapped: 4294967296 is 2^32 and would become 0 in a
// 32-bit int, and 1e+39 is past the largest float, about 3.4e38.
const BrokenScene kBrokenScenes[] = {
    {"WideInteger", "scenes/WideInteger.json: object 'Meter' > Gauge > count: 99999999999 is out of range"},
    {"HugeUnsigned", "scenes/HugeUnsigned.json: object 'Meter' > Gauge > count: 18446744073709551615 is out of range"},
    {"WideFraction", "scenes/WideFraction.json: object 'Meter' > Gauge > count: 1e+30 is out of range"},
    {"InfiniteFloat", "scenes/InfiniteFloat.json: object 'Meter' > Gauge > speed: number 1e+39 is out of range"},
    {"OverflowingDouble", "scenes/OverflowingDouble.json: malformed JSON: [json.exception.out_of_range.406] number overflow"},
    {"InfinitePosition", "scenes/InfinitePosition.json: object 'Meter' > position[1]: number -1e+300 is out of range"},
    {"WideListItem", "scenes/WideListItem.json: object 'Meter' > Gauge > steps[2]: -3000000000 is out of range"},
    {"EnumPastNames", "scenes/EnumPastNames.json: object 'Meter' > Gauge > mode: 3 is out of range 0..2"},
    {"EnumNegative", "scenes/EnumNegative.json: object 'Meter' > Gauge > mode: -1 is out of range 0..2"},
    {"WideCallArgument", "scenes/WideCallArgument.json: object 'Meter' > Gauge > onHit[0]: 4294967296 is out of range"},
    {"NameNotText", "scenes/NameNotText.json: object '?' > name: expected a string"},
    {"TagNotText", "scenes/TagNotText.json: object 'Meter' > tag: expected a string"},
    {"ComponentsNotList", "scenes/ComponentsNotList.json: object 'Meter': \"components\" must be a list"},
    {"DeepNesting", "\"children\" nest deeper than 64 levels"},
    {"SelfHoldingTemplate", "templates/Loop.json: refers to itself (templates/Loop > templates/Loop)"},
};

TEST(SceneReader, EachBrokenSceneGivesAnErrorLineNamingFileAndFieldAndLoadsNothing) {
  for (const auto& c : kBrokenScenes) {
    SCOPED_TRACE(c.scene);
    // Made anew for each row, so a line logged for an earlier scene cannot satisfy this one.
    TestWorld world(BrokenContent());
    EXPECT_FALSE(world.scenes().LoadScene(c.scene));
    EXPECT_TRUE(world.log().Contains(c.error)) << (world.log().lines().empty() ? "" : world.log().lines().front().text);
    EXPECT_FALSE(world.Find("Meter"));
  }
}

// The bad entry at index 1 still takes its place, so the count stays 3 and index 2 is still
// InfiniteFloat. Dropping it would shift the scenes after it and change what a load by index gets.
TEST(SceneReader, ABrokenBuildFileNamesTheEntryAndKeepsTheOthersAtTheirIndex) {
  TestWorld world(BrokenContent());
  EXPECT_TRUE(world.log().Contains("build.json: scenes[1]: expected a scene name"));
  ASSERT_EQ(world.scenes().sceneCountInBuildSettings(), 3);
  EXPECT_EQ(world.scenes().buildOrder()[2], "InfiniteFloat");
}

}  // namespace
