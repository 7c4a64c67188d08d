#pragma once
// A car: an engine with a torque curve, an automatic gearbox with reverse, brakes, handbrake and boost,
// steering and four wheels (see CarWheel). The client that owns the car's network view simulates it;
// while its hooks say nobody drives, an owned car stands with the handbrake on and the throttle closed.
// The driver's input: "Vertical" throttle (brake and reverse below 0), "Horizontal" steering, the
// handbrake and boost keys. Every sound is made through the hooks' NewAudioSource under the
// "All Audio Sources" child; other copies sound from the streamed engine values.

#include <array>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/type_registry.h"
#include "platform/vehicles/ground_material.h"
#include "platform/vehicles/parked_rest.h"
#include "platform/vehicles/vehicle_hooks.h"

namespace platform {

class AudioSource;
class Rigidbody;
struct Collision;

namespace vehicles {

class CarWheel;

class CarDrivetrain : public Behaviour {
 public:
  static constexpr const char* kSoundContainer = "All Audio Sources";

  Ref<CarWheel> FrontLeftWheel, FrontRightWheel, RearLeftWheel, RearRightWheel;

  float maxEngineTorque = 300;  // newton metres
  AnimationCurve torqueCurve{{0, 0.6f}, {0.55f, 1}, {1, 0.75f}};  // share of the torque by RPM / maxEngineRPM
  float minEngineRPM = 800;
  float maxEngineRPM = 7000;
  std::vector<float> gearRatios{3.2f, 2.1f, 1.5f, 1.15f, 0.9f};
  float reverseGearRatio = 3.0f;
  float finalDriveRatio = 3.4f;
  float gearShiftUpRPM = 6000;
  float gearShiftDownRPM = 2500;
  float gearShiftingTime = 0.25f;  // seconds without drive while a gear changes
  float maxSpeed = 160;            // km/h
  float maxReverseSpeed = 30;      // km/h
  float brakeForce = 5000;         // newtons per wheel
  float handbrakeForce = 8000;     // newtons per held wheel
  float boostMultiplier = 1.5f;
  float maxSteerAngle = 35;        // degrees at a standstill
  float highSpeedSteerAngle = 10;  // degrees at highSpeedSteerAngleAtSpeed and above
  float highSpeedSteerAngleAtSpeed = 100;  // km/h
  float steeringSpeed = 180;               // degrees per second
  float antiRoll = 8000;                   // newtons per full difference of an axle's compressions
  std::vector<GroundMaterial> groundMaterials{GroundMaterial{}};
  std::string handbrakeKey = "Space";
  std::string boostKey = "LeftShift";

  Ref<AudioClip> engineClip;  // a loop, pitched by the RPM
  Ref<AudioClip> engineStartClip;
  Ref<AudioClip> brakeClip;  // a loop, as loud as brakeSoundVolume
  Ref<AudioClip> skidClip;   // each wheel's loop
  std::vector<Ref<AudioClip>> crashClips;
  float minEnginePitch = 0.7f;
  float maxEnginePitch = 1.8f;

  // The state other copies take from the stream.
  float speed = 0;  // km/h along the car, negative backwards
  float steerAngle = 0;
  float rawEngineRPM = 0;
  float engineRPM = 0;
  bool canGoReverseNow = false;
  float brakeSoundVolume = 0;
  int direction = 1;  // 1 forward gears, -1 reverse
  bool engineRunning = false;
  float gasInput = 0, boostInput = 0, brakeInput = 0, handbrakeInput = 0;
  bool changingGear = false;

  int currentGear = 0;
  float steerInput = 0;
  bool canControl = false;

  static void Describe(TypeInfo<CarDrivetrain>& t);
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const Collision& collision) override;

  // Engine on, with its start-up sound.
  void StartEngine();
  void KillEngine();
  void PlayCrashSound();

  // Front left, front right, rear left, rear right; any may be none.
  std::array<Ref<CarWheel>, 4> Wheels() const { return {FrontLeftWheel, FrontRightWheel, RearLeftWheel, RearRightWheel}; }
  Transform* soundContainer() const { return soundContainer_.get(); }
  Ref<AudioSource> NewAudioSource(GameObject& on, const std::string& audioName, Ref<AudioClip> clip, bool loop,
                                  bool playNow, bool destroyAfterFinished);
  bool ownedHere() const;

 private:
  void UpdateControl();
  void ReadInput();
  void StepEngine(float dt);
  void ApplyAntiRoll(Rigidbody& body, CarWheel* left, CarWheel* right);
  void UpdateSounds();
  float CurrentRatio() const;

  Ref<Rigidbody> body_;
  HooksRef hooks_;
  ParkedRest rest_;
  Ref<Transform> soundContainer_;
  Ref<AudioSource> engineSound_;
  Ref<AudioSource> brakeSound_;
  float gearTimer_ = 0;
};

}  // namespace vehicles
}  // namespace platform
