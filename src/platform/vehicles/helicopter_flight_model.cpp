/*
 * Flies a helicopter by setting its spin directly and pushing it with lift and drag forces. Press
 * gathers commands between physics steps: the engine force persists, while the pitch, roll and
 * turn inputs last for a single step. FixedUpdate turns them into motion and then clears them.
 * Both depend on flying(), which FixedUpdate checks itself and the key panel checks before
 * pressing anything.
 */
#include "platform/vehicles/helicopter_flight_model.h"

#include "platform/audio.h"
#include "platform/field_codec.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicles/rotor_spinner.h"

namespace platform::vehicles {

void HelicopterFlightModel::Describe(TypeInfo<HelicopterFlightModel>& t) {
  t.field("maxEngineForce", &HelicopterFlightModel::maxEngineForce)
      .field("hoverEngineForce", &HelicopterFlightModel::hoverEngineForce)
      .field("engineForceRate", &HelicopterFlightModel::engineForceRate)
      .field("effectiveHeight", &HelicopterFlightModel::effectiveHeight)
      .field("liftFadeHeight", &HelicopterFlightModel::liftFadeHeight)
      .field("maxTilt", &HelicopterFlightModel::maxTilt)
      .field("tiltResponse", &HelicopterFlightModel::tiltResponse)
      .field("turnSpeed", &HelicopterFlightModel::turnSpeed)
      .field("drag", &HelicopterFlightModel::drag)
      .field("mainRotor", &HelicopterFlightModel::mainRotor)
      .field("tailRotor", &HelicopterFlightModel::tailRotor)
      .field("helicopterSound", &HelicopterFlightModel::helicopterSound)
      .field("music", &HelicopterFlightModel::music);
}
PLATFORM_COMPONENT(HelicopterFlightModel);

void HelicopterFlightModel::Awake() {
  body_ = GetComponent<Rigidbody>();
  hooks_ = HooksRef::On(gameObject());
}

bool HelicopterFlightModel::flying() const {
  // Asked for on each call, since the hooks component may be gone by now; a vehicle without hooks
  // counts as driven.
  VehicleHooks* hooks = hooks_.get();
  return (!hooks || hooks->IsDriven()) && OwnedHere(gameObject());
}

// Stores the force unclamped; Press keeps it within 0 and maxEngineForce. At the hover force of 30
// the main rotor gets 2400 degrees per second, the tail rotor 1200 and the sound a pitch of 0.75.
void HelicopterFlightModel::SetEngineForce(float force) {
  engineForce_ = force;
  if (mainRotor) mainRotor->speed = 80 * force;
  if (tailRotor) tailRotor->speed = 40 * force;
  if (helicopterSound) helicopterSound->pitch = math::Clamp(force / 40, 0.0f, 1.2f);
}

void HelicopterFlightModel::Press(FlightKey key) {
  // Scaled by the physics step, so this must be called once per step for a held key: at 0.02
  // seconds, a rate of 15 adds 0.3 each time.
  float step = engineForceRate * world().time().fixedDeltaTime();
  switch (key) {
    case FlightKey::SpeedUp: SetEngineForce(math::Clamp(engineForce_ + step, 0.0f, maxEngineForce)); break;
    case FlightKey::SpeedDown: SetEngineForce(math::Clamp(engineForce_ - step, 0.0f, maxEngineForce)); break;
    case FlightKey::Forward: pitchInput_ = 1; break;
    case FlightKey::Back: pitchInput_ = -1; break;
    case FlightKey::Left: rollInput_ = 1; break;
    case FlightKey::Right: rollInput_ = -1; break;
    case FlightKey::TurnLeft: turnInput_ = -1; break;
    case FlightKey::TurnRight: turnInput_ = 1; break;
    case FlightKey::Music:
      // The key stays down for every physics step of its frame.
      if (music && musicFrame_ != world().time().frameCount()) {
        musicFrame_ = world().time().frameCount();
        if (music->isPlaying())
          music->Stop();
        else
          music->Play();
      }
      break;
  }
}

void HelicopterFlightModel::FixedUpdate() {
  if (!body_ || !flying()) {
    // Dropped here as well, so that commands left from before do not tilt the helicopter when
    // flying resumes. The engine force is kept.
    pitchInput_ = rollInput_ = turnInput_ = 0;
    return;
  }
  Rigidbody& body = *body_;
  Transform& t = transform();
  vec3 euler = t.eulerAngles();
  // Euler angles may read 350 for a tilt of -10; DeltaAngle gives the signed angle, so the
  // helicopter levels out the short way.
  float pitch = math::DeltaAngle(0, euler.x);
  float roll = math::DeltaAngle(0, euler.z);
  // The rate shrinks as the tilt nears its target: with forward held, a pitch of 10 and the
  // defaults, (25 - 10) * 3 = 45 degrees per second. With no key the target is 0, which levels it.
  float pitchRate = (pitchInput_ * maxTilt - pitch) * tiltResponse;
  float rollRate = (rollInput_ * maxTilt - roll) * tiltResponse;
  float yawRate = turnInput_ * turnSpeed;
  // This replaces the body's whole spin, including what a collision gave it. Heading turns about
  // the world's up, the tilt about the helicopter's own axes.
  body.SetAngularVelocity((t.right() * pitchRate + t.forward() * rollRate + axis::up * yawRate) * math::kDeg2Rad);

  float weight = body.mass * glm::length(world().system<PhysicsWorld>().gravity());
  // Full lift up to effectiveHeight, then a straight fall: at 140 metres with the defaults, 1 - 20
  // / 40 = 0.5, and none from 160. The lower bound on the divisor guards against a fade height of
  // 0.
  float fade = math::Clamp01(1 - (t.position().y - effectiveHeight) / std::max(liftFadeHeight, 0.01f));
  // Measured in weights: an engine force of 48 against a hover force of 30 lifts 1.6 times the
  // weight. Applied along the tilted up direction, part of it becomes the sideways pull.
  float lift = hoverEngineForce > 0 ? engineForce_ / hoverEngineForce * weight * fade : 0;
  body.AddForce(t.up() * lift);
  // Multiplying by mass makes the slowing independent of it: at 10 metres per second and a drag of
  // 0.5, 5 metres per second squared.
  body.AddForce(-body.velocity() * drag * body.mass);
  pitchInput_ = rollInput_ = turnInput_ = 0;
}

}  // namespace platform::vehicles
