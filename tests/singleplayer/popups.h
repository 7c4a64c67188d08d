#pragma once
// A persistent popup box for tests that read what the game announces.

#include <string>

#include "core/Feedback.h"
#include "platform/ui/graphic.h"
#include "platform/world.h"

namespace game::testing {

inline void AddPopups(platform::World& world) {
  auto& feedback = world.CreateObject("Feedback");
  auto& popup = world.CreateObject("Popup");
  popup.transform().SetParent(&feedback.transform());
  popup.SetActive(false);
  auto& box = feedback.AddComponent<Feedback>();
  box.FeedbackObj = popup;
  box.FeedbackText = popup.AddComponent<platform::ui::Text>();
}

// The popup's text while it shows, "(none)" otherwise.
inline std::string Popup() {
  auto& box = *Feedback::instance.get();
  return box.FeedbackObj->activeSelf() ? box.FeedbackText->text : "(none)";
}

}  // namespace game::testing
