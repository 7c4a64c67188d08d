/*
 * Publishes the scene's resume record through Instance when it wakes, and destroys the component
 * once the scene "Singleplayer menu" has loaded.
 */
#include "singleplayer/Save.h"

#include "platform/field_codec.h"
#include "platform/scene.h"

namespace game {

void Save::Describe(platform::TypeInfo<Save>& t) {
  t.field("enemyType", &Save::enemyType)
      .field("spanTime", &Save::spanTime)
      .field("maxAi", &Save::maxAi)
      .field("kills", &Save::kills)
      .field("upgradePoints", &Save::upgradePoints)
      .field("numberOfCollectibleObjectsToSpawn", &Save::numberOfCollectibleObjectsToSpawn)
      .field("matchTimeInSeconds", &Save::matchTimeInSeconds)
      .field("aiToKill", &Save::aiToKill)
      .field("killRemain", &Save::killRemain);
}
PLATFORM_COMPONENT(Save);

void Save::Awake() {
  Instance = Self<Save>();
  // The callback captures this, so OnDestroy() has to remove it by the stored id; otherwise a
  // later scene load would call into a destroyed component.
  sceneLoadedCallback_ = world().scenes().AddSceneLoaded([this](platform::Scene& scene) { OnSceneLoaded(scene); });
}

void Save::OnDestroy() { world().scenes().RemoveSceneLoaded(sceneLoadedCallback_); }

void Save::OnSceneLoaded(platform::Scene& scene) {
  if (scene.name() == "Singleplayer menu") world().Destroy(*this);
}

}  // namespace game
