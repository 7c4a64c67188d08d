/*
 * Checks where UI rectangles, layout groups, scroll views and canvases end up after the hierarchy
 * changes. Each test starts from the same loaded scene on a 1000 by 500 screen, adds or moves
 * objects, and reads the result through screen rectangles, anchored positions or the UiSystem's
 * list of canvases. Groups do their placing when a frame is stepped, on Refresh or on a forced
 * rebuild, so positions are read after one of these; screen rectangles and the canvas list are
 * also read straight after a change. Screen y grows upwards, so a column's later children have
 * smaller y values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/test_world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_system.h"

namespace {

using platform::GameObject;
using platform::vec2;
using platform::ui::Rect;
using platform::ui::RectTransform;
using platform::ui::ScreenRectOf;

// SetUp fixes the screen size that the expected rectangles are worked out from, and its ASSERT
// keeps a test body from running if the scene fails to load.
class Layout : public ::testing::Test {
 protected:
  void SetUp() override {
    world.screen() = {1000, 500};
    ASSERT_TRUE(world.Load("tests/ui/layout"));
  }
  // The name must belong to an object in the world, since the result of Find is dereferenced
  // unchecked.
  Rect RectOf(const char* name) { return ScreenRectOf(*world.Find(name)); }
  RectTransform& Rt(const char* name) { return *world.Find(name)->GetComponent<RectTransform>(); }
  // A root canvas named "Canvas X", under parent if given.
  GameObject& MakeCanvas(const char* name, GameObject* parent = nullptr) {
    GameObject& o = world.CreateObject(name);
    // The parent is set before the components are added, so under a switched-off parent the Canvas
    // joins an object that is already inactive.
    if (parent) o.transform().SetParent(&parent->transform());
    o.AddComponent<RectTransform>();
    o.AddComponent<platform::ui::Canvas>();
    return o;
  }
  // The X of each "Canvas X" on screen, in drawing order.
  std::vector<std::string> CanvasesMadeHere() {
    std::vector<std::string> names;
    for (auto& n : world.system<platform::ui::UiSystem>().CanvasesOnScreen())
      if (n.starts_with("Canvas ")) names.push_back(n.substr(7));
    return names;
  }
  using Names = std::vector<std::string>;
  // A 100 x 100 vertical group under parent, and a 20 x 10 cell added to it.
  GameObject& Column(GameObject& parent) {
    GameObject& column = world.CreateObject("Column");
    column.transform().SetParent(&parent.transform());
    column.AddComponent<RectTransform>().sizeDelta = {100, 100};
    column.AddComponent<platform::ui::VerticalLayoutGroup>();
    return column;
  }
  // With cells of 20 x 10 and no spacing, the column puts their centres at (10, -5), (10, -15),
  // (10, -25) from its top left corner. A cell that no group has placed stays at (0, 0), which is
  // how the tests tell the two apart.
  RectTransform* Cell(GameObject& column) {
    GameObject& c = world.CreateObject("Cell");
    c.transform().SetParent(&column.transform());
    auto& rect = c.AddComponent<RectTransform>();
    rect.sizeDelta = {20, 10};
    return &rect;
  }

  platform::TestWorld world;
};

TEST_F(Layout, RectanglesFollowTheirAnchorsAndConvertScreenPoints) {
  // From the top right of 1000 x 500: x is 1000 - 10 - 100 = 890 and y is 500 - 10 - 50 = 440.
  EXPECT_EQ(RectOf("Corner"), (Rect{890, 440, 100, 50})) << "top right, 10 pixels in";
  EXPECT_EQ(RectOf("Inner"), (Rect{900, 450, 80, 30})) << "stretched with a 10 pixel margin";
  world.screen() = {800, 600};
  EXPECT_EQ(RectOf("Corner"), (Rect{690, 540, 100, 50})) << "anchored to the screen, it follows its size";

  RectTransform& corner = Rt("Corner");
  // The pivot lies at (790, 590) on the 800 x 600 screen, so (700, 560) is 90 to the left of it
  // and 30 below.
  EXPECT_EQ(corner.ScreenPointToLocalPoint({700, 560}), vec2(-90, -30)) << "relative to the pivot (top right)";
  EXPECT_EQ(corner.ScreenPointToLocalPoint({790, 590}), vec2(0, 0));
  // A local position is the pivot's offset from the parent's pivot (the screen's centre).
  corner.SetLocalPosition({10, 20});
  // The centre of the screen is (400, 300), and the offset (10, 20) is added to it.
  EXPECT_EQ(corner.screenPosition(), vec2(410, 320));
  EXPECT_EQ(corner.localPosition(), vec2(10, 20));
}

TEST_F(Layout, CanvasesAndGroupsThatComeOrWakeLaterAreLaidOutFromTheNextFrame) {
  auto& ui = world.system<platform::ui::UiSystem>();
  GameObject& canvas = world.CreateObject("Late canvas");
  canvas.AddComponent<RectTransform>();
  GameObject& column = Column(canvas);
  auto cell = [&] { return Cell(column); };
  RectTransform* first = cell();
  RectTransform* second = cell();
  world.StepFrames(1);
  EXPECT_EQ(second->anchoredPosition, vec2(0, 0)) << "not under a canvas yet";
  // The group and its cells existed before the canvas did, so adding a Canvas above them has to
  // bring them into the layout.
  canvas.AddComponent<platform::ui::Canvas>();
  world.StepFrames(1);
  EXPECT_EQ(first->anchoredPosition, vec2(10, -5));
  EXPECT_EQ(second->anchoredPosition, vec2(10, -15));
  column.SetActive(false);
  RectTransform* third = cell();
  world.StepFrames(1);
  EXPECT_EQ(third->anchoredPosition, vec2(0, 0)) << "its column is switched off";
  column.SetActive(true);
  world.StepFrames(1);
  EXPECT_EQ(third->anchoredPosition, vec2(10, -25));
  auto names = ui.CanvasesOnScreen();
  EXPECT_NE(std::find(names.begin(), names.end(), "Late canvas"), names.end());
  column.GetComponent<platform::ui::LayoutGroup>()->SetEnabled(false);
  // Reordered while the group is disabled: the cell keeps its second place at -15 until the group
  // is enabled again, then takes the first at -5.
  second->gameObject().transform().SetAsFirstSibling();
  world.StepFrames(1);
  EXPECT_EQ(second->anchoredPosition, vec2(10, -15)) << "a disabled group places nothing";
  column.GetComponent<platform::ui::LayoutGroup>()->SetEnabled(true);
  world.StepFrames(1);
  EXPECT_EQ(second->anchoredPosition, vec2(10, -5));
}

// The root canvases are the outermost shown ones, in scene order (the persistent ones last) among equal sorting
// orders, whatever moved, switched or went since they were last drawn.
TEST_F(Layout, RootCanvasesFollowMovesSwitchesAndDestructionInSceneOrder) {
  GameObject& a = MakeCanvas("Canvas A");
  GameObject& b = MakeCanvas("Canvas B");
  GameObject& c = MakeCanvas("Canvas C");
  // Apart from the destruction below, no frame is stepped in this test: the list must reflect each
  // move or switch as soon as it is asked for.
  EXPECT_EQ(CanvasesMadeHere(), (Names{"A", "B", "C"}));
  c.transform().SetAsFirstSibling();
  EXPECT_EQ(CanvasesMadeHere(), (Names{"C", "A", "B"}));
  b.transform().SetParent(&a.transform());
  EXPECT_EQ(CanvasesMadeHere(), (Names{"C", "A"})) << "a canvas under a canvas is drawn with it";
  b.transform().SetParent(nullptr);
  EXPECT_EQ(CanvasesMadeHere(), (Names{"C", "A", "B"}));
  GameObject& holder = world.CreateObject("Holder");
  // Holder was created last, so A now comes after B in scene order, which shows once Holder is
  // switched on again.
  a.transform().SetParent(&holder.transform());
  holder.SetActive(false);
  EXPECT_EQ(CanvasesMadeHere(), (Names{"C", "B"}));
  holder.SetActive(true);
  EXPECT_EQ(CanvasesMadeHere(), (Names{"C", "B", "A"}));
  world.DontDestroyOnLoad(c);
  EXPECT_EQ(CanvasesMadeHere(), (Names{"B", "A", "C"}));
  world.Destroy(b);
  world.StepFrames(1);
  EXPECT_EQ(CanvasesMadeHere(), (Names{"A", "C"}));
  // Switched off before it gets its Canvas, so the component is added to an inactive object and
  // must still be found when the object wakes.
  GameObject& late = world.CreateObject("Canvas D");
  late.SetActive(false);
  late.AddComponent<platform::ui::Canvas>();
  EXPECT_EQ(CanvasesMadeHere(), (Names{"A", "C"})) << "switched off";
  late.SetActive(true);
  EXPECT_EQ(CanvasesMadeHere(), (Names{"A", "D", "C"}));
}

// What a match does all the time, objects made and destroyed away from the UI, neither hides nor reorders it, and a
// change under a canvas in the same frame still shows.
TEST_F(Layout, CanvasesKeepTheirPlaceWhileOtherObjectsComeAndGoAndWhatChangesUnderThemShows) {
  auto& ui = world.system<platform::ui::UiSystem>();
  GameObject& shot = world.CreateObject("Shot");
  GameObject& a = MakeCanvas("Canvas A");
  GameObject& b = MakeCanvas("Canvas B");
  GameObject& column = Column(b);
  RectTransform* first = Cell(column);
  world.StepFrames(1);
  EXPECT_EQ(CanvasesMadeHere(), (Names{"A", "B"}));
  for (int frame = 0; frame < 3; ++frame) {
    // The old object is looked up before the new "Effect" is made, so Find can't return the new
    // one. Putting the new one first shifts the canvases among their siblings without changing
    // their order relative to each other.
    world.Destroy(frame == 0 ? shot : *world.Find("Effect"));
    world.CreateObject("Effect").transform().SetAsFirstSibling();
    world.StepFrames(1);
    EXPECT_EQ(CanvasesMadeHere(), (Names{"A", "B"})) << frame;
  }
  // Added under the column in a frame in which other objects also came and went.
  world.CreateObject("Effect 2");
  GameObject& label = world.CreateObject("Late label");
  label.transform().SetParent(&column.transform());
  label.AddComponent<RectTransform>().sizeDelta = {20, 10};
  label.AddComponent<platform::ui::Text>().text = "Late";
  world.StepFrames(1);
  EXPECT_EQ(label.GetComponent<RectTransform>()->anchoredPosition, vec2(10, -15)) << "laid out below the first cell";
  EXPECT_EQ(first->anchoredPosition, vec2(10, -5));
  EXPECT_TRUE(ui.IsDrawn("Late label"));
  // A canvas made inside a switched-off parent shows once the parent is switched on.
  GameObject& holder = world.CreateObject("Holder");
  holder.SetActive(false);
  MakeCanvas("Canvas C", &holder);
  world.StepFrames(1);
  EXPECT_EQ(CanvasesMadeHere(), (Names{"A", "B"}));
  // An unrelated object is made in the same frame as the switch, so the canvas must be noticed
  // among other changes.
  world.CreateObject("Effect 3");
  holder.SetActive(true);
  world.StepFrames(1);
  EXPECT_EQ(CanvasesMadeHere(), (Names{"A", "B", "C"}));
  // A moves behind Holder, which contains C, so the order becomes B, C, A.
  a.transform().SetAsLastSibling();
  world.CreateObject("Effect 4");
  world.StepFrames(1);
  EXPECT_EQ(CanvasesMadeHere(), (Names{"B", "C", "A"}));
}

// A group is worked while it hangs under a root canvas, wherever it moved since the last frame.
TEST_F(Layout, AGroupMovedBetweenCanvasesOrAwayFromThemIsLaidOutWhereItIsNow) {
  GameObject& menu = world.CreateObject("Menu canvas");
  menu.AddComponent<RectTransform>();
  menu.AddComponent<platform::ui::Canvas>();
  GameObject& board = world.CreateObject("Board canvas");
  board.AddComponent<RectTransform>();
  board.AddComponent<platform::ui::Canvas>();
  GameObject& loose = world.CreateObject("Loose");
  GameObject& column = Column(menu);
  auto cell = [&] { return Cell(column); };
  RectTransform* first = cell();
  world.StepFrames(1);
  EXPECT_EQ(first->anchoredPosition, vec2(10, -5));
  // Loose has no Canvas and no canvas above it, so the group stops placing cells until it moves
  // under the board.
  column.transform().SetParent(&loose.transform());
  RectTransform* second = cell();
  world.StepFrames(1);
  EXPECT_EQ(second->anchoredPosition, vec2(0, 0)) << "under no canvas";
  column.transform().SetParent(&board.transform());
  world.StepFrames(1);
  EXPECT_EQ(second->anchoredPosition, vec2(10, -15)) << "under the other canvas";
  world.Destroy(*column.GetComponent<platform::ui::LayoutGroup>());
  // Stepped before the next cell is added, so that cell never shares the column with the old
  // group.
  world.StepFrames(1);
  RectTransform* third = cell();
  world.StepFrames(1);
  EXPECT_EQ(third->anchoredPosition, vec2(0, 0)) << "its group is gone";
  // The row places all three cells afresh: centres at x 10, 30 and 50, each 5 below the top.
  column.AddComponent<platform::ui::HorizontalLayoutGroup>();
  world.StepFrames(1);
  EXPECT_EQ(third->anchoredPosition, vec2(50, -5)) << "a new group, a row";
}

TEST_F(Layout, GroupsPlaceChildrenAndFittedContentScrolls) {
  auto& ui = world.system<platform::ui::UiSystem>();
  auto& scroll = *world.Find("View")->GetComponent<platform::ui::ScrollRect>();
  auto& list = *world.Find("List");
  auto& row = *world.Find("Row");
  // The copies join the one row the list already has, making five.
  for (int i = 0; i < 4; ++i) world.Instantiate(row, &list.transform());
  // Lays out the copies at once, without stepping a frame.
  ui.Refresh();

  // Five rows of 30 with 2 between, 10 above: 168 high, in a view of 100.
  EXPECT_EQ(scroll.contentSize(), vec2(200, 168));
  Rect view = RectOf("View");
  EXPECT_EQ(RectOf("List").yMax(), view.yMax()) << "opens at the top";
  Rect first = ScreenRectOf(list.transform().GetChild(0).gameObject());
  Rect second = ScreenRectOf(list.transform().GetChild(1).gameObject());
  EXPECT_EQ(first, (Rect{view.x + 5, view.yMax() - 40, 195, 30})) << "the column is as wide as the list less its padding";
  EXPECT_EQ(second.yMax(), first.y - 2);

  scroll.SetVerticalNormalizedPosition(0);
  EXPECT_EQ(RectOf("List").y, view.y) << "at 0 the bottom shows";
  // Rows removed and rebuilt keep the scroll position.
  world.Destroy(list.transform().GetChild(4).gameObject());
  world.StepFrames(1);
  EXPECT_EQ(scroll.contentSize().y, 136);
  EXPECT_EQ(RectOf("List").y, view.y);
  scroll.SetVerticalNormalizedPosition(0.5f);
  EXPECT_FLOAT_EQ(RectOf("List").yMax(), view.yMax() + 18);

  // Dragging the rows up by the whole hidden height scrolls to the bottom.
  scroll.SetVerticalNormalizedPosition(1);
  world.input().SetMousePosition(RectOf("View").center());
  // Press, move and release each get a frame of their own, so the drag has a starting point to
  // measure the move of 36 from.
  world.input().SetMouseButton(0, true);
  world.StepFrames(1);
  world.input().SetMousePosition(RectOf("View").center() + vec2(0, 36));
  world.StepFrames(1);
  world.input().SetMouseButton(0, false);
  world.StepFrames(1);
  EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 0);

  Rect grid = RectOf("Grid");
  // Cells of 100 x 50 stand 10 apart across and 5 apart down: B starts at 100 + 10 = 110, and the
  // bottom of C lies 50 + 5 + 50 = 105 below the grid's top.
  EXPECT_EQ(RectOf("A"), (Rect{grid.x, grid.yMax() - 50, 100, 50}));
  EXPECT_EQ(RectOf("B"), (Rect{grid.x + 110, grid.yMax() - 50, 100, 50}));
  EXPECT_EQ(RectOf("C"), (Rect{grid.x, grid.yMax() - 105, 100, 50})) << "two columns, then the next row";

  // A changed padding shows after a forced rebuild, without waiting for the frame.
  world.Find("List")->GetComponent<platform::ui::VerticalLayoutGroup>()->padding.top = -24;
  platform::ui::ForceRebuildLayoutImmediate(Rt("List"));
  EXPECT_EQ(ScreenRectOf(list.transform().GetChild(0).gameObject()).yMax(), RectOf("List").yMax() + 24);
}

}  // namespace
