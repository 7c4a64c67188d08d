#pragma once
// A tank on two tracks: road wheels on springs down each side, driven together by the motor input and
// against each other to turn it. The client that owns the tank's network view simulates it while its hooks
// say it is driven; other copies take the streamed values. The engine's idle, running and start-up sounds
// play while the tank is driven and are muted while it is not. Input: "Vertical" motor, "Horizontal"
// steering, or the device's tilt (`tiltAxis`) when tilt steering is on.

#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/type_registry.h"
#include "platform/vehicles/parked_rest.h"
#include "platform/vehicles/vehicle_hooks.h"
#include "platform/vehicles/wheel_physics.h"

namespace platform {

class AudioSource;
class ParticleSystem;
class Rigidbody;

namespace vehicles {

class TankDrivetrain : public Behaviour {
 public:
  std::vector<Ref<Transform>> leftWheels, rightWheels;  // the road wheels' mounts, which turn with the tracks
  float wheelRadius = 0.4f;
  float suspensionDistance = 0.35f;
  float spring = 25000;
  float damper = 4000;
  float grip = 1.5f;
  float trackForce = 14000;      // newtons each track pushes at full motor input
  float turnForce = 6000;        // newtons per degree per second of heading still to gain
  float maxSpeed = 40;           // km/h
  float maxReverseSpeed = 15;    // km/h
  float idleEngineRPM = 600;
  float maxEngineRPM = 2600;
  std::string tiltAxis = "Tilt";
  bool tiltSteering = false;
  Ref<AudioClip> idleClip, runningClip, startUpClip;
  std::vector<Ref<ParticleSystem>> exhaustSmoke;

  // The state other copies take from the stream.
  std::vector<float> leftTrackRotation, rightTrackRotation;  // degrees each road wheel has turned
  float idleAudioPitch = 1, runningAudioPitch = 1, runningAudioVolume = 0;
  float speed = 0;  // km/h along the tank
  float defaultSteerAngle = 45;  // degrees of heading per second at full steering
  float acceleration = 0;        // km/h per second
  float lastVelocity = 0;        // km/h, the last step's speed
  float engineRPM = 0;
  float motorInput = 0, steerInput = 0;

  bool canControl = false;

  static void Describe(TypeInfo<TankDrivetrain>& t);
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  bool driven() const;
  bool ownedHere() const;

 private:
  Suspension suspension() const { return {wheelRadius, suspensionDistance, spring, damper}; }
  void StepTrack(Rigidbody& body, std::vector<Ref<Transform>>& wheels, std::vector<float>& rotation, float push,
                 float brake, float massShare, float dt);
  void UpdateSounds();
  void TurnWheels(std::vector<Ref<Transform>>& wheels, const std::vector<float>& rotation);

  Ref<Rigidbody> body_;
  HooksRef hooks_;
  ParkedRest rest_;
  Ref<AudioSource> idleSound_, runningSound_, startUpSound_;
  bool wasDriven_ = false;
};

}  // namespace vehicles
}  // namespace platform
