#pragma once
// The rating panel: shown on the first run, then until the player rates the game or asks never to be asked.

#include <string>

#include "platform/behaviour.h"

namespace game {

class m_Rating : public platform::Behaviour {
 public:
  static inline const char* const kAskKey = "rateTrue";  // plain; 1 ask, 0 never again

  std::string gameLink;  // the store page
  platform::Ref<platform::GameObject> ratingPannel;

  m_Rating();
  static void Describe(platform::TypeInfo<m_Rating>& t);
  void Start() override;

  void OkRateNow();
  void OkNeverAsk();
  void OkAskLater();

 private:
  void HidePanel();
};

}  // namespace game
