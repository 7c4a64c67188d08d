#pragma once
// A rectangle anchored in its parent's rectangle (a root canvas is the whole
// screen). Screen points are pixels with the origin at the bottom left, y up;
// positions and sizes are layout units, which a canvas scaler makes larger or smaller.

#include "platform/behaviour.h"
#include "platform/ui/rect.h"

namespace platform::ui {

class RectTransform;

// Where an object stands on screen, found in one walk up from it.
struct Placement {
  Rect rect;                                  // as ScreenRectOf gives it
  float scale = 1;                            // as CanvasScaleOf gives it
  bool underCanvas = false;                   // a canvas on the object or above it
  bool rootCanvas = false;                    // as IsRootCanvas says
  const RectTransform* rectTransform = nullptr;  // the rectangle that placed it, none when it covers its parent's
};

class RectTransform : public Behaviour {
 public:
  // Fractions of the parent's rectangle; equal anchors give a fixed size of `sizeDelta`.
  vec2 anchorMin{0.5f, 0.5f};
  vec2 anchorMax{0.5f, 0.5f};
  // The pivot's offset from the anchors' reference point.
  vec2 anchoredPosition{0, 0};
  // The size beyond the anchors' span.
  vec2 sizeDelta{100, 100};
  // The rectangle's own point that `anchoredPosition` places, in fractions of its size.
  vec2 pivot{0.5f, 0.5f};

  static void Describe(TypeInfo<RectTransform>& t);

  Rect screenRect() const;
  // The screen rectangle it would have in a parent of that screen rectangle, under a canvas of that scale: what
  // screenRect() gives when they are its parent's and its canvas's.
  Rect ScreenRectIn(const Rect& parent, float scale) const;
  // The rectangle in its own coordinates, whose origin is the pivot.
  Rect rect() const;
  vec2 size() const { return screenRect().size(); }
  // The pivot relative to the parent's pivot.
  vec2 localPosition() const;
  void SetLocalPosition(vec2 position);
  vec2 screenPosition() const;
  void SetScreenPosition(vec2 position);
  // Keeps the anchors and changes the size along axis 0 (x) or 1 (y).
  void SetSizeWithCurrentAnchors(int axis, float size);

  // A screen point in this rectangle's coordinates, whose origin is the pivot.
  vec2 ScreenPointToLocalPoint(vec2 screenPoint) const;
  bool ContainsScreenPoint(vec2 screenPoint) const { return screenRect().Contains(screenPoint); }

 private:
  Placement placement() const;
  Rect parentRect() const;
  // The point positions are local to: the parent's pivot, or the centre of the rectangle it covers.
  static vec2 PivotOf(const Placement& parent);
};

// The rectangle any object covers: its own, the whole screen for a root canvas,
// else (an object without a rectangle) its parent's.
Rect ScreenRectOf(const GameObject& object);
Placement PlacementOf(const GameObject& object);

}  // namespace platform::ui
