/*
 * Checks that an Event runs both the calls bound in scene data and the listeners added in code,
 * and that it survives a handler that replaces the scene it lives in. Clicker owns the event, the
 * probe records what reaches it, and Reloader is the handler that loads a scene in the middle of
 * an Invoke.
 */
#include <gtest/gtest.h>

#include "platform/field_codec.h"
#include "platform/test_world.h"
#include "probe.h"

namespace {

class Clicker : public platform::Behaviour {
 public:
  platform::Event onClick;
  static void Describe(platform::TypeInfo<Clicker>& t) { t.field("onClick", &Clicker::onClick); }
};
PLATFORM_COMPONENT(Clicker);

// A click handler that replaces the scene holding it, and then still counts, as a restart button's does.
class Reloader : public platform::Behaviour {
 public:
  int reloads = 0;
  static void Describe(platform::TypeInfo<Reloader>& t) { t.message("Reload", &Reloader::Reload); }
  void Reload() {
    world().scenes().LoadFile("tests/event_bindings");
    // Written after the load, so this object has to stay alive until the call returns even though
    // its scene has been replaced.
    ++reloads;
  }
};
PLATFORM_COMPONENT(Reloader);

TEST(Events, SceneBindingsCallComponentMethodsWithTheirFixedOrTheEventsArguments) {
  // The record of calls lives outside the world, so entries from earlier tests have to go first.
  probe::Calls().clear();
  platform::TestWorld world;
  ASSERT_TRUE(world.Load("tests/event_bindings"));
  auto& clicker = world.Find<Clicker>();
  auto& target = world.Find<probe::Probe>();
  int heard = 0;
  int id = clicker.onClick.AddListener([&](const platform::Args&) { ++heard; });
  clicker.onClick.Invoke({platform::Value(9.0f)});
  EXPECT_EQ(target.received, 2);
  EXPECT_FLOAT_EQ(target.lastValue, 9.0f) << "the second call passes the event's own argument";
  EXPECT_EQ(probe::CallsOf("target").back(), "Ping");
  EXPECT_EQ(heard, 1);
  clicker.onClick.RemoveListener(id);
  clicker.onClick.Invoke({platform::Value(1.0f)});
  EXPECT_EQ(heard, 1);

  // A copy of the button keeps pointing at the same target outside the copy.
  auto& copy = world.Instantiate(clicker.gameObject());
  // 2 has not been sent before, so finding it at the target shows that the copy's binding led
  // there.
  copy.GetComponent<Clicker>()->onClick.Invoke({platform::Value(2.0f)});
  EXPECT_FLOAT_EQ(target.lastValue, 2.0f);
}

TEST(Events, AClickOutsideAFrameThatReplacesTheSceneHoldingTheButtonEndsWholeAndTheOldButtonGoesAfter) {
  platform::TestWorld world;
  ASSERT_TRUE(world.Load("tests/event_bindings"));
  auto& button = world.CreateObject("Restart");
  auto& clicker = button.AddComponent<Clicker>();
  auto& reloader = button.AddComponent<Reloader>();
  // The same kind of binding a scene holds: target object, component name, method name and no
  // fixed argument.
  clicker.onClick.calls.push_back({platform::Ref<platform::GameObject>(button), "Reloader", "Reload", std::nullopt});
  int heard = 0;
  clicker.onClick.AddListener([&](const platform::Args&) { ++heard; });
  // The Ref turns false once its object is destroyed, while the plain reference could no longer be
  // used after the Invoke.
  platform::Ref<Reloader> held(reloader);
  clicker.onClick.Invoke();
  EXPECT_EQ(heard, 1) << "the listeners run after the call that replaced the scene";
  EXPECT_FALSE(held) << "the old button went with its scene";
  EXPECT_FALSE(world.Find("Restart"));
  EXPECT_TRUE(world.FindObjectOfType<Clicker>()) << "the new scene is in place";
}

}  // namespace
