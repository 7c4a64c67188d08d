#pragma once
// The per-kind configuration records every first-person weapon carries; the
// weapon's kind picks which one drives its shots.

#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/math.h"
#include "platform/presentation.h"
#include "platform/type_registry.h"

namespace game {

enum class gunType { MACHINE_GUN = 0, GRENADE_LAUNCHER = 1, SHOTGUN = 2, KNIFE = 3 };

class AimVariables {
 public:
  platform::vec3 aimPosition{0};  // local weapon position while aiming
  float smoothTime = 5;           // divides the frame time in the aim motion
  int toFov = 45;
  float aimBobbingAmount = 0;
  bool playAnimation = false;  // fire animation also while aiming
  static void Describe(platform::TypeInfo<AimVariables>& t);
};

class shotGun {
 public:
  platform::Ref<platform::Template> bullet;  // one pellet
  int fractions = 5;                         // pellets per shot
  float errorAngle = 3;
  float fireRate = 1;
  float reloadTime = 2;
  platform::Ref<platform::AudioClip> fireSound;
  platform::Ref<platform::AudioClip> reloadSound;
  int bulletsPerClip = 40;
  int bulletsLeft = 0;
  int clips = 15;  // reserve, in bullets
  platform::Ref<platform::ParticleSystem> smoke;
  static void Describe(platform::TypeInfo<shotGun>& t);
};

class GrenadeLauncher {
 public:
  platform::Ref<platform::Template> projectile;  // its path is also its name on the network
  platform::Ref<platform::AudioClip> fireSound;
  platform::Ref<platform::AudioClip> reloadSound;
  int initialSpeed = 20;
  float shotDelay = 0;
  float waitBeforeReload = 0.5f;
  float reloadTime = 0.5f;  // also the least time between launches
  int ammoCount = 1;
  static void Describe(platform::TypeInfo<GrenadeLauncher>& t);
};

class MachineGun {
 public:
  platform::Ref<platform::Template> bullet;
  int machineGunDefaultClips = 0;
  platform::Ref<platform::ParticleSystem> muzzleFlashEffect;
  platform::Ref<platform::AudioClip> fireSound;
  platform::Ref<platform::AudioClip> reloadSound;
  platform::Ref<platform::Light> pointLight;
  float fireRate = 0.05f;
  int bulletsPerClip = 40;
  int clips = 15;  // reserve, in bullets
  int bulletsLeft = 0;
  float reloadTime = 1;
  float NoAimErrorAngle = 3;  // the spread of every kind
  float AimErrorAngle = 0;
  static void Describe(platform::TypeInfo<MachineGun>& t);
};

class Knife {
 public:
  platform::Ref<platform::Template> bullet;  // the short-range strike
  platform::Ref<platform::AudioClip> fireSound;
  float fireRate = 0.5f;
  float delayTime = 0;
  static void Describe(platform::TypeInfo<Knife>& t);
};

class RotationReal {
 public:
  int RotationAmplitude = 2;  // degrees of tilt per unit of look input
  int smooth = 7;
  static void Describe(platform::TypeInfo<RotationReal>& t);
};

class SmoothMov {
 public:
  float maxAmount = 0.5f;
  int Smooth = 3;
  static void Describe(platform::TypeInfo<SmoothMov>& t);
};

class cameraRecoil {
 public:
  float recoilPower = 0.5f;  // degrees of look kick per shot
  float shakeAmount = 6;
  int smooth = 3;
  static void Describe(platform::TypeInfo<cameraRecoil>& t);
};

}  // namespace game
