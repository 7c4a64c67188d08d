/*
 * Registers an options panel that adds nothing to the shared members.
 */
#include "frontend/PauseMenuSdk.h"

#include "frontend/OptionsPanelDescribe.h"

namespace game {

void PauseMenuSdk::Describe(platform::TypeInfo<PauseMenuSdk>& t) { DescribePanel(t); }
PLATFORM_COMPONENT(PauseMenuSdk);

}  // namespace game
