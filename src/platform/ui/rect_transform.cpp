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
}  // namespace

Rect ScreenRectOf(const GameObject& object) {
  if (IsRootCanvas(object)) return WholeScreen(object);
  if (auto rt = object.GetComponent<RectTransform>()) return rt->screenRect();
  if (const Transform* parent = object.transform().parent()) return ScreenRectOf(parent->gameObject());
  return WholeScreen(object);
}

Rect RectTransform::parentRect() const {
  const Transform* parent = transform().parent();
  return parent ? ScreenRectOf(parent->gameObject()) : WholeScreen(gameObject());
}

vec2 RectTransform::parentPivot() const {
  const Transform* parent = transform().parent();
  if (parent && !IsRootCanvas(parent->gameObject()))
    if (auto rt = parent->gameObject().GetComponent<RectTransform>()) return rt->screenPosition();
  return parentRect().center();
}

Rect RectTransform::screenRect() const {
  if (IsRootCanvas(gameObject())) return WholeScreen(gameObject());
  return ScreenRectIn(parentRect(), CanvasScaleOf(gameObject()));
}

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

vec2 RectTransform::screenPosition() const {
  Rect r = screenRect();
  return r.min() + r.size() * pivot;
}

void RectTransform::SetScreenPosition(vec2 position) {
  anchoredPosition += (position - screenPosition()) / CanvasScaleOf(gameObject());
}

vec2 RectTransform::localPosition() const { return (screenPosition() - parentPivot()) / CanvasScaleOf(gameObject()); }

void RectTransform::SetLocalPosition(vec2 position) {
  SetScreenPosition(parentPivot() + position * CanvasScaleOf(gameObject()));
}

vec2 RectTransform::ScreenPointToLocalPoint(vec2 screenPoint) const {
  return (screenPoint - screenPosition()) / CanvasScaleOf(gameObject());
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  int a = axis == 0 ? 0 : 1;
  Rect p = parentRect();
  sizeDelta[a] = size - p.size()[a] * (anchorMax[a] - anchorMin[a]) / CanvasScaleOf(gameObject());
}

}  // namespace platform::ui
