#include "platform/touch_button.h"

#include "platform/field_codec.h"
#include "platform/ui/graphic.h"

namespace platform {

void TouchButton::Describe(TypeInfo<TouchButton>& t) {
  t.field("button", &TouchButton::button)
      .field("pressBindingEnabled", &TouchButton::pressBindingEnabled)
      .field("hideIfTouchScreenInactive", &TouchButton::hideIfTouchScreenInactive);
}
PLATFORM_COMPONENT(TouchButton);

void TouchButton::OnPointerDown(const ui::PointerEventData& e) {
  pressed_ = true;
  touchPosition_ = e.position;
}

void TouchButton::Update() {
  const bool hidden = hideIfTouchScreenInactive && !world().system<TouchScreen>().active;
  if (auto graphic = GetComponent<ui::Graphic>()) graphic->SetEnabled(!hidden);
  if (hidden) pressed_ = false;
  Send(pressed_ && pressBindingEnabled);
}

void TouchButton::OnDisable() {
  pressed_ = false;
  Send(false);
}

// Only changes are sent, so a button nobody touches leaves the input to its other drivers.
void TouchButton::Send(bool held) {
  if (held == sent_ || button.empty()) return;
  sent_ = held;
  world().input().SetButton(button, held);
}

}  // namespace platform
