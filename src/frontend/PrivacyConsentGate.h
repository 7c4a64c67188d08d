#pragma once
// The consent scene: the game goes on only once the player has agreed, and never asks again after that.

#include <string>

#include "platform/behaviour.h"
#include "platform/ui/graphic.h"

namespace game {

class PrivacyConsentGate : public platform::Behaviour {
 public:
  static inline const char* const kAgreeKey = "Agree";  // prefixed; 1 once agreed

  platform::Ref<platform::ui::Text> GameName;
  std::string URL;    // the privacy page
  std::string Scene;  // loaded after agreement

  PrivacyConsentGate();
  static void Describe(platform::TypeInfo<PrivacyConsentGate>& t);
  void Start() override;

  void CheckPrivacy();
  void Agree();
};

}  // namespace game
