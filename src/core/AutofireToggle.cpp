/*
 * Copies a setting between GameResources and a toggle. The base class handles both directions and
 * does nothing if either is missing; a subclass supplies Read and Write.
 */
#include "core/AutofireToggle.h"

#include "core/GameResources.h"
#include "platform/field_codec.h"

namespace game {

void ResourceSwitchToggle::ShowSwitch() {
  platform::Ref<GameResources> resources = GameResources::instance.get();
  // Without notifying, so that showing the state does not store it again.
  if (resources && toggle) toggle->SetIsOnWithoutNotify(Read(*resources));
}

void ResourceSwitchToggle::Store() {
  platform::Ref<GameResources> resources = GameResources::instance.get();
  if (resources && toggle) Write(*resources, toggle->isOn());
}

void AutofireToggle::Describe(platform::TypeInfo<AutofireToggle>& t) { t.message("SetAutofire", &AutofireToggle::SetAutofire); }
PLATFORM_COMPONENT(AutofireToggle);

bool AutofireToggle::Read(const GameResources& resources) const { return resources.autofire(); }
void AutofireToggle::Write(GameResources& resources, bool on) const { resources.autofire(on); }

}  // namespace game
