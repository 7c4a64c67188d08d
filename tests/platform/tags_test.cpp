// Searches by tag see tags set, objects made, switched off and on, and destroyed at once, and find the first in
// the order of the hierarchy, however the objects were made or tagged.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/test_world.h"

namespace {

using platform::GameObject;
using platform::TestWorld;

std::vector<std::string> Names(TestWorld& world, const char* tag) {
  std::vector<std::string> names;
  for (const auto& o : world.FindGameObjectsWithTag(tag)) names.push_back(o->name());
  return names;
}

TEST(Tags, SearchesFollowTagsAndObjectsAtOnce) {
  TestWorld world;
  EXPECT_FALSE(world.FindWithTag("Player"));
  GameObject& first = world.CreateObject("first");
  first.SetTag("Player");
  EXPECT_EQ(world.FindWithTag("Player").get(), &first);

  // The player dies and comes back as a copy of what he was.
  GameObject& respawned = world.Instantiate(first);
  world.Destroy(first);
  EXPECT_EQ(world.FindWithTag("Player").get(), &respawned);
  respawned.SetActive(false);
  EXPECT_FALSE(world.FindWithTag("Player"));
  respawned.SetActive(true);
  respawned.SetTag("Untagged");
  EXPECT_FALSE(world.FindWithTag("Player"));
  respawned.SetTag("Player");
  EXPECT_EQ(world.FindWithTag("Player").get(), &respawned);
  world.StepFrames(1);
  EXPECT_EQ(world.FindWithTag("Player").get(), &respawned);

  // Under a parent switched off, and again on.
  GameObject& holder = world.CreateObject("holder");
  GameObject& child = world.CreateObject("child");
  child.transform().SetParent(&holder.transform());
  child.SetTag("Respawn");
  holder.SetActive(false);
  EXPECT_FALSE(world.FindWithTag("Respawn"));
  holder.SetActive(true);
  EXPECT_EQ(world.FindWithTag("Respawn").get(), &child);
  world.DestroyImmediate(holder);
  EXPECT_FALSE(world.FindWithTag("Respawn"));
}

TEST(Tags, SeveralComeInHierarchyOrder) {
  TestWorld world;
  GameObject& a = world.CreateObject("a");
  GameObject& b = world.CreateObject("b");
  GameObject& c = world.CreateObject("c");
  c.SetTag("Enemy");
  b.SetTag("Enemy");
  a.SetTag("Enemy");
  EXPECT_EQ(Names(world, "Enemy"), (std::vector<std::string>{"a", "b", "c"}));
  c.transform().SetAsFirstSibling();
  EXPECT_EQ(world.FindWithTag("Enemy").get(), &c);
  a.transform().SetParent(&c.transform());
  EXPECT_EQ(Names(world, "Enemy"), (std::vector<std::string>{"c", "a", "b"})) << "a child comes right after its parent";
  world.DontDestroyOnLoad(c);
  EXPECT_EQ(Names(world, "Enemy"), (std::vector<std::string>{"b", "c", "a"})) << "the scene's before the persistent ones";

  // Many: the same order.
  std::vector<std::string> crates;
  for (int i = 0; i < 40; ++i) {
    GameObject& crate = world.CreateObject("crate " + std::to_string(i));
    crate.SetTag("Crate");
    crates.push_back(crate.name());
  }
  EXPECT_EQ(Names(world, "Crate"), crates);
  world.Destroy(*world.Find("crate 7"));
  crates.erase(crates.begin() + 7);
  EXPECT_EQ(Names(world, "Crate"), crates);
  EXPECT_EQ(world.FindWithTag("Crate")->name(), "crate 0");
}

}  // namespace
