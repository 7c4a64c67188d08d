/*
 * Binds button messages to scene loading and to a banner request. The three components share one
 * base method that passes the name on to the world's scenes.
 */
#include "frontend/SceneLoaders.h"

#include "platform/ads/ads.h"
#include "platform/field_codec.h"
#include "platform/scene.h"

namespace game {

void LoadSceneManager::Describe(platform::TypeInfo<LoadSceneManager>& t) {
  t.message("LoadSceneName", &LoadSceneManager::LoadSceneName);
}
void LoadSceneManSdk::Describe(platform::TypeInfo<LoadSceneManSdk>& t) {
  t.message("LoadSceneName", &LoadSceneManSdk::LoadSceneName);
}
void loadScene::Describe(platform::TypeInfo<loadScene>& t) {
  // `loadNextScene` loads the scene named by its argument, not the next in build order; the
  // message name differs from the other two components, so buttons bound to one do not fit the
  // other.
  t.message("loadNextScene", &loadScene::loadNextScene).message("showBannerr", &loadScene::showBannerr);
}
PLATFORM_COMPONENT(LoadSceneManager);
PLATFORM_COMPONENT(LoadSceneManSdk);
PLATFORM_COMPONENT(loadScene);

void SceneNameLoader::LoadSceneName(std::string scenename) { world().scenes().LoadScene(scenename); }

void loadScene::showBannerr() {
  platform::ads::Ads::Of(world()).ShowBanner(platform::ads::BannerType::Smart, platform::ads::BannerPosition::Bottom);
}

}  // namespace game
