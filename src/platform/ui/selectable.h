#pragma once
// Controls the player works: buttons, toggles and sliders. A control acts only
// while interactable, enabled and not locked by a canvas group.

#include "platform/behaviour.h"
#include "platform/event.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer.h"

namespace platform::ui {

class Selectable : public Behaviour, public PointerHandler {
 public:
  bool interactable = true;

  bool IsInteractable() const;
  uint32_t pointerEvents() const override { return kPointerEnter | kPointerExit | kPointerDown | kPointerUp; }
};

class Button : public Selectable {
 public:
  // Scene bindings and code listeners (AddListener, RemoveListener).
  Event onClick;

  static void Describe(TypeInfo<Button>& t);
  uint32_t pointerEvents() const override { return Selectable::pointerEvents() | kPointerClick; }
  void OnPointerClick(const PointerEventData&) override;
};

class Toggle : public Selectable {
 public:
  // Shown while on.
  Ref<Graphic> graphic;
  // Called with the new state.
  Event onValueChanged;

  static void Describe(TypeInfo<Toggle>& t);
  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void Awake() override { ShowState(); }
  uint32_t pointerEvents() const override { return Selectable::pointerEvents() | kPointerClick; }
  void OnPointerClick(const PointerEventData&) override;

 private:
  void ShowState();
  bool isOn_ = true;
};

class Slider : public Selectable {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  // Stretched from the left up to the value, and placed at the value.
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  // Called with the new value.
  Event onValueChanged;

  static void Describe(TypeInfo<Slider>& t);
  float value() const { return value_; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * n); }

  void Awake() override { SetValueWithoutNotify(value_); }
  uint32_t pointerEvents() const override { return Selectable::pointerEvents() | kPointerDrag; }
  void OnPointerDown(const PointerEventData& e) override { FollowPointer(e); }
  void OnDrag(const PointerEventData& e) override { FollowPointer(e); }

 private:
  float Fit(float v) const;
  void FollowPointer(const PointerEventData& e);
  void ShowValue();
  float value_ = 0;
};

}  // namespace platform::ui
