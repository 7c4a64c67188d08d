/*
 * Turns anchors, pivot and size into screen rectangles, and converts positions back. Nothing is
 * cached: each query climbs to the top of the hierarchy and computes placements on the way down,
 * each from its parent's. Rectangles come out in screen pixels while the stored fields are layout
 * units, so the setters divide pixel differences by the canvas scale.
 */
#include "platform/ui/rect_transform.h"

#include "platform/field_codec.h"
#include "platform/ui/canvas.h"

namespace platform::ui {

void Rect::Describe(TypeInfo<Rect>& t) {
  t.field("x", &Rect::x).field("y", &Rect::y).field("width", &Rect::width).field("height", &Rect::height);
}

void RectOffset::Describe(TypeInfo<RectOffset>& t) {
  t.field("left", &RectOffset::left)
      .field("right", &RectOffset::right)
      .field("top", &RectOffset::top)
      .field("bottom", &RectOffset::bottom);
}

void RectTransform::Describe(TypeInfo<RectTransform>& t) {
  t.field("anchorMin", &RectTransform::anchorMin)
      .field("anchorMax", &RectTransform::anchorMax)
      .field("anchoredPosition", &RectTransform::anchoredPosition)
      .field("sizeDelta", &RectTransform::sizeDelta)
      .field("pivot", &RectTransform::pivot);
}
PLATFORM_COMPONENT(RectTransform);

namespace {
Rect WholeScreen(const GameObject& o) {
  const Screen& s = o.world().screen();
  return {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
}

// Declared ahead because PlaceAt and PlacementAbove call each other, one step up the hierarchy at
// a time, until an object has no parent.
Placement PlacementAbove(const GameObject& o);

// The object's placement from its parent's, rect being the object's own rectangle if it has one: one look at
// the object's components instead of a walk up to the top for each of the canvas, the root and the scale.
Placement PlaceBelow(const GameObject& o, const Placement& above, const RectTransform* rect) {
  // Only the outermost canvas counts as root, covering the screen and setting the scale. A canvas
  // nested in it inherits that scale and is placed by its own rectangle like any other object.
  auto canvas = o.GetComponent<Canvas>();
  Placement p;
  p.underCanvas = above.underCanvas || canvas;
  p.rootCanvas = canvas && !above.underCanvas;
  // The outermost canvas scales everything under it.
  p.scale = above.underCanvas ? above.scale : canvas ? RootCanvasScale(o) : 1;
  if (p.rootCanvas) {
    p.rect = WholeScreen(o);
  } else if (rect) {
    p.rect = rect->ScreenRectIn(above.rect, p.scale);
    p.rectTransform = rect;
  } else {
    p.rect = above.rect;
  }
  return p;
}

Placement PlaceAt(const GameObject& o) {
  return PlaceBelow(o, PlacementAbove(o), o.GetComponent<RectTransform>().get());
}

// What stands above the object: its parent's placement, else the whole screen.
Placement PlacementAbove(const GameObject& o) {
  if (const Transform* parent = o.transform().parent()) return PlaceAt(parent->gameObject());
  Placement top;
  top.rect = WholeScreen(o);
  return top;
}

vec2 PivotPoint(const Rect& r, vec2 pivot) { return r.min() + r.size() * pivot; }
}  // namespace

Placement PlacementOf(const GameObject& object) { return PlaceAt(object); }

Rect ScreenRectOf(const GameObject& object) { return PlaceAt(object).rect; }

Placement RectTransform::placement() const { return PlaceBelow(gameObject(), PlacementAbove(gameObject()), this); }

Rect RectTransform::parentRect() const { return PlacementAbove(gameObject()).rect; }

vec2 RectTransform::PivotOf(const Placement& parent) {
  if (!parent.rootCanvas && parent.rectTransform) return PivotPoint(parent.rect, parent.rectTransform->pivot);
  return parent.rect.center();
}

Rect RectTransform::screenRect() const { return placement().rect; }

// Both the size and the offset grow with the scale, while the anchors follow the parent's pixels.
// In an 800 by 600 parent at scale 2, centred anchors and pivot, sizeDelta 100 by 100 and
// anchoredPosition (10, 0) put the pivot at (420, 300) and give a 200 by 200 rectangle from (320,
// 200).
Rect RectTransform::ScreenRectIn(const Rect& p, float scale) const {
  vec2 lo = p.min() + p.size() * anchorMin;
  vec2 hi = p.min() + p.size() * anchorMax;
  vec2 size = hi - lo + sizeDelta * scale;
  vec2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition * scale;
  vec2 min = pivotAt - size * pivot;
  return {min.x, min.y, size.x, size.y};
}

Rect RectTransform::rect() const {
  Rect r = screenRect();
  return {-pivot.x * r.width, -pivot.y * r.height, r.width, r.height};
}

vec2 RectTransform::screenPosition() const { return PivotPoint(screenRect(), pivot); }

// Moves by the difference from the present position, so the anchors need not be inverted: 20
// pixels to the right at scale 2 adds 10 to anchoredPosition.x.
void RectTransform::SetScreenPosition(vec2 position) {
  Placement p = placement();
  anchoredPosition += (position - PivotPoint(p.rect, pivot)) / p.scale;
}

vec2 RectTransform::localPosition() const {
  // Worked out once and used twice, for the rectangle and for the parent's pivot, which saves a
  // second climb.
  Placement above = PlacementAbove(gameObject());
  Placement p = PlaceBelow(gameObject(), above, this);
  return (PivotPoint(p.rect, pivot) - PivotOf(above)) / p.scale;
}

void RectTransform::SetLocalPosition(vec2 position) {
  Placement above = PlacementAbove(gameObject());
  Placement p = PlaceBelow(gameObject(), above, this);
  // The inverse of localPosition: the target is found in pixels from the parent's pivot, and the
  // remaining distance is turned back into units.
  anchoredPosition += (PivotOf(above) + position * p.scale - PivotPoint(p.rect, pivot)) / p.scale;
}

vec2 RectTransform::ScreenPointToLocalPoint(vec2 screenPoint) const {
  Placement p = placement();
  return (screenPoint - PivotPoint(p.rect, pivot)) / p.scale;
}

// Solves size = anchor span + sizeDelta for sizeDelta. With a parent 800 pixels wide at scale 2
// and anchors 0 to 1 the span is 400 units, so a size of 300 stores -100. Any axis other than 0
// means y.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  int a = axis == 0 ? 0 : 1;
  Placement above = PlacementAbove(gameObject());
  float scale = PlaceBelow(gameObject(), above, this).scale;
  sizeDelta[a] = size - above.rect.size()[a] * (anchorMax[a] - anchorMin[a]) / scale;
}

}  // namespace platform::ui
