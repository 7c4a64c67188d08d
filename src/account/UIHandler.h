#pragma once
// The two halves of the login scene's start screen: the login panel, and the
// welcome window with the region buttons that guest play opens.

#include "platform/behaviour.h"
#include "platform/world_local.h"

namespace game {

class UIHandler : public platform::Behaviour {
 public:
  static inline platform::WorldLocal<platform::Ref<UIHandler>> instance;

  platform::Ref<platform::GameObject> LoginInterface;
  platform::Ref<platform::GameObject> UserInfoAndRegionSelect;

  static void Describe(platform::TypeInfo<UIHandler>& t);
  void Awake() override { instance = Self<UIHandler>(); }
};

}  // namespace game
