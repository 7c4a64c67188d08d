/*
 * Registers three relays that differ only in type: each describes the `OnPress` it inherits under
 * the same field name, while the pointer handling stays in their shared base.
 */
#include "frontend/PressHandlers.h"

#include "platform/field_codec.h"

namespace game {

void PressHandler1::Describe(platform::TypeInfo<PressHandler1>& t) { t.field("OnPress", &PressHandler1::OnPress); }
void PressHandlerSdk::Describe(platform::TypeInfo<PressHandlerSdk>& t) { t.field("OnPress", &PressHandlerSdk::OnPress); }
void PressHandler_5_6::Describe(platform::TypeInfo<PressHandler_5_6>& t) { t.field("OnPress", &PressHandler_5_6::OnPress); }
PLATFORM_COMPONENT(PressHandler1);
PLATFORM_COMPONENT(PressHandlerSdk);
PLATFORM_COMPONENT(PressHandler_5_6);

}  // namespace game
