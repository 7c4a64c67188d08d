#pragma once
// A vehicle shop point: its panel, opened on foot by the interaction ray, and the spawn points where an
// owned vehicle is taken out (networked in a room, local outside one).

#include <vector>

#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/world_local.h"

namespace game {

class BuyVehicleButton;

class BuyVehicleMenu : public platform::Behaviour {
 public:
  // The shop whose panel was opened last, else the last one made: the one the shop's messages close.
  static inline platform::WorldLocal<platform::Ref<BuyVehicleMenu>> Instance;

  platform::Ref<platform::GameObject> buyMenu;  // the shop panel
  platform::Ref<platform::AudioClip> m_buySound;
  std::vector<platform::Ref<platform::Transform>> SpawnPoints;

  static void Describe(platform::TypeInfo<BuyVehicleMenu>& t);
  void Awake() override;
  // Shows the panel and frees the cursor to use it.
  void ShowMenu();
  void HideMenu();
  // Takes the entry's vehicle out at the first free spawn point.
  void BuyVehicle(BuyVehicleButton& bvb);

 private:
  bool Occupied(const platform::Transform& point) const;
};

}  // namespace game
