/*
 * Shows a message for a fixed time: ShowMessage sets text, colour and timer, and Update clears the
 * text once the timer runs out. A newer message replaces the current one and gets the full time
 * again.
 */
#include "core/PopupInfoMessage.h"

#include "platform/field_codec.h"

namespace game {

void PopupInfoMessage::Describe(platform::TypeInfo<PopupInfoMessage>& t) { t.field("timer", &PopupInfoMessage::timer); }
PLATFORM_COMPONENT(PopupInfoMessage);

void PopupInfoMessage::Awake() {
  instance = Self<PopupInfoMessage>();
  text_ = GetComponent<platform::ui::Text>();
}

void PopupInfoMessage::Update() {
  timer -= world().time().deltaTime();
  if (timer <= 0 && text_) text_->text.clear();
}

void PopupInfoMessage::ShowMessage(const std::string& msg, platform::Color colour) {
  timer = kShowSeconds;
  if (!text_) return;
  text_->text = msg;
  text_->color = colour;
}

}  // namespace game
