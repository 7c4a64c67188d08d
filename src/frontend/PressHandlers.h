#pragma once
// Relays that make a button act the moment it is touched: a pointer-down
// invokes the scene-bound `OnPress`.

#include "platform/behaviour.h"
#include "platform/event.h"
#include "platform/ui/pointer.h"

namespace game {

class PressRelay : public platform::Behaviour, public platform::ui::PointerHandler {
 public:
  platform::Event OnPress;

  uint32_t pointerEvents() const override { return platform::ui::kPointerDown; }
  void OnPointerDown(const platform::ui::PointerEventData&) override { OnPress.Invoke(); }
};

class PressHandler1 : public PressRelay {
 public:
  static void Describe(platform::TypeInfo<PressHandler1>& t);
};

class PressHandlerSdk : public PressRelay {
 public:
  static void Describe(platform::TypeInfo<PressHandlerSdk>& t);
};

class PressHandler_5_6 : public PressRelay {
 public:
  static void Describe(platform::TypeInfo<PressHandler_5_6>& t);
};

}  // namespace game
