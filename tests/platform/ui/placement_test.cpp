/*
 * Checks the library's placement answers against a slow second implementation on 300 seeded random
 * hierarchies. RandomHierarchy builds a world, the functions in the plain namespace recompute
 * rectangle, scale and pivot by recursion through the parents, and the test compares the two
 * object by object. Floats are compared for exact equality, so the plain side has to do its
 * arithmetic in the same order as the library, not just reach a close value. The hierarchy's
 * generator also supplies the test's points, so adding or moving a draw changes what a seed
 * produces.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/test_world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

// The placement of rectangles is found in one walk up the hierarchy; these plain definitions walk up again for
// every question at every level. Both must give the very same numbers on any hierarchy.
namespace {

using platform::GameObject;
using platform::Transform;
using platform::vec2;
using platform::ui::Canvas;
using platform::ui::CanvasScaler;
using platform::ui::Rect;
using platform::ui::RectTransform;

namespace plain {

// The pixel size of the screen with its origin at 0, 0; the recursion ends here.
Rect WholeScreen(const GameObject& o) {
  const platform::Screen& s = o.world().screen();
  return {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
}

// The walk starts at the parent, so the object's own canvas does not count against it. Presence
// alone matters: a disabled canvas still makes its nested canvases non-root.
bool IsRootCanvas(const GameObject& o) {
  if (!o.GetComponent<Canvas>()) return false;
  for (const Transform* t = o.transform().parent(); t; t = t->parent())
    if (t->gameObject().GetComponent<Canvas>()) return false;
  return true;
}

// Starts at the object itself and overwrites the find on the way up, so the canvas nearest the top
// wins. Null means there is no canvas at or above the object.
const GameObject* OutermostCanvas(const GameObject& o) {
  const GameObject* found = nullptr;
  for (const Transform* t = &o.transform(); t; t = t->parent())
    if (t->gameObject().GetComponent<Canvas>()) found = &t->gameObject();
  return found;
}

// A scaler on a nested canvas has no say, and a disabled or absent one gives 1.
float Scale(const GameObject& o) {
  const GameObject* root = OutermostCanvas(o);
  if (!root) return 1;
  auto scaler = root->GetComponent<CanvasScaler>();
  return scaler && scaler->enabled() ? scaler->scaleFactor() : 1;
}

// Declared early because ParentRect and ScreenRectOf call each other through ScreenRect.
Rect ScreenRectOf(const GameObject& o);

// A parent without a RectTransform is handled by ScreenRectOf, which goes on to its ancestors.
Rect ParentRect(const RectTransform& rt) {
  const Transform* parent = rt.transform().parent();
  return parent ? ScreenRectOf(parent->gameObject()) : WholeScreen(rt.gameObject());
}

// The root test comes first because a root canvas fills the screen whatever its own anchors and
// size say.
Rect ScreenRect(const RectTransform& rt) {
  if (IsRootCanvas(rt.gameObject())) return WholeScreen(rt.gameObject());
  return rt.ScreenRectIn(ParentRect(rt), Scale(rt.gameObject()));
}

// A bare object takes the rectangle of its nearest ancestor that has one, or the screen if none
// does. The recursion moves one parent up at a time, so it ends at the top.
Rect ScreenRectOf(const GameObject& o) {
  if (IsRootCanvas(o)) return WholeScreen(o);
  if (auto rt = o.GetComponent<RectTransform>()) return ScreenRect(*rt);
  if (const Transform* parent = o.transform().parent()) return ScreenRectOf(parent->gameObject());
  return WholeScreen(o);
}

// The pivot is a fraction of the rectangle: with x 100, width 200 and pivot 0.25 the position is
// 150.
vec2 ScreenPosition(const RectTransform& rt) {
  Rect r = ScreenRect(rt);
  return r.min() + r.size() * rt.pivot;
}

// The origin of local positions is the pivot of a parent rectangle. Under a root canvas, a bare
// parent or no parent it is the centre of the parent rectangle instead, so (400, 300) on an 800 by
// 600 screen.
vec2 ParentPivot(const RectTransform& rt) {
  const Transform* parent = rt.transform().parent();
  if (parent && !IsRootCanvas(parent->gameObject()))
    if (auto p = parent->gameObject().GetComponent<RectTransform>()) return ScreenPosition(*p);
  return ParentRect(rt).center();
}

}  // namespace plain

// A random hierarchy of rectangles, canvases (some nested, some scaled) and bare objects.
class RandomHierarchy {
 public:
  explicit RandomHierarchy(unsigned seed) : random_(seed) {
    world.screen() = {Pick(200, 2000), Pick(200, 1200)};
    int count = Pick(1, 14);
    for (int i = 0; i < count; ++i) {
      GameObject& o = world.CreateObject("O" + std::to_string(i));
      // Parents are picked from objects made earlier, so no cycle can arise, and the first object
      // is a root.
      if (!objects.empty() && Chance(0.8)) o.transform().SetParent(&objects[Index(objects.size())]->transform());
      if (Chance(0.8)) {
        auto& rt = o.AddComponent<RectTransform>();
        rt.anchorMin = {Unit(), Unit()};
        // Half of the anchors collapse to a point. The others are drawn independently, so a
        // maximum below its minimum is covered too.
        rt.anchorMax = Chance(0.5) ? rt.anchorMin : vec2(Unit(), Unit());
        rt.anchoredPosition = {Real(-300, 300), Real(-300, 300)};
        rt.sizeDelta = {Real(-50, 400), Real(-50, 400)};
        rt.pivot = {Unit(), Unit()};
      }
      if (Chance(0.3)) {
        // Disabled canvases and scalers are made on purpose: a canvas counts by its presence, a
        // scaler only while enabled.
        o.AddComponent<Canvas>().SetEnabled(Chance(0.8));
        if (Chance(0.6)) {
          auto& scaler = o.AddComponent<CanvasScaler>();
          // The reference width can be zero or negative, which the scale has to cope with.
          scaler.referenceResolution = {Real(-100, 1600), Real(100, 900)};
          scaler.SetEnabled(Chance(0.8));
        }
      }
      objects.push_back(&o);
    }
  }

  float Real(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random_); }
  // Three draws in ten land exactly on 0, 0.5 or 1, the edges and the middle, which a continuous
  // draw would hardly ever hit.
  float Unit() { return Chance(0.3) ? static_cast<float>(Pick(0, 2)) / 2 : Real(0, 1); }
  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
  // Needs n of at least 1, since Pick includes both ends and n of 0 would ask for the range 0 to
  // -1.
  size_t Index(size_t n) { return static_cast<size_t>(Pick(0, static_cast<int>(n) - 1)); }
  bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }

  platform::TestWorld world;
  std::vector<GameObject*> objects;

 private:
  std::mt19937 random_;
};

void ExpectSame(const Rect& fast, const Rect& plain, const std::string& where) {
  EXPECT_EQ(fast.x, plain.x) << where;
  EXPECT_EQ(fast.y, plain.y) << where;
  EXPECT_EQ(fast.width, plain.width) << where;
  EXPECT_EQ(fast.height, plain.height) << where;
}

TEST(Placement, RectanglesScalesAndPositionsMatchThePlainWalkOnRandomHierarchies) {
  for (unsigned seed = 1; seed <= 300; ++seed) {
    RandomHierarchy h(seed);
    for (GameObject* o : h.objects) {
      std::string where = "seed " + std::to_string(seed) + ", " + o->name();
      ExpectSame(platform::ui::ScreenRectOf(*o), plain::ScreenRectOf(*o), where);
      platform::ui::Placement p = platform::ui::PlacementOf(*o);
      ExpectSame(p.rect, plain::ScreenRectOf(*o), where);
      EXPECT_EQ(p.scale, plain::Scale(*o)) << where;
      EXPECT_EQ(p.scale, platform::ui::CanvasScaleOf(*o)) << where;
      EXPECT_EQ(p.underCanvas, plain::OutermostCanvas(*o) != nullptr) << where;
      EXPECT_EQ(p.rootCanvas, plain::IsRootCanvas(*o)) << where;
      EXPECT_EQ(p.rootCanvas, platform::ui::IsRootCanvas(*o)) << where;

      auto rt = o->GetComponent<RectTransform>();
      // What follows needs a RectTransform; bare objects are done once their inherited placement
      // has been compared.
      if (!rt) continue;
      ExpectSame(rt->screenRect(), plain::ScreenRect(*rt), where);
      EXPECT_EQ(rt->screenPosition(), plain::ScreenPosition(*rt)) << where;
      float scale = plain::Scale(*o);
      // Dividing by the scale turns screen pixels into canvas units: 50 pixels at scale 2 are 25
      // units.
      EXPECT_EQ(rt->localPosition(), (plain::ScreenPosition(*rt) - plain::ParentPivot(*rt)) / scale) << where;
      vec2 point{h.Real(0, 1000), h.Real(0, 1000)};
      EXPECT_EQ(rt->ScreenPointToLocalPoint(point), (point - plain::ScreenPosition(*rt)) / scale) << where;

      // The setters move the rectangle exactly as the plain definitions say; each move is undone after.
      vec2 anchored = rt->anchoredPosition;
      vec2 local{h.Real(-200, 200), h.Real(-200, 200)};
      // With parent pivot 400, local 30 and scale 2 the target is pixel 460. A rectangle now at
      // 440 must move 20 pixels, so its anchored position grows by 10.
      vec2 wanted = anchored + ((plain::ParentPivot(*rt) + local * scale) - plain::ScreenPosition(*rt)) / scale;
      rt->SetLocalPosition(local);
      EXPECT_EQ(rt->anchoredPosition, wanted) << where;
      rt->anchoredPosition = anchored;

      vec2 screen{h.Real(0, 1000), h.Real(0, 1000)};
      wanted = anchored + (screen - plain::ScreenPosition(*rt)) / scale;
      rt->SetScreenPosition(screen);
      EXPECT_EQ(rt->anchoredPosition, wanted) << where;
      rt->anchoredPosition = anchored;

      int axis = h.Pick(0, 1);
      float size = h.Real(0, 500);
      // The anchors already stretch the rectangle, and sizeDelta holds the rest. With a parent 800
      // pixels wide, anchors 0.25 to 0.75 and scale 2 the stretch is 200 units, so a size of 300
      // leaves 100.
      float resized = size - plain::ParentRect(*rt).size()[axis] * (rt->anchorMax[axis] - rt->anchorMin[axis]) / scale;
      rt->SetSizeWithCurrentAnchors(axis, size);
      // The new size stays in place, so children compared later see a resized parent. Both walks
      // read the same field and must still agree.
      EXPECT_EQ(rt->sizeDelta[axis], resized) << where;
    }
  }
}

}  // namespace
