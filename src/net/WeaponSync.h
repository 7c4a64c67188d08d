#pragma once
// A third-person weapon model that replays shots: bullets or pellets that harm nothing, a launched grenade
// marked remote, the fire sound and the muzzle flash. Bots and offline enemies fire through it; its kind and
// shot settings are those of the first-person weapon it mirrors.

#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/presentation.h"
#include "platform/routine.h"

namespace game {

class WeaponScript;

class WeaponSync : public platform::Behaviour {
 public:
  platform::Ref<WeaponScript> firstPersonWeapon;
  platform::Ref<platform::Transform> firePoint;  // muzzle position and direction
  platform::Ref<platform::Template> bullet;
  platform::Ref<platform::Template> projectile;
  platform::Ref<platform::ParticleSystem> muzzleFlashParticle;
  platform::Ref<platform::AudioClip> fireAudio;

  static void Describe(platform::TypeInfo<WeaponSync>& t);
  void Start() override;

  // One shot of the mirrored weapon's kind with its own settings.
  void Fire(bool firedByAi);

 private:
  platform::Routine MachineGunReplay(float spread, bool firedByAi);
  platform::Routine ShotgunReplay(int pellets, bool firedByAi);
  platform::Routine MuzzleFlash();
  void LaunchGrenade(float speed);
  // One bullet from the fire point turned by a random spread; false when there is nothing to fire.
  bool ReplayBullet(float spread, bool firedByAi);
  void PlayFireAudio();
};

}  // namespace game
