#pragma once
// Binds a button or slider of a settings panel to one setting.

#include "platform/behaviour.h"
#include "platform/ui/pointer.h"

namespace game {

enum class SettingsModifierType { PrevQual = 0, NextQual = 1, SetSensitivity = 2, SetStyleWASD = 3, SetStyleZQSD = 4 };

class SettingsModifier : public platform::Behaviour, public platform::ui::PointerHandler {
 public:
  SettingsModifierType type = SettingsModifierType::PrevQual;

  static void Describe(platform::TypeInfo<SettingsModifier>& t);
  void Awake() override;

  uint32_t pointerEvents() const override;
  void OnPointerClick(const platform::ui::PointerEventData&) override { Apply(); }
  // A sensitivity slider applies its value when the pointer comes and goes.
  void OnPointerEnter(const platform::ui::PointerEventData&) override { Apply(); }
  void OnPointerExit(const platform::ui::PointerEventData&) override { Apply(); }

 private:
  void Apply();
};

}  // namespace game
