#pragma once
// A helicopter's flight: the engine force lifts it along its up direction (hovering at `hoverEngineForce`,
// weaker above `effectiveHeight`), tilting forward, back and sideways carries it along, and the tail turns
// it. It flies only while its hooks say it is driven and its network view is this client's; the keys come
// from a FlightKeyPanel every physics step. Setting the engine force also sets the rotors' speeds and the
// helicopter sound's pitch.

#include "platform/behaviour.h"
#include "platform/type_registry.h"
#include "platform/vehicles/vehicle_hooks.h"

namespace platform {

class AudioSource;
class Rigidbody;

namespace vehicles {

class RotorSpinner;

enum class FlightKey { SpeedUp, SpeedDown, Forward, Back, Left, Right, TurnLeft, TurnRight, Music };

class HelicopterFlightModel : public Behaviour {
 public:
  float maxEngineForce = 48;
  float hoverEngineForce = 30;   // the engine force that holds the helicopter's weight
  float engineForceRate = 15;    // per second while speeding up or down
  float effectiveHeight = 120;   // metres of height above which the lift fades
  float liftFadeHeight = 40;     // metres over which it fades out
  float maxTilt = 25;            // degrees
  float tiltResponse = 3;        // per second: how fast the tilt follows the keys
  float turnSpeed = 60;          // degrees of heading per second
  float drag = 0.5f;             // per second, of the velocity
  Ref<RotorSpinner> mainRotor, tailRotor;
  Ref<AudioSource> helicopterSound;
  Ref<AudioSource> music;

  static void Describe(TypeInfo<HelicopterFlightModel>& t);
  void Awake() override;
  void FixedUpdate() override;

  float EngineForce() const { return engineForce_; }
  // Main rotor 80 x F, tail rotor 40 x F, sound pitch F / 40 within [0, 1.2].
  void SetEngineForce(float force);
  // A key held during this physics step; the music key toggles the music once per frame it goes down.
  void Press(FlightKey key);
  // Whether it may fly now: driven and owned here.
  bool flying() const;

 private:
  Ref<Rigidbody> body_;
  HooksRef hooks_;
  float engineForce_ = 0;
  float pitchInput_ = 0, rollInput_ = 0, turnInput_ = 0;
  uint64_t musicFrame_ = 0;
};

}  // namespace vehicles
}  // namespace platform
