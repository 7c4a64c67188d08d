/*
 * Ties the toggle to the autorun switch that GameResources keeps in the preferences, and registers
 * SetAutorun as a message callable by name.
 */
#include "core/AutorunToggle.h"

#include "core/GameResources.h"
#include "platform/field_codec.h"

namespace game {

void AutorunToggle::Describe(platform::TypeInfo<AutorunToggle>& t) { t.message("SetAutorun", &AutorunToggle::SetAutorun); }
PLATFORM_COMPONENT(AutorunToggle);

bool AutorunToggle::Read(const GameResources& resources) const { return resources.autorun(); }
void AutorunToggle::Write(GameResources& resources, bool on) const { resources.autorun(on); }

}  // namespace game
