#pragma once
// Shows or hides its object when the scene starts, by a flag per mode: the room's mode in a room, the
// match settings' mode offline. A mode without a flag leaves the object as the scene has it.

#include "platform/behaviour.h"

namespace game {

class ModeBasedEnabler : public platform::Behaviour {
 public:
  bool activeInHumansVsZombiesMP = false;  // the old room mode "Zombies"
  bool activeInWaveZombiesMP = false;      // the old room mode "WaveZombies"
  bool activeInTDM = false;
  bool activeInDM = false;
  bool activeInGunGame = false;
  bool activeFindObject = false;
  bool ActiveSpFind = false;
  bool ActiveSpKill = false;
  bool ActiveSpTime = false;
  bool ActiveSpWave = false;

  static void Describe(platform::TypeInfo<ModeBasedEnabler>& t);
  void Start() override;

 private:
  // The flag of the current mode; none for a mode without one.
  const bool* FlagForMode() const;
};

}  // namespace game
