/*
 * Checks a singleton that is looked up among the scene's components: a read finds an existing one
 * or returns null, keeps what it found while that lives, and searches again afterwards. The answer
 * depends on which world is current.
 */
#include <gtest/gtest.h>

#include "core/Singleton.h"
#include "platform/test_world.h"

namespace {

// Passes itself to the base, which then searches for this type. The id tells two instances apart.
class Lookout : public game::Harrowgate::Utilities::Singleton<Lookout> {
 public:
  int id = 0;
};

TEST(Singleton, FindsTheSceneInstanceOnDemandAndNeverCreatesOne) {
  platform::TestWorld world;
  EXPECT_EQ(Lookout::Instance(), nullptr);
  EXPECT_EQ(world.FindObjectsOfType<Lookout>().size(), 0u) << "a read creates nothing";

  auto& first = world.CreateObject("a").AddComponent<Lookout>();
  first.id = 1;
  auto& second = world.CreateObject("b").AddComponent<Lookout>();
  second.id = 2;
  ASSERT_NE(Lookout::Instance(), nullptr) << "a later read searches again";
  EXPECT_EQ(Lookout::Instance()->id, 1);
  world.Destroy(second.gameObject());
  EXPECT_EQ(Lookout::Instance()->id, 1) << "kept while it lives";
  // The second one is already gone, so anything but null here would be a destroyed object still
  // being remembered.
  world.Destroy(first.gameObject());
  EXPECT_EQ(Lookout::Instance(), nullptr);
}

TEST(Singleton, EachWorldHasItsOwn) {
  platform::TestWorld a;
  a.CreateObject("a").AddComponent<Lookout>().id = 1;
  platform::TestWorld b;
  b.CreateObject("b").AddComponent<Lookout>().id = 2;
  a.MakeCurrent();
  EXPECT_EQ(Lookout::Instance()->id, 1);
  b.MakeCurrent();
  EXPECT_EQ(Lookout::Instance()->id, 2);
}

}  // namespace
