#pragma once
// The offline interaction ray from the camera: it offers and opens the buy stations and picks up the
// collectibles of the find-object mode.

#include "platform/behaviour.h"
#include "platform/ui/graphic.h"

namespace game {

class SingleplayerInteractor : public platform::Behaviour {
 public:
  platform::Ref<platform::ui::Text> interactionText;  // the manager's prompt, taken at start
  float interactionDistance = 20;
  bool blockMe = false;  // a buy menu was open in the previous frame

  static void Describe(platform::TypeInfo<SingleplayerInteractor>& t);
  void Start() override;
  void Update() override;
  // The prompt belongs to the ray: a player taken off the map (as at a win) leaves none behind.
  void OnDestroy() override { HidePrompt(); }

 private:
  // What the camera's ray meets first beyond the player's own body, within reach.
  platform::GameObject* LookedAt();
  void Prompt(const char* text);
  void HidePrompt();
  void PickUp(platform::GameObject& collectible);
};

}  // namespace game
