/*
 * Turns touches on screen controls into held buttons, keys and axes of the world's input. Pointer
 * handlers only record the press and its position; Update passes them on. TouchJoystick reads both
 * from the TouchButton beside it, and each class remembers what it has sent so it can let go
 * later.
 */
#include "platform/touch_button.h"

#include "platform/field_codec.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace platform {

void TouchButton::Describe(TypeInfo<TouchButton>& t) {
  t.field("button", &TouchButton::button)
      .field("key", &TouchButton::key)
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
  // Only the graphic is switched off, so Update keeps running and can show the button again.
  if (auto graphic = GetComponent<ui::Graphic>()) graphic->SetEnabled(!hidden);
  if (hidden) pressed_ = false;
  Send(pressed_ && pressBindingEnabled);
}

// Lets go at once, since a disabled button gets no further Update to send the release.
void TouchButton::OnDisable() {
  pressed_ = false;
  Send(false);
}

// Only changes are sent, so a button nobody touches leaves the input to its other drivers.
void TouchButton::Send(bool held) {
  if (held == sent_ || (button.empty() && key.empty())) return;
  sent_ = held;
  if (!button.empty()) world().input().SetButton(button, held);
  if (!key.empty()) Hold(held);
}

void TouchButton::Hold(bool held) {
  auto& input = world().input();
  // The last character gives the mouse button's number: "Mouse1" gives 1.
  if (key == "Mouse0" || key == "Mouse1") input.SetMouseButton(key.back() - '0', held);
  else input.SetKey(key, held);
}

void TouchJoystick::Describe(TypeInfo<TouchJoystick>& t) { t.field("radius", &TouchJoystick::radius); }
PLATFORM_COMPONENT(TouchJoystick);

void TouchJoystick::Update() {
  auto stick = GetComponent<TouchButton>();
  auto rect = GetComponent<ui::RectTransform>();
  if (!stick || !rect || !stick->pressed() || !stick->pressBindingEnabled || radius <= 0) {
    Release();
    return;
  }
  // The touch is in screen pixels, so the radius is scaled with the canvas: radius 60 at scale 2
  // reaches full tilt 120 pixels out.
  vec2 offset = (stick->touchPosition() - rect->screenRect().center()) / (radius * ui::CanvasScaleOf(gameObject()));
  // Beyond the radius only the direction counts: (3, 4) becomes (0.6, 0.8).
  if (float length = glm::length(offset); length > 1) offset /= length;
  world().input().SetAxis("Horizontal", offset.x);
  world().input().SetAxis("Vertical", offset.y);
  driving_ = true;
}

void TouchJoystick::Release() {
  // An idle stick must not clear axes that something else drives.
  if (!driving_) return;
  driving_ = false;
  world().input().ClearAxis("Horizontal");
  world().input().ClearAxis("Vertical");
}

}  // namespace platform
