/*
 * Polls the keys in the physics step because the flight model on the same object zeroes its pitch,
 * roll and turn inputs in each of its own steps, so a held key has to be pressed again every time.
 */
#include "platform/vehicles/flight_key_panel.h"

#include "platform/field_codec.h"
#include "platform/vehicles/helicopter_flight_model.h"

namespace platform::vehicles {

void FlightKeyPanel::Describe(TypeInfo<FlightKeyPanel>& t) {
  t.field("speedUp", &FlightKeyPanel::speedUp)
      .field("speedDown", &FlightKeyPanel::speedDown)
      .field("forward", &FlightKeyPanel::forward)
      .field("back", &FlightKeyPanel::back)
      .field("left", &FlightKeyPanel::left)
      .field("right", &FlightKeyPanel::right)
      .field("turnLeft", &FlightKeyPanel::turnLeft)
      .field("turnRight", &FlightKeyPanel::turnRight)
      .field("music", &FlightKeyPanel::music);
}
PLATFORM_COMPONENT(FlightKeyPanel);

void FlightKeyPanel::Start() { model_ = GetComponent<HelicopterFlightModel>(); }

void FlightKeyPanel::FixedUpdate() {
  if (!model_ || !model_->flying()) return;
  const Input& in = world().input();
  // With opposite keys down, the later entry wins for tilt and turn: forward sets the pitch input
  // to 1, then back overwrites it with -1.
  const std::pair<const std::string&, FlightKey> held[] = {
      {speedUp, FlightKey::SpeedUp}, {speedDown, FlightKey::SpeedDown}, {forward, FlightKey::Forward},
      {back, FlightKey::Back},       {left, FlightKey::Left},           {right, FlightKey::Right},
      {turnLeft, FlightKey::TurnLeft}, {turnRight, FlightKey::TurnRight}};
  for (const auto& [key, action] : held)
    if (in.GetKey(key)) model_->Press(action);
  // GetKeyDown can stay true for several physics steps of one frame; Press drops the repeats.
  if (in.GetKeyDown(music)) model_->Press(FlightKey::Music);
}

}  // namespace platform::vehicles
