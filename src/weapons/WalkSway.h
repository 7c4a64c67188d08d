#pragma once
// Swings the weapon holder in a figure-of-eight while the player moves; the weapon in hand rewrites its
// amplitude every frame as it aims.

#include "weapons/FigureEightBob.h"

namespace game {

class WalkSway : public FigureEightBob {
 public:
  static void Describe(platform::TypeInfo<WalkSway>& t);

 protected:
  void NextStep(const FPScontroller& motor, Speeds speeds) override;
};

}  // namespace game
