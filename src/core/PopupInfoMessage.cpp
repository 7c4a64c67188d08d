#include "core/PopupInfoMessage.h"

#include "platform/field_codec.h"

namespace game {

void PopupInfoMessage::Awake() { instance = Self<PopupInfoMessage>(); }

void PopupInfoMessage::ShowMessage(const std::string& msg, platform::Color colour) {
  timer = 2;
  text = msg;
  color = colour;
}

PLATFORM_COMPONENT(PopupInfoMessage);

}  // namespace game
