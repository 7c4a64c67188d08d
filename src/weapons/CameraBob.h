#pragma once
// Bobs the camera in a figure-of-eight while the player walks or runs; it holds still while the player lies
// prone, and the vehicle camera switches it off while the player drives.

#include "weapons/FigureEightBob.h"

namespace game {

class CameraBob : public FigureEightBob {
 public:
  static void Describe(platform::TypeInfo<CameraBob>& t);

 protected:
  bool Holds() const override;
  void NextStep(const FPScontroller& motor, Speeds speeds) override;
};

}  // namespace game
