#pragma once
// A rating prompt that stays away once the player has rated the game or asked never to be asked.

#include <string>

#include "platform/behaviour.h"

namespace game {

class RatingAndroid : public platform::Behaviour {
 public:
  static inline const char* const kRatedKey = "UserRating";  // plain; 1 once rated or refused

  std::string gameLink;  // the store page

  RatingAndroid();
  static void Describe(platform::TypeInfo<RatingAndroid>& t);
  void OnEnable() override;

  void OkRateNow();
  void OkAskLater();
  void OkNeverAsk();

 private:
  void Hide() { gameObject().SetActive(false); }
};

}  // namespace game
