#include "account/VersionChecker.h"

#include "platform/field_codec.h"

namespace game {

void VersionChecker::Describe(platform::TypeInfo<VersionChecker>& t) {
  t.field("currentVersion", &VersionChecker::currentVersion).field("popup", &VersionChecker::popup);
}

void VersionChecker::Awake() { instance = Self<VersionChecker>(); }

PLATFORM_COMPONENT(VersionChecker);

}  // namespace game
