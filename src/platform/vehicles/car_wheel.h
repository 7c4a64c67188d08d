#pragma once
// One wheel of a car: its object is the suspension's mount, `wheelModel` the turning wheel. On the client
// that simulates the car the drivetrain steps it every physics step (spring, damper and tyre); every frame
// it skids there, with a sound, smoke and skid marks, when its slide exceeds the slip of the ground under
// it. Other copies sound and smoke from the streamed `sourceVolume` and
// `totalSlipGreaterThanPhysicsFrictions`.

#include <vector>

#include "platform/behaviour.h"
#include "platform/type_registry.h"
#include "platform/vehicles/wheel_physics.h"

namespace platform {

class AudioSource;
class ParticleSystem;
class Rigidbody;

namespace vehicles {

class CarDrivetrain;

class CarWheel : public Behaviour {
 public:
  float radius = 0.35f;
  float suspensionDistance = 0.3f;
  float spring = 35000;
  float damper = 4000;
  float grip = 1.2f;       // times the wheel's load
  bool steer = false;      // turns with the steering
  bool power = false;      // driven by the engine
  bool handbrake = false;  // held by the handbrake
  Ref<Transform> wheelModel;

  // Streamed from the simulating client.
  float sourceVolume = 0;  // the skid sound's volume
  bool totalSlipGreaterThanPhysicsFrictions = false;

  // Where the wheel stands, as its last step found it.
  bool isGrounded = false;
  int groundIndex = 0;
  float totalSlip = 0;  // metres per second of slide
  float rpm = 0;
  float compression = 0;
  int lastSkidmark = -1;

  static void Describe(TypeInfo<CarWheel>& t);
  void Start() override;
  void Update() override;

  Suspension suspension() const { return {radius, suspensionDistance, spring, damper}; }
  // One physics step on the simulating client: `drive` newtons of engine force, up to `brake` newtons of
  // brake, turned `steerAngle` degrees; `massShare` of the car's mass rests on it.
  void Step(Rigidbody& body, float drive, float brake, float steerAngle, float massShare, float dt);
  // Continues this wheel's strip of marks (-1: starts a new one) on this copy.
  void LaySkidMark(vec3 position, vec3 normal, float intensity, int lastIndex, int groundIndex);

  const std::vector<Ref<ParticleSystem>>& smoke() const { return smoke_; }
  Ref<AudioSource> skidSound() const { return skidSound_; }

 private:
  void Skid(bool owner);
  void PlaceModel();

  Ref<CarDrivetrain> car_;
  Ref<AudioSource> skidSound_;
  std::vector<Ref<ParticleSystem>> smoke_;
  GroundContact contact_;
  float steerAngle_ = 0;
  float spin_ = 0;  // degrees the wheel has turned
};

}  // namespace vehicles
}  // namespace platform
