/*
 * Spins a rotor by rebuilding its local rotation every frame from the pose saved in Awake and a
 * running angle. Undriven, it stops at its current angle.
 */
#include "platform/vehicles/rotor_spinner.h"

#include "platform/field_codec.h"

namespace platform::vehicles {

void RotorSpinner::Describe(TypeInfo<RotorSpinner>& t) {
  t.field("speed", &RotorSpinner::speed).field("axis", &RotorSpinner::axis);
}
PLATFORM_COMPONENT(RotorSpinner);

void RotorSpinner::Awake() {
  hooks_ = HooksRef::Above(gameObject());
  rest_ = transform().localRotation();
}

void RotorSpinner::Update() {
  VehicleHooks* hooks = hooks_.get();
  if (hooks && !hooks->IsDriven()) return;
  // Wrapped so the angle stays small: at 2400 degrees per second and 1/60 second a frame adds 40,
  // taking 350 to 30.
  angle = math::Repeat(angle + speed * world().time().deltaTime(), 360);
  transform().SetLocalRotation(rest_ * math::AngleAxis(angle, axis));
}

}  // namespace platform::vehicles
