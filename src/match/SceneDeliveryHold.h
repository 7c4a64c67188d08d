#pragma once
// The one owner of the room connection's paused delivery. While the game changes scenes, what the room sends
// waits for the next scene: delivery resumes once that scene's objects are awake (a map's match manager has
// registered its templates by then), whatever the scene, and also when the load fails.

#include <string>

#include "platform/routine.h"
#include "platform/world.h"

namespace game {

class SceneDeliveryHold : public platform::WorldSystem {
 public:
  explicit SceneDeliveryHold(platform::World& world);
  ~SceneDeliveryHold() override;

  // Holds delivery, waits a second, then loads the scene.
  static platform::Routine LoadScene(platform::World& world, std::string scene);

 private:
  void Hold();
  void Release();

  platform::World& world_;
  int sceneLoaded_;
  bool holding_ = false;
};

}  // namespace game
