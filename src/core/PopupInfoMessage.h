#pragma once
// A coloured one-line message that clears itself after 2 s; the kill-streak
// announcements. It writes the text component on its own object.

#include <string>

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/ui/graphic.h"
#include "platform/world_local.h"

namespace game {

class PopupInfoMessage : public platform::Behaviour {
 public:
  static constexpr float kShowSeconds = 2;
  static inline platform::WorldLocal<platform::Ref<PopupInfoMessage>> instance;

  float timer = 0;  // seconds left

  static void Describe(platform::TypeInfo<PopupInfoMessage>& t);
  void Awake() override;
  void Update() override;
  void ShowMessage(const std::string& msg, platform::Color colour);

  // What it shows now, and in which colour.
  std::string text() const { return text_ ? text_->text : std::string(); }
  platform::Color color() const { return text_ ? text_->color : platform::Color::White(); }

 private:
  platform::Ref<platform::ui::Text> text_;
};

}  // namespace game
