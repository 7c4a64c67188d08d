#pragma once
// The helicopter's keys, read through the input every physics step and handed to the flight model on
// the same object while held.

#include <string>

#include "platform/behaviour.h"
#include "platform/type_registry.h"

namespace platform::vehicles {

class HelicopterFlightModel;

class FlightKeyPanel : public Behaviour {
 public:
  std::string speedUp = "Space";
  std::string speedDown = "C";
  std::string forward = "W";
  std::string back = "S";
  std::string left = "A";
  std::string right = "D";
  std::string turnLeft = "Q";
  std::string turnRight = "T";
  std::string music = "K";

  static void Describe(TypeInfo<FlightKeyPanel>& t);
  void Start() override;
  void FixedUpdate() override;

 private:
  Ref<HelicopterFlightModel> model_;
};

}  // namespace platform::vehicles
