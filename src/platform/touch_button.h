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

// Whether the player uses a touch screen; the window says it does not.
class TouchScreen : public WorldSystem {
 public:
  explicit TouchScreen(World&) {}
  bool active = true;
};

class TouchButton : public Behaviour, public ui::PointerHandler {
 public:
  std::string button;              // the input button it holds
  // The key it holds as the keyboard would ("Space", "R", "Alpha1"), or "Mouse0" / "Mouse1" for the
  // mouse buttons, so the game reads it as it reads them.
  std::string key;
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
  void Hold(bool held);
  bool pressed_ = false;
  bool sent_ = false;
  vec2 touchPosition_{0, 0};
};

// A stick on screen: while its touch button is held, the touch's offset from the stick's centre, up to
// `radius` pixels, drives the "Horizontal" and "Vertical" axes as the movement keys do.
class TouchJoystick : public Behaviour {
 public:
  float radius = 60;

  static void Describe(TypeInfo<TouchJoystick>& t);
  void Update() override;
  void OnDisable() override { Release(); }

 private:
  void Release();
  bool driving_ = false;
};

}  // namespace platform
