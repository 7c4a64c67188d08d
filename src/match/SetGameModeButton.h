#pragma once
// A mode button of the create panel: a click makes its online mode the next room's and shows that mode's
// limit pickers. The button of the mode chosen last clicks itself when the lobby opens.

#include <string>

#include "platform/behaviour.h"
#include "platform/ui/pointer.h"

namespace game {

class SetGameModeButton : public platform::Behaviour, public platform::ui::PointerHandler {
 public:
  std::string ModeToSet = "TDM";

  static void Describe(platform::TypeInfo<SetGameModeButton>& t);
  void Start() override;

  void Click();
  uint32_t pointerEvents() const override { return platform::ui::kPointerClick; }
  void OnPointerClick(const platform::ui::PointerEventData&) override { Click(); }
};

}  // namespace game
