#pragma once
// The splash scene that opens the application: it moves on by itself.

#include "platform/behaviour.h"

namespace game {

class loadingFirst : public platform::Behaviour {
 public:
  static constexpr float kSplashSeconds = 5;

  void Start() override;

 private:
  platform::Routine LoadNext();
};

}  // namespace game
