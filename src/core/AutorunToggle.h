/*
 * A toggle for the autorun switch: SetAutorun runs the inherited Store, and the two overrides
 * reach the switch through GameResources.
 */
#pragma once

#include "core/AutofireToggle.h"

namespace game {

class AutorunToggle : public ResourceSwitchToggle {
 public:
  static void Describe(platform::TypeInfo<AutorunToggle>& t);
  void SetAutorun() { Store(); }

 protected:
  bool Read(const GameResources& resources) const override;
  void Write(GameResources& resources, bool on) const override;
};

}  // namespace game
