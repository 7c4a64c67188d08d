#pragma once
// Replays shots on a third-person weapon model (another player's, a bot's or an offline enemy's): bullets and
// pellets that fly but never harm, launched grenades marked as remote, the fire sound and the muzzle flash.
// Only the shooter's own client decides hits, so nothing made here deals damage.

#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/behaviour.h"
#include "platform/presentation.h"

namespace game {

class WeaponScript;

class WeaponSync : public platform::Behaviour {
 public:
  // The first-person weapon this model mirrors: its kind and its shot settings are read from it.
  platform::Ref<WeaponScript> firstPersonWeapon;
  platform::Ref<platform::Transform> firePoint;  // muzzle position and direction
  platform::Ref<platform::Template> bullet;      // from the mirrored weapon's settings when the scene starts
  platform::Ref<platform::Template> projectile;
  platform::Ref<platform::ParticleSystem> muzzleFlashParticle;
  platform::Ref<platform::AudioClip> fireAudio;

  static constexpr float kPelletSpread = 3;
  static constexpr float kFlashSeconds = 0.04f;
  // Bounds on what a peer's relayed shot may ask for.
  static constexpr int kMaxRelayedPellets = 32;
  static constexpr float kMaxRelayedSpread = 180;
  static constexpr float kMaxRelayedLaunchSpeed = 500;

  static void Describe(platform::TypeInfo<WeaponSync>& t);
  void Start() override;

  // One shot of the mirrored weapon's kind with the weapon's own settings.
  void Fire(bool firedByAi);
  // The shots other clients relay, by message.
  void syncMachineGun(float errorAngle);
  void syncShotGun(float fractions);
  void syncGrenadeLauncher(float initialSpeed);
  void syncKnife(float unused);

 private:
  void ReplayMachineGun(float spread, bool firedByAi);
  void ReplayShotGun(int pellets, bool firedByAi);
  void ReplayGrenade(float speed);
  bool IsHandGrenade() const;
  // False when the guarded step failed: no fire point or no bullet.
  bool ShootBullet(float spread, bool firedByAi);
  void PlayFireAudio();
  platform::Routine MachineGunReplay(float spread, bool firedByAi);
  platform::Routine ShotGunReplay(int pellets, bool firedByAi);
  platform::Routine MuzzleFlash();
};

}  // namespace game
