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

TEST(Events, SceneBindingsCallComponentMethodsWithTheirFixedOrTheEventsArguments) {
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
  copy.GetComponent<Clicker>()->onClick.Invoke({platform::Value(2.0f)});
  EXPECT_FLOAT_EQ(target.lastValue, 2.0f);
}

}  // namespace
