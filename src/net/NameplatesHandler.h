#pragma once
// One nameplate per other player of the room, bound to that player's character and shown while the
// character is in the main camera's view (by default only for team mates). Plates are kept by actor
// number, so players who share a name each have their own.

#include <vector>

#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/value.h"
#include "platform/world_local.h"

namespace game {

class NameplateBehaviour;
class PlayerNetworkController;

struct Nameplate {
  platform::PlayerId player;
  platform::Ref<PlayerNetworkController> controller;
  platform::Ref<NameplateBehaviour> plateUI;
};

class NameplatesHandler : public platform::Behaviour {
 public:
  static inline platform::WorldLocal<platform::Ref<NameplatesHandler>> instance;

  platform::Ref<platform::Template> NameplateTemplate;  // carries a NameplateBehaviour
  std::vector<Nameplate> NamePlates;
  bool OnlyViewTeammates = true;

  static void Describe(platform::TypeInfo<NameplatesHandler>& t);
  void Awake() override { instance = Self<NameplatesHandler>(); }
  void LateUpdate() override;

  // Whether the bounding box of the object's collider meets the main camera's view; false without a main camera.
  bool CanBeSeenByCamera(const platform::GameObject& obj) const;

 private:
  void BindPlates();
  void DropDepartedPlayers();
  void ShowPlates();
};

}  // namespace game
