/*
 * Works the widgets of a loaded scene both by name, through UiSystem, and with a simulated mouse.
 * The scene's widgets call UiProbe, which appends the arguments to its vectors, so a test can
 * check which calls came, in what order and how many. Mouse input takes effect only as frames are
 * stepped, while the calls by name are checked straight after they return. Each test loads the
 * scene afresh, so changes to its objects do not carry over.
 */
#include <gtest/gtest.h>

#include "platform/field_codec.h"
#include "platform/test_world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"

namespace {

using platform::ui::UiSystem;

// Records what the widgets of the test scene called.
class UiProbe : public platform::Behaviour {
 public:
  std::vector<int> pressed;
  std::vector<float> changed;
  std::vector<bool> switched;
  std::vector<int> chosen;
  std::vector<std::string> entered;
  void Pressed(int code) { pressed.push_back(code); }
  void Changed(float v) { changed.push_back(v); }
  void Switched(bool on) { switched.push_back(on); }
  void Chosen(int i) { chosen.push_back(i); }
  void Entered(std::string text) { entered.push_back(std::move(text)); }
  // The strings are the names the methods are registered under. They are separate from the C++
  // names, so a renamed method must keep its string for the bindings to find it.
  static void Describe(platform::TypeInfo<UiProbe>& t) {
    t.message("Pressed", &UiProbe::Pressed)
        .message("Changed", &UiProbe::Changed)
        .message("Switched", &UiProbe::Switched)
        .message("Chosen", &UiProbe::Chosen)
        .message("Entered", &UiProbe::Entered);
  }
};
PLATFORM_COMPONENT(UiProbe);

class Widgets : public ::testing::Test {
 protected:
  // Loading happens here and not in a constructor because a fatal assertion needs a function
  // returning void. If it fails, the test body is skipped and the null probe is never used.
  void SetUp() override {
    ASSERT_TRUE(world.Load("tests/ui/widgets"));
    probe = &world.Find<UiProbe>();
  }
  UiSystem& ui() { return world.system<UiSystem>(); }
  platform::GameObject& object(const char* name) { return *world.Find(name); }
  // A click of the mouse at the centre of the object, over two frames.
  void ClickOn(const char* name) {
    // The click goes to a point, not to the named object, so something drawn over that point can
    // take it.
    world.input().SetMousePosition(platform::ui::ScreenRectOf(object(name)).center());
    world.input().TapMouseButton(0);
    world.StepFrames(2);
  }

  platform::TestWorld world;
  UiProbe* probe = nullptr;
};

TEST_F(Widgets, ShowTheTextsOfShownCanvasesInSortingOrderWithoutMarkup) {
  EXPECT_EQ(ui().CanvasesOnScreen(), (std::vector<std::string>{"Menu", "Board", "Popup"})) << "a canvas group at alpha 0 hides";
  auto texts = ui().TextsOnScreen();
  EXPECT_EQ(texts.front(), "Main menu");
  EXPECT_EQ(texts.back(), "Hello");
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "High"), 1) << "the dropdown's caption shows its choice";
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Invisible"), 0);

  // Order 9 is above the other two, so Menu goes from first to last.
  object("Menu").GetComponent<platform::ui::Canvas>()->sortingOrder = 9;
  EXPECT_EQ(ui().CanvasesOnScreen(), (std::vector<std::string>{"Board", "Popup", "Menu"}));
  // Disabling the canvas hides the text inside it although the text's own object stays active.
  object("Popup").GetComponent<platform::ui::Canvas>()->SetEnabled(false);
  EXPECT_FALSE(ui().IsShown("PopupText"));
  EXPECT_EQ(ui().ShownText("Title"), "Main menu");
  object("Title").SetActive(false);
  // A text that is not shown reads as an empty string.
  EXPECT_EQ(ui().ShownText("Title"), "");
}

TEST_F(Widgets, PressingAButtonByNameCallsItsBindingsAndListenersOnlyWhileItCanBeUsed) {
  int heard = 0;
  auto& play = *object("Play").GetComponent<platform::ui::Button>();
  int id = play.onClick.AddListener([&](const platform::Args&) { ++heard; });
  EXPECT_TRUE(ui().Press("Play"));
  EXPECT_EQ(probe->pressed, std::vector<int>{7});
  EXPECT_EQ(heard, 1);
  // The listener holds a reference to the local counter, while the button lives in the fixture's
  // world and outlasts it.
  play.onClick.RemoveListener(id);

  EXPECT_FALSE(ui().Press("Locked")) << "not interactable";
  // The group sits on Menu, not on the button, and still locks Play.
  object("Menu").AddComponent<platform::ui::CanvasGroup>().interactable = false;
  EXPECT_FALSE(ui().Press("Play")) << "a group locks its controls";
  EXPECT_FALSE(ui().Press("Nowhere"));
  // The three refused presses added nothing to the record.
  EXPECT_EQ(probe->pressed, std::vector<int>{7});
  EXPECT_EQ(heard, 1);
}

