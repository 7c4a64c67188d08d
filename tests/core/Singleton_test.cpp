#include <gtest/gtest.h>

#include "core/Singleton.h"
#include "platform/test_world.h"

namespace {

class Spawner : public game::Harrowgate::Utilities::Singleton<Spawner> {
 public:
  int id = 0;
};

TEST(Singleton, FindsTheSceneInstanceOnDemandAndNeverCreatesOne) {
  platform::TestWorld world;
  EXPECT_EQ(Spawner::Instance(), nullptr);
  EXPECT_EQ(world.FindObjectsOfType<Spawner>().size(), 0u) << "a read creates nothing";

  auto& first = world.CreateObject("a").AddComponent<Spawner>();
  first.id = 1;
  auto& second = world.CreateObject("b").AddComponent<Spawner>();
  second.id = 2;
  ASSERT_NE(Spawner::Instance(), nullptr) << "a later read searches again";
  EXPECT_EQ(Spawner::Instance()->id, 1);
  world.Destroy(second.gameObject());
  EXPECT_EQ(Spawner::Instance()->id, 1) << "kept while it lives";
  world.Destroy(first.gameObject());
  EXPECT_EQ(Spawner::Instance(), nullptr);
}

TEST(Singleton, EachWorldHasItsOwn) {
  platform::TestWorld a;
  a.CreateObject("a").AddComponent<Spawner>().id = 1;
  platform::TestWorld b;
  b.CreateObject("b").AddComponent<Spawner>().id = 2;
  a.MakeCurrent();
  EXPECT_EQ(Spawner::Instance()->id, 1);
  b.MakeCurrent();
  EXPECT_EQ(Spawner::Instance()->id, 2);
}

}  // namespace
