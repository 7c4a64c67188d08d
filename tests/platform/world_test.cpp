/*
 * Checks that several worlds can live in one process without sharing state, and that preferences
 * outlast the world that wrote them. WorldLocal statics are read for whichever world is current,
 * so the tests call MakeCurrent before they add a Counter or read its statics in turn.
 * Preferences, logs and services are reached through the world object instead. The DataFolder
 * tests close one world and open another on the same directory to see what was kept on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/test_world.h"
#include "probe.h"

using platform::Ref;
using platform::TestWorld;
using platform::WorldLocal;
using platform::WorldOptions;

namespace {

class Counter : public platform::Behaviour {
 public:
  static inline WorldLocal<Ref<Counter>> instance;
  static inline WorldLocal<int> steps;
  void Awake() override { instance = Self<Counter>(); }
  void Update() override { ++steps.get(); }
};

TEST(Worlds, SteppedInTurnKeepTheirOwnStaticsAndPreferences) {
  TestWorld a, b;
  a.MakeCurrent();
  auto& ca = a.CreateObject("a").AddComponent<Counter>();
  b.MakeCurrent();
  auto& cb = b.CreateObject("b").AddComponent<Counter>();
  a.prefs().SetInt("who", 1);
  b.prefs().SetInt("who", 2);
  // The turns are unequal, one step of a to two of b, so the totals differ: 3 and 6. A count
  // shared by both worlds would read 9 in each.
  for (int i = 0; i < 3; ++i) {
    a.Step(1 / 60.f);
    b.Step(1 / 60.f);
    b.Step(1 / 60.f);
  }
  a.MakeCurrent();
  EXPECT_EQ(Counter::instance.get().get(), &ca);
  EXPECT_EQ(Counter::steps.get(), 3);
  b.MakeCurrent();
  EXPECT_EQ(Counter::instance.get().get(), &cb);
  EXPECT_EQ(Counter::steps.get(), 6);
  // b is still current here, so reading 1 from a shows that prefs() follows the object and not the
  // current world.
  EXPECT_EQ(a.prefs().GetInt("who"), 1);
  EXPECT_EQ(b.prefs().GetInt("who"), 2);
}

// Services that note, in their world's log, each frame they end.
template <char Name>
class Noting : public platform::WorldSystem {
 public:
  explicit Noting(platform::World& world) : world_(world) {}
  // One letter per ended frame, so the log read in order gives the order in which the services
  // ran.
  void FrameEnd() override { world_.log().Info(std::string(1, Name)); }

 private:
  platform::World& world_;
};

TEST(Worlds, EachMakesItsOwnServicesOnFirstUseAndStepsThemInThatOrder) {
  TestWorld a, b;
  // y is asked for before x, so the expected "yx" has to come from the order of first use; sorting
  // by letter would give "xy".
  auto& ay = a.system<Noting<'y'>>();
  auto& ax = a.system<Noting<'x'>>();
  EXPECT_EQ(b.findSystem<Noting<'y'>>(), nullptr) << "another world's service is not this one's";
  auto& bx = b.system<Noting<'x'>>();
  EXPECT_NE(&bx, &ax);
  EXPECT_EQ(&a.system<Noting<'y'>>(), &ay);
  EXPECT_EQ(a.findSystem<Noting<'x'>>(), &ax);
  EXPECT_EQ(b.findSystem<Noting<'x'>>(), &bx);
  // findSystem looks without making anything: the earlier lookup of y in b left no service behind.
  EXPECT_EQ(b.findSystem<Noting<'y'>>(), nullptr);
  auto noted = [](TestWorld& w) {
    std::string s;
    for (const auto& line : w.log().lines()) s += line.text;
    return s;
  };
  a.Step(1 / 60.f);
  b.Step(1 / 60.f);
  EXPECT_EQ(noted(a), "yx");
  EXPECT_EQ(noted(b), "x");
}

TEST(Worlds, AStaticInstanceReadsNoneOnceItsObjectIsGone) {
  TestWorld world;
  auto& o = world.CreateObject("a");
  o.AddComponent<Counter>();
  // No frame runs between Destroy and the read, and Counter has no code that clears the static, so
  // the Ref itself has to read as none.
  world.Destroy(o);
  EXPECT_FALSE(Counter::instance.get());
}

class DataFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep runs side by side out of each other's folder.
    dir = std::filesystem::temp_directory_path() / ("bf-prefs-" + std::to_string(::getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  WorldOptions Options() {
    auto o = TestWorld::Quiet();
    o.dataDir = dir;
    return o;
  }
  std::filesystem::path dir;
};

TEST_F(DataFolder, PreferencesSurviveARestartOfTheWorld) {
  {
    TestWorld world(Options());
    world.prefs().SetInt("level", 7);
    world.prefs().SetFloat("volume", 0.25f);
    world.prefs().SetString("name", "Survivor 12");
    // Set, delete, set again: the last write has to win over both the old value and the deletion.
    world.prefs().DeleteKey("name");
    world.prefs().SetString("name", "Survivor 13");
    world.Step(1 / 60.f);
    world.prefs().SetInt("unsaved frame", 1);  // saved when the world closes
  }
  TestWorld again(Options());
  EXPECT_EQ(again.prefs().GetInt("level"), 7);
  EXPECT_FLOAT_EQ(again.prefs().GetFloat("volume"), 0.25f);
  EXPECT_EQ(again.prefs().GetString("name"), "Survivor 13");
  EXPECT_EQ(again.prefs().GetInt("unsaved frame"), 1);
  EXPECT_EQ(again.prefs().GetString("level"), "") << "another kind reads empty";
}

TEST_F(DataFolder, AnUnreadableFileIsMovedAsideAndAFreshOneStarts) {
  std::filesystem::create_directories(dir);
  { std::ofstream(dir / "prefs.db") << "this is not a database, not even close to one, and long enough to matter"; }
  {
    // The log is read before any preference is touched, so the file is moved while the world is
    // being constructed.
    TestWorld world(Options());
    EXPECT_TRUE(world.log().Contains("is unreadable; moved aside"));
    world.prefs().SetInt("fresh", 1);
  }
  int aside = 0;
  for (auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().find("prefs.db.unreadable-") == 0) ++aside;
  EXPECT_EQ(aside, 1) << "the old file is kept, not deleted";
  TestWorld again(Options());
  EXPECT_EQ(again.prefs().GetInt("fresh"), 1);
  EXPECT_FALSE(again.log().Contains("unreadable"));
}

}  // namespace
