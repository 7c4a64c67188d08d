#pragma once
// The in-match notice: an image, a message and an optional seconds count,
// shown for a while and closed by itself.

#include <string>

#include "platform/behaviour.h"
#include "platform/ui/graphic.h"
#include "platform/world_local.h"

namespace game {

class IngameFeedback : public platform::Behaviour {
 public:
  static inline platform::WorldLocal<platform::Ref<IngameFeedback>> instance;

  bool IsOpened = true;
  platform::Ref<platform::ui::Image> image;
  platform::Ref<platform::ui::Text> text;
  platform::Ref<platform::ui::Text> count;
  bool withCount = false;
  int lastCountValue = 0;
  float timer = 0;  // seconds left

  static void Describe(platform::TypeInfo<IngameFeedback>& t);
  void Awake() override;
  void Update() override;

  void ShowFeedback(const std::string& msg, float duration);
  void ShowFeedbackWithCounting(const std::string& msg, float duration);
  // Closes on the next frame.
  void CloseFeedback() { timer = 0; }

 private:
  void Open(const std::string& msg, float duration, bool counting);
};

}  // namespace game
