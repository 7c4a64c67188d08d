#pragma once
// The edit mode of the on-screen controls: while it is on, the touch buttons
// are handles that the player drags to new places instead of inputs.

#include <vector>

#include "platform/behaviour.h"
#include "platform/ui/canvas.h"
#include "platform/world_local.h"

namespace game {

class EditControlsHandler : public platform::Behaviour {
 public:
  // Shared by every movable button.
  static inline platform::WorldLocal<bool> editMode;

  std::vector<platform::Ref<platform::ui::Canvas>> toDisableCanvas;  // off while editing
  std::vector<platform::Ref<platform::GameObject>> toEnable;         // shown only while editing
  std::vector<platform::Ref<platform::GameObject>> toDisable;        // hidden while editing

  static void Describe(platform::TypeInfo<EditControlsHandler>& t);
  void Awake() override { EditMode(false); }

  void EditMode(bool edit);
};

}  // namespace game
