/*
 * Registers the two panel references under their field names; the class holds them for others and
 * runs no logic on them.
 */
#include "account/UIHandler.h"

#include "platform/field_codec.h"

namespace game {

void UIHandler::Describe(platform::TypeInfo<UIHandler>& t) {
  t.field("LoginInterface", &UIHandler::LoginInterface).field("UserInfoAndRegionSelect", &UIHandler::UserInfoAndRegionSelect);
}
PLATFORM_COMPONENT(UIHandler);

}  // namespace game
