/*
 * Keeps a content rectangle placed against a viewport according to a clamped, normalised scroll
 * position. Drags and the setters both go through SetNormalizedPosition, which stores the
 * position, moves the content and then notifies. Awake registers the component with UiSystem,
 * whose layout pass calls Apply again, so the position holds when the content changes size.
 */
#include "platform/ui/scroll_rect.h"

#include <algorithm>

#include "platform/field_codec.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"

namespace platform::ui {

void ScrollRect::Describe(TypeInfo<ScrollRect>& t) {
  t.field("content", &ScrollRect::content)
      .field("viewport", &ScrollRect::viewport)
      .field("horizontal", &ScrollRect::horizontal)
      .field("vertical", &ScrollRect::vertical)
      .field("onValueChanged", &ScrollRect::onValueChanged);
}
PLATFORM_COMPONENT(ScrollRect);

void ScrollRect::Awake() { world().system<UiSystem>().AddLayout(*this); }

Rect ScrollRect::viewRect() const { return viewport ? viewport->screenRect() : ScreenRectOf(gameObject()); }

vec2 ScrollRect::contentSize() const { return content ? content->size() : vec2(0); }
vec2 ScrollRect::viewportSize() const { return viewRect().size(); }

void ScrollRect::SetNormalizedPosition(vec2 position) {
  vec2 fitted{math::Clamp01(position.x), math::Clamp01(position.y)};
  if (fitted == normalized_) return;
  normalized_ = fitted;
  Apply();
  onValueChanged.Invoke({Value(vec3(normalized_, 0))});
}

void ScrollRect::Apply() {
  if (!content) return;
  Rect view = viewRect();
  Rect now = content->screenRect();
  vec2 hidden = glm::max(now.size() - view.size(), vec2(0));
  // Left edges meet at 0 and right edges at 1; top edges meet at 1 and bottom edges at 0.
  vec2 move{0, 0};
  // With the view at x 100, 200 pixels hidden and a position of 0.25, the content's left edge goes
  // to 50.
  if (horizontal) move.x = (view.x - normalized_.x * hidden.x) - now.x;
  if (vertical) move.y = (view.yMax() + (1 - normalized_.y) * hidden.y) - now.yMax();
  // The move is measured from where the content stands now, so applying twice adds nothing. The
  // division turns screen pixels into canvas units.
  content->anchoredPosition += move / CanvasScaleOf(gameObject());
}

void ScrollRect::OnDrag(const PointerEventData& e) {
  vec2 hidden = glm::max(contentSize() - viewportSize(), vec2(0));
  vec2 n = normalized_;
  // Dragging right lowers the position: 50 pixels with 200 hidden takes off 0.25. The test on
  // hidden also prevents a division by zero.
  if (horizontal && hidden.x > 0) n.x -= e.delta.x / hidden.x;
  if (vertical && hidden.y > 0) n.y -= e.delta.y / hidden.y;
  SetNormalizedPosition(n);
}

}  // namespace platform::ui
