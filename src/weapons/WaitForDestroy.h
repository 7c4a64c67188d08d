#pragma once
// Removes a leftover (a death body, a spent effect) after a delay; a networked one is removed by the master
// client for everybody.

#include "platform/behaviour.h"
#include "platform/routine.h"

namespace game {

class WaitForDestroy : public platform::Behaviour {
 public:
  float lifeTime = 2;  // seconds

  static void Describe(platform::TypeInfo<WaitForDestroy>& t);
  void Start() override;

 private:
  platform::Routine RemoveForEverybody();
};

}  // namespace game
