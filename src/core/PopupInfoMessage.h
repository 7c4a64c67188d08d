#pragma once
// A coloured one-line message that clears itself; the kill-streak announcements.

#include <string>

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/world_local.h"

namespace game {

class PopupInfoMessage : public platform::Behaviour {
 public:
  static inline platform::WorldLocal<platform::Ref<PopupInfoMessage>> instance;

  float timer = 0;  // seconds left
  // What the text on this object shows.
  std::string text;
  platform::Color color = platform::Color::White();

  void Awake() override;
  void ShowMessage(const std::string& msg, platform::Color colour);
};

}  // namespace game
