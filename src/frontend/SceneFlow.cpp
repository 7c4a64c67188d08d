/*
 * Adds one to the active scene's build index and passes on LoadScene's result.
 */
#include "frontend/SceneFlow.h"

#include "platform/scene.h"
#include "platform/world.h"

namespace game {

bool LoadNextSceneInBuildOrder(platform::World& world) {
  auto& scenes = world.scenes();
  return scenes.LoadScene(scenes.activeScene().buildIndex() + 1);
}

}  // namespace game
