/*
 * Turns pointer events into state changes and listener calls for buttons, toggles and sliders. The
 * pointer handlers ask IsInteractable first; the setters do not, so code can change a locked
 * control. A toggle or slider stores its state and updates its visuals before it notifies, so a
 * listener sees the finished change.
 */
#include "platform/ui/selectable.h"

#include <algorithm>
#include <cmath>

#include "platform/field_codec.h"
#include "platform/ui/canvas.h"

namespace platform::ui {

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && GroupsInteractable(gameObject());
}

void Button::Describe(TypeInfo<Button>& t) { t.field("interactable", &Button::interactable).field("onClick", &Button::onClick); }
PLATFORM_COMPONENT(Button);

void Button::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) onClick.Invoke();
}

void Toggle::Describe(TypeInfo<Toggle>& t) {
  t.field("interactable", &Toggle::interactable)
      .field("isOn", &Toggle::isOn_)
      .field("graphic", &Toggle::graphic)
      .field("onValueChanged", &Toggle::onValueChanged);
}
PLATFORM_COMPONENT(Toggle);

void Toggle::SetIsOn(bool on) {
  // Setting the present state again is silent, so a listener that sets the same state back cannot
  // start a loop.
  if (on == isOn_) return;
  SetIsOnWithoutNotify(on);
  onValueChanged.Invoke({Value(on)});
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowState();
}

void Toggle::ShowState() {
  if (graphic) graphic->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

void Slider::Describe(TypeInfo<Slider>& t) {
  t.field("interactable", &Slider::interactable)
      .field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .field("wholeNumbers", &Slider::wholeNumbers)
      .field("value", &Slider::value_)
      .field("fillRect", &Slider::fillRect)
      .field("handleRect", &Slider::handleRect)
      .field("onValueChanged", &Slider::onValueChanged);
}
PLATFORM_COMPONENT(Slider);

float Slider::Fit(float v) const {
  // The bounds may be given in either order, as std::clamp-style limits need the lower one first.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = math::Clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
  // Compared after fitting: a slider already at its maximum of 10 that is asked for 12 notifies
  // nobody.
  float fitted = Fit(v);
  if (fitted == value_) return;
  SetValueWithoutNotify(fitted);
  onValueChanged.Invoke({Value(value_)});
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Fit(v);
  ShowValue();
}

float Slider::normalizedValue() const {
  return math::InverseLerp(minValue, maxValue, value_);
}

void Slider::FollowPointer(const PointerEventData& e) {
  if (!IsInteractable()) return;
  Rect r = ScreenRectOf(gameObject());
  // A rectangle without width would make the division below meaningless.
  if (r.width <= 0) return;
  SetNormalizedValue(math::Clamp01((e.position.x - r.x) / r.width));
}

void Slider::ShowValue() {
  float n = normalizedValue();
  if (fillRect) {
    fillRect->anchorMin.x = 0;
    fillRect->anchorMax.x = n;
  }
  // Equal left and right anchors pin the handle to one point along the slider.
  if (handleRect) handleRect->anchorMin.x = handleRect->anchorMax.x = n;
}

}  // namespace platform::ui