TEST_F(Widgets, TheMouseClicksTheTopmostControlUnderIt) {
  ClickOn("Play");
  EXPECT_TRUE(probe->pressed.empty()) << "the popup's text covers the screen and takes the click";
  // With the popup inactive, the same click at the same point reaches the button.
  object("Popup").SetActive(false);
  ClickOn("Play");
  EXPECT_EQ(probe->pressed, std::vector<int>{7});
  ClickOn("Sound");
  // The toggle starts on, so the first click switches it off.
  EXPECT_EQ(probe->switched, std::vector<bool>{false});
  EXPECT_FALSE(object("Check").GetComponent<platform::ui::Image>()->enabled()) << "the checkmark goes with the state";

  // Pressing on the slider and dragging moves it; letting go elsewhere clicks nothing.
  platform::ui::Rect bar = platform::ui::ScreenRectOf(object("Volume"));
  // Points at 20% and 90% of the bar give the values 2 and 9 on a slider whose top is 10.
  world.input().SetMousePosition({bar.x + bar.width * 0.2f, bar.center().y});
  // The button is held by hand instead of tapped, with a frame stepped after each change, so that
  // press, drag and release are seen separately.
  world.input().SetMouseButton(0, true);
  world.StepFrames(1);
  world.input().SetMousePosition({bar.x + bar.width * 0.9f, bar.center().y});
  world.StepFrames(1);
  world.input().SetMouseButton(0, false);
  world.StepFrames(1);
  // Two values and no third: the release itself changes nothing.
  EXPECT_EQ(probe->changed, (std::vector<float>{2, 9}));
}

TEST_F(Widgets, SceneBoundPointerEventsFollowTheMouseAndTheClickCarriesItsTime) {
  object("Popup").SetActive(false);
  world.StepFrames(10);
  EXPECT_TRUE(probe->pressed.empty()) << "a mouse that never moved is over nothing";
  world.input().SetMousePosition({20, 20});
  world.StepFrames(1);
  world.input().TapMouseButton(0);
  world.StepFrames(2);
  // Read right after the frames of the click, because another frame would move the clock past the
  // time the click carried.
  float releasedAt = world.time().unscaledTime();
  world.input().SetMousePosition({200, 200});
  world.StepFrames(1);
  EXPECT_EQ(probe->pressed, (std::vector<int>{1, 3, 4, 2})) << "enter, down, up, exit: an invisible image still takes the pointer";
  // Fatal on failure because the first element is read next.
  ASSERT_EQ(probe->changed.size(), 1u);
  EXPECT_FLOAT_EQ(probe->changed[0], releasedAt);
}

TEST_F(Widgets, SlidersDropdownsAndInputFieldsWorkedByName) {
  EXPECT_TRUE(ui().DragSlider("Volume", 7.6f));
  EXPECT_EQ(probe->changed.back(), 8) << "whole numbers";
  // A value past the end of the slider stops at its end, 10.
  EXPECT_TRUE(ui().DragSlider("Volume", 50));
  EXPECT_EQ(probe->changed.back(), 10);

  EXPECT_TRUE(ui().Choose("Quality", 0));
  EXPECT_EQ(probe->chosen, std::vector<int>{0});
  EXPECT_EQ(ui().ShownText("Caption"), "Low");
  EXPECT_FALSE(ui().Choose("Quality", 2));

  auto& password = *object("Password").GetComponent<platform::ui::InputField>();
  EXPECT_TRUE(ui().IsShown("Hint"));
  EXPECT_TRUE(ui().Type("Password", "secret99"));
  EXPECT_TRUE(password.isFocused());
  // Two of the eight typed characters are dropped, and the six stars below follow the stored text,
  // not the typed one.
  EXPECT_EQ(password.text(), "secret") << "six characters at most";
  EXPECT_EQ(ui().ShownText("Typed"), "******") << "a password never shows";
  EXPECT_FALSE(object("Hint").GetComponent<platform::ui::Text>()->enabled());

  // Focus moves to the next field; the first one's edit ends.
  EXPECT_TRUE(ui().Type("Name", "<b>Ann</b>"));
  EXPECT_FALSE(password.isFocused());
  // The text is reported when the edit ends, not while typing, so the field that still has focus
  // has added nothing yet.
  EXPECT_EQ(probe->entered, std::vector<std::string>{"secret"});
  EXPECT_EQ(ui().ShownText("NameText"), "<b>Ann</b>") << "typed markup is shown as typed";
}

}  // namespace
