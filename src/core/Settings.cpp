#include "core/Settings.h"

#include "platform/field_codec.h"

namespace game {

void Settings::Describe(platform::TypeInfo<Settings>& t) { t.field("Sensitivity", &Settings::Sensitivity); }
PLATFORM_COMPONENT(Settings);

void Settings::Awake() { instance = Self<Settings>(); }

}  // namespace game
