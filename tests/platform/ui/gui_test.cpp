/*
 * Checks the immediate-mode GUI by running draw calls inside a component's OnGUI and reading back
 * the items that a stepped frame left in GuiSystem. Tests hand Paint a lambda, step the TestWorld
 * and compare texts, rectangles, colours and styles; one loads a scene instead, so that the skin
 * comes from its data. The lambdas capture locals of the test by reference, which carries input
 * into a frame and results such as clicks or the scroll offset out of it. Input is therefore set
 * first and its effect read only after a step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/field_codec.h"
#include "platform/resources.h"
#include "platform/test_world.h"
#include "platform/ui/gui.h"

namespace {

namespace gui = platform::gui;
using gui::GuiItem;
using gui::Rect;

// Draws whatever the test gives it in the GUI pass.
class Painter : public platform::Behaviour {
 public:
  // Empty until Paint fills it, hence the check in OnGUI: calling an empty std::function throws.
  std::function<void()> draw;
  void OnGUI() override {
    if (draw) draw();
  }
};

// A component whose skin a scene sets.
class SkinHolder : public platform::Behaviour {
 public:
  gui::GUISkin guiSKin;
  // Registers the skin under the name by which scene data can set it.
  static void Describe(platform::TypeInfo<SkinHolder>& t) { t.field("guiSKin", &SkinHolder::guiSKin); }
  void OnGUI() override {
    gui::SetSkin(guiSKin);
    gui::Label({0, 0, 100, 20}, "plain");
    gui::Box({0, 20, 100, 20}, "framed");
    gui::Label({0, 40, 100, 20}, "<b>Title</b>", guiSKin.GetStyle("Title"));
  }
};
PLATFORM_COMPONENT(SkinHolder);

class Gui : public ::testing::Test {
 protected:
  // The lambda may refer to locals of the test body, which die before the fixture's world does, so
  // frames may be stepped only while those locals are in scope.
  Painter& Paint(std::function<void()> draw) {
    auto& p = world.CreateObject("painter").AddComponent<Painter>();
    p.draw = std::move(draw);
    return p;
  }
  gui::GuiSystem& system() { return world.system<gui::GuiSystem>(); }
  std::vector<std::string> Texts() { return system().TextsOnScreen(); }

  platform::TestWorld world;
};

TEST_F(Gui, DrawsByDepthThenWindowsThenCallOrderWithTheColourAndSkinOfTheMoment) {
  world.screen() = {1920, 1080};
  gui::GUISkin big;
  big.label.fontSize = 30;
  Paint([&] {
    gui::SetSkin(big);
    // Rich text drops the tags from the shown text, so the item is found as "PROTECTED", and its
    // fontSize stays the skin's 30, not the tag's 32.
    gui::Label({5, gui::ScreenHeight() - 38.0f, 300, 50}, "<size=32><color=yellow>PROTECTED</color></size>");
    gui::Window(1, {100, 100, 200, 100}, [](int) { gui::Label({10, 30, 100, 20}, "inside"); }, "Menu");
    gui::Label({0, 0, 10, 10}, "hidden", big.label);
  });
  Paint([&] {
    // The greater depth draws first, so this overlay comes out at the back although its painter
    // was made after the first one.
    gui::SetDepth(10);
    gui::SetColor({1, 1, 1, 0.5f});
    gui::Box({0, 0, static_cast<float>(gui::ScreenWidth()), static_cast<float>(gui::ScreenHeight())}, "overlay");
  });
  // Starts at x 2000 on a screen 1920 wide, so the expected texts leave it out.
  Paint([&] { gui::Label({2000, 0, 10, 10}, "off screen"); });
  auto icon = world.resources().LoadContent<platform::Texture>("tests/project/resources/icons/2");
  Paint([&] { gui::DrawTexture({50, 60, 300, 20}, icon); });
  // Two frames, so that the half-transparent colour set in the first would show in the second if
  // it were carried over.
  world.StepFrames(2);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"overlay", "PROTECTED", "hidden", "Menu", "inside"}));
  const auto& drawn = system().drawn();
  EXPECT_FLOAT_EQ(drawn[0].color.a, 0.5f);
  EXPECT_EQ(drawn[0].rect, (Rect{0, 0, 1920, 1080}));
  const GuiItem& name = *system().Find("PROTECTED");
  EXPECT_EQ(name.rect.y, 1042) << "placed from the screen size";
  EXPECT_EQ(name.fontSize, 30);
  EXPECT_EQ(name.color, platform::Color::White()) << "the colour starts afresh for every frame";
  EXPECT_EQ(system().Find("inside")->rect, (Rect{110, 130, 100, 20})) << "window bodies draw relative to the window";
  auto texture = std::find_if(drawn.begin(), drawn.end(), [](const GuiItem& i) { return i.kind == GuiItem::Kind::Texture; });
  ASSERT_NE(texture, drawn.end());
  EXPECT_EQ(texture->texture, icon);
  EXPECT_EQ(texture->rect, (Rect{50, 60, 300, 20})) << "stretched over its rectangle";
}

TEST_F(Gui, ScenesSetSkinsStyleByStyleWithNamedCustomStyles) {
  ASSERT_TRUE(world.Load("tests/ui/skin"));
  world.StepFrames(1);
  const GuiItem& plain = *system().Find("plain");
  EXPECT_EQ(plain.fontSize, 18);
  EXPECT_EQ(plain.textColor, platform::Color::Red());
  EXPECT_EQ(plain.alignment, gui::TextAnchor::UpperLeft) << "what the scene leaves out keeps its default";
  EXPECT_EQ(system().Find("framed")->texture->name(), "1");
  const GuiItem& title = *system().Find("<b>Title</b>");
  EXPECT_EQ(title.fontSize, 24);
  EXPECT_EQ(title.alignment, gui::TextAnchor::MiddleCenter);
  // Compares addresses: an unknown style name yields the skin's own label style, not a copy of it.
  EXPECT_EQ(&world.Find<SkinHolder>().guiSKin.GetStyle("nothing"), &world.Find<SkinHolder>().guiSKin.label);
}

TEST_F(Gui, LayoutAreasRowsSpacesAndWindowsInFront) {
  bool started = false;
  Paint([&] {
    gui::layout::BeginArea({10, 300, 300, 200});
    // Elements stand 4 apart. "first" covers 300 to 330, so "second" starts at 334 and ends at
    // 364; the space of 10 and another gap put the row at 378. Its height of 20 and one more gap
    // give 402 for "after". Across the row, "left" ends at 110 and "right" starts at 114.
    gui::layout::Box("first", {300, 30});
    gui::layout::Box("second", {300, 30});
    gui::layout::Space(10);
    gui::layout::BeginHorizontal();
    gui::layout::Box("left", {100, 20});
    gui::layout::Box("right", {50, 20});
    gui::layout::EndHorizontal();
    gui::layout::Label("after");
    gui::layout::EndArea();
    gui::Window(2, {0, 0, 100, 100}, [](int) {}, "Back");
    gui::Window(3, {0, 0, 500, 300}, [&](int) {
      gui::layout::Space(10);
      if (gui::layout::Button("Start Game")) started = true;
    }, "Main Menu");
  });
  world.StepFrames(1);
  auto at = [&](const char* text) { return system().Find(text)->rect; };
  EXPECT_EQ(at("first"), (Rect{10, 300, 300, 30}));
  EXPECT_EQ(at("second").y, 334);
  EXPECT_EQ(at("left"), (Rect{10, 378, 100, 20}));
  EXPECT_EQ(at("right").x, 114);
  EXPECT_EQ(at("after").y, 402) << "below the row";
  EXPECT_EQ(at("after").width, 300) << "a column's element spans it";
  EXPECT_EQ(at("Start Game").y, 30) << "under the title, after the space";
  EXPECT_EQ(Texts().back(), "Start Game") << "the newest window is in front";

  // Window 2 has an empty body, so once it is in front its title is the last text drawn.
  gui::BringWindowToFront(2);
  // started is set only inside the window's body, so a frame is stepped before it is read.
  EXPECT_TRUE(system().Press("Start Game"));
  world.StepFrames(1);
  EXPECT_TRUE(started);
  EXPECT_EQ(Texts().back(), "Back");
  EXPECT_FALSE(system().Press("Quit"));
}

TEST_F(Gui, TheMouseClicksButtonsAndScrollsViewsThatClipTheirContent) {
  int clicks = 0;
  platform::vec2 scroll{0, 0};
  Paint([&] {
    if (gui::Button({100, 100, 80, 30}, "Go")) ++clicks;
    gui::layout::BeginArea({0, 200, 200, 100});
    // The view keeps no offset for the caller: the returned value must be stored and passed in
    // again next frame, or the scrolling would be lost.
    scroll = gui::layout::BeginScrollView(scroll);
    for (int i = 0; i < 10; ++i) gui::layout::Label("line " + std::to_string(i), {0, 20});
    gui::layout::EndScrollView();
    gui::layout::EndArea();
  });
  world.StepFrames(1);
  // The mouse's y counts from the bottom of the 720-pixel screen.
  world.input().SetMousePosition({120, 720 - 110});
  world.input().TapMouseButton(0);
  world.StepFrames(2);
  EXPECT_EQ(clicks, 1);
  auto texts = Texts();
  EXPECT_EQ(texts.front(), "Go");
  EXPECT_EQ(texts.back(), "line 4") << "rows below the view are clipped";

  world.input().SetMousePosition({50, 720 - 250});
  world.input().Scroll(-3);
  world.StepFrames(2);
  EXPECT_EQ(scroll.y, 60);
  EXPECT_EQ(Texts()[1], "line 2");
  world.input().Scroll(-100);
  world.StepFrames(2);
  EXPECT_EQ(scroll.y, 240 - 100) << "no further than the content";
}

TEST_F(Gui, EveryFrameShowsExactlyItsOwnItemsInOrderWhateverTheLastFrameDrew) {
  struct Frame {
    std::vector<std::pair<int, std::string>> draws;  // depth, text, in call order
    std::vector<std::string> shown;
  };
  // The item counts go 4, 1, 5, 2, 3, so anything left over from a longer frame would show in a
  // shorter one. In the third, depths 1, 2, 3, 0, 3 give h and j in call order, then g, f and i.
  const std::vector<Frame> frames = {
      {{{0, "a"}, {5, "b"}, {0, "c"}, {5, "d"}}, {"b", "d", "a", "c"}},
      {{{0, "e"}}, {"e"}},
      {{{1, "f"}, {2, "g"}, {3, "h"}, {0, "i"}, {3, "j"}}, {"h", "j", "g", "f", "i"}},
      {{{0, "k"}, {0, "l"}}, {"k", "l"}},
      {{{-2, "m"}, {7, "n"}, {-2, "o"}}, {"n", "m", "o"}},
  };
  // Shared with the painter, which reads frames[now] while the world steps; it must stay below
  // frames.size() whenever a frame runs.
  size_t now = 0;
  Paint([&] {
    for (const auto& [depth, text] : frames[now].draws) {
      gui::SetDepth(depth);
      gui::Label({0, 0, 10, 10}, text);
    }
  });
  for (; now < frames.size(); ++now) {
    world.StepFrames(1);
    EXPECT_EQ(Texts(), frames[now].shown) << "frame " << now;
    EXPECT_EQ(system().drawn().size(), frames[now].shown.size()) << "frame " << now;
  }
}

TEST_F(Gui, MarkupShowsStrippedInRichStylesAndAsWrittenInPlainOnesFrameAfterFrame) {
  struct Frame {
    std::string text;
    bool rich;
    std::string shown;
  };
  // The same text returns with the other setting right after it was shown, so a result remembered
  // by text alone would fail. "a < b" holds no tag and stays whole even in a rich style.
  const std::vector<Frame> frames = {
      {"<b>x</b>", true, "x"},   {"<b>x</b>", true, "x"},  {"<b>x</b>", false, "<b>x</b>"},
      {"<b>x</b>", true, "x"},   {"<i>y</i>", true, "y"},  {"a < b", true, "a < b"},
      {"<i>y</i>", false, "<i>y</i>"}, {"<i>y</i>", false, "<i>y</i>"}, {"<i>y</i>", true, "y"},
  };
  size_t now = 0;
  Paint([&] {
    gui::GUIStyle style;
    style.richText = frames[now].rich;
    gui::Label({0, 0, 10, 10}, frames[now].text, style);
  });
  for (; now < frames.size(); ++now) {
    world.StepFrames(1);
    EXPECT_EQ(Texts(), std::vector<std::string>{frames[now].shown}) << "frame " << now;
  }
}

}  // namespace
