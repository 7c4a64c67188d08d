#pragma once
// An on-screen button of the touch controls. While a finger (or the mouse)
// holds it, it holds the input button it is bound to, which the game reads
// with Input::GetButton; with its press binding off it is held without
// sending anything. It can hide itself while no touch screen is in use.

#include <string>

#include "platform/behaviour.h"
#include "platform/ui/pointer.h"
#include "platform/world.h"

namespace platform {

// Whether the player uses a touch screen; the desktop build says so.
class TouchScreen : public WorldSystem {
 public:
  explicit TouchScreen(World&) {}
  bool active = true;
};

class TouchButton : public Behaviour, public ui::PointerHandler {
 public:
  std::string button;              // the input button it holds
  bool pressBindingEnabled = true;
  bool hideIfTouchScreenInactive = false;

  static void Describe(TypeInfo<TouchButton>& t);
  bool pressed() const { return pressed_; }
  // Where the touch holding it is now, in screen pixels.
  vec2 touchPosition() const { return touchPosition_; }

  void Update() override;
  void OnDisable() override;
  uint32_t pointerEvents() const override { return ui::kPointerDown | ui::kPointerUp | ui::kPointerDrag; }
  void OnPointerDown(const ui::PointerEventData& e) override;
  void OnDrag(const ui::PointerEventData& e) override { touchPosition_ = e.position; }
  void OnPointerUp(const ui::PointerEventData&) override { pressed_ = false; }

 private:
  void Send(bool held);
  bool pressed_ = false;
  bool sent_ = false;
  vec2 touchPosition_{0, 0};
};

}  // namespace platform
