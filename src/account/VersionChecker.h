#pragma once
// The build's version number, which rooms carry so that older builds stay out of newer rooms.

#include "platform/behaviour.h"
#include "platform/ui/graphic.h"
#include "platform/world_local.h"

namespace game {

class VersionChecker : public platform::Behaviour {
 public:
  static inline platform::WorldLocal<platform::Ref<VersionChecker>> instance;

  int currentVersion = 1;
  platform::Ref<platform::GameObject> popup;  // shown in place of the lobby when a room needs a newer build
  platform::Ref<platform::ui::Text> versionText;  // shows the version, when set

  static void Describe(platform::TypeInfo<VersionChecker>& t);
  void Awake() override;
  // The popup's button: back to the lobby it stood in for.
  void Dismiss();
};

}  // namespace game
