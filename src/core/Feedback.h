#pragma once
// The application-wide popup with a self-closing timer, and the loading
// overlay; the object survives scene loads.

#include <string>

#include "platform/behaviour.h"
#include "platform/ui/graphic.h"
#include "platform/world_local.h"

namespace game {

class Feedback : public platform::Behaviour {
 public:
  static inline platform::WorldLocal<platform::Ref<Feedback>> instance;

  platform::Ref<platform::GameObject> FeedbackObj;
  platform::Ref<platform::GameObject> m_loadingObject;
  platform::Ref<platform::ui::Text> FeedbackText;
  float timer = 0;   // seconds the popup has been shown
  float hideAt = 0;  // seconds after which it closes

  static void Describe(platform::TypeInfo<Feedback>& t);
  void Awake() override;
  void Update() override;

  static void ShowPopup(const std::string& msg, float duration);
  static void ClosePopup();

 private:
  // The first frame that draws the popup; its time counts from the frame after.
  uint64_t firstShownFrame_ = 0;
};

}  // namespace game
