#pragma once
// The advertisement mediation of one world. Nothing serves ads here yet: it only records that the game
// asked to be set up, which every later request needs first.

#include "platform/world.h"

namespace platform::ads {

class Ads : public WorldSystem {
 public:
  explicit Ads(World&) {}
  static Ads& Of(World& world) { return world.system<Ads>(); }

  // Safe to call again: the first call sets the mediation up, later ones do nothing.
  void Initialize() { initialized_ = true; }
  bool initialized() const { return initialized_; }

 private:
  bool initialized_ = false;
};

}  // namespace platform::ads
