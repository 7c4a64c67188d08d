/*
 * Pauses the network queue around a scene change: LoadScene calls Hold, and Release follows from
 * the scene-loaded callback or, after a failed load, from LoadScene itself.
 */
#include "match/SceneDeliveryHold.h"

#include "platform/net/network.h"
#include "platform/scene.h"

namespace game {

SceneDeliveryHold::SceneDeliveryHold(platform::World& world)
    : world_(world), sceneLoaded_(world.scenes().AddSceneLoaded([this](platform::Scene&) { Release(); })) {}

// The callback captures `this`, so it must not outlive the object.
SceneDeliveryHold::~SceneDeliveryHold() { world_.scenes().RemoveSceneLoaded(sceneLoaded_); }

void SceneDeliveryHold::Hold() {
  holding_ = true;
  platform::net::Network::Of(world_).client().SetQueuePaused(true);
}

void SceneDeliveryHold::Release() {
  // Scenes loaded without a hold come through here too and leave the queue alone.
  if (!holding_) return;
  holding_ = false;
  platform::net::Network::Of(world_).client().SetQueuePaused(false);
}

platform::Routine SceneDeliveryHold::LoadScene(platform::World& world, std::string scene) {
  auto& hold = world.system<SceneDeliveryHold>();
  hold.Hold();
  co_await platform::WaitForSeconds(1);
  world.scenes().SetBackgroundLoadingPriorityHigh();
  auto load = world.scenes().LoadSceneAsync(scene);
  co_await load;
  if (load->failed()) hold.Release();
}

}  // namespace game
