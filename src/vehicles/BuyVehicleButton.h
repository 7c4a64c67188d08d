#pragma once
// One vehicle of a shop panel: bought once with the account's experience and kept for good on this device,
// then taken out at the nearest vehicle shop by clicking it.

#include <string>

#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer.h"
#include "platform/ui/selectable.h"

namespace game {

class BuyVehicleButton : public platform::Behaviour, public platform::ui::PointerHandler {
 public:
  platform::Ref<platform::Template> vehicleTemplate;  // under resources/ to travel to a room
  platform::Ref<platform::GameObject> lockObj;        // shown while the level is too low
  platform::Ref<platform::ui::Button> buyButton;      // its child text shows the price
  int requiredLevel = 0;
  platform::Ref<platform::ui::Text> txtLevel;
  int vehiclePrice = 100;  // experience points
  int vehicleID = 1;       // unique among the shop's vehicles
  bool vehicleOwned = false;
  std::string vehicleCode;  // the plain preference key of the ownership

  static void Describe(platform::TypeInfo<BuyVehicleButton>& t);
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  uint32_t pointerEvents() const override { return platform::ui::kPointerClick; }
  void OnPointerClick(const platform::ui::PointerEventData& data) override;

  void BuyVehicle();
  void GetVehicleOwned();
  void SetVehicleOwned();

  // The vehicle's name in the shop's messages.
  std::string VehicleName() const;

 private:
  bool LevelEnough() const;
};

}  // namespace game
