#include "frontend/LoadingText.h"

#include <algorithm>

#include "platform/field_codec.h"

namespace game {

template <class T>
void LoadingTextCycle::DescribeCycle(platform::TypeInfo<T>& t) {
  t.field("LoadingText", &LoadingTextCycle::LoadingText)
      .field("texts", &LoadingTextCycle::texts)
      .field("timeTextChange", &LoadingTextCycle::timeTextChange)
      .field("i", &LoadingTextCycle::i)
      .field("loadSceneOnStart", &LoadingTextCycle::loadSceneOnStart)
      .message("LoadStoredScene", &LoadingTextCycle::LoadStoredScene)
      .message("ActivateScene", &LoadingTextCycle::ActivateScene);
}

void Loadingsdk::Describe(platform::TypeInfo<Loadingsdk>& t) { DescribeCycle(t); }
void LoadingAnimTxt::Describe(platform::TypeInfo<LoadingAnimTxt>& t) { DescribeCycle(t); }
PLATFORM_COMPONENT(Loadingsdk);
PLATFORM_COMPONENT(LoadingAnimTxt);

void LoadingTextCycle::Start() {
  StartRoutine(ShowTexts());
  if (loadSceneOnStart) LoadStoredScene();
}

// After the last text the cycle starts again from the first; an empty list shows nothing.
platform::Routine LoadingTextCycle::ShowTexts() {
  while (!texts.empty()) {
    int last = static_cast<int>(texts.size()) - 1;
    if (i < -1 || i >= last) i = -1;
    ++i;
    if (LoadingText) LoadingText->text = texts[static_cast<size_t>(i)];
    co_await platform::WaitForSeconds(timeTextChange);
  }
}

void LoadingTextCycle::LoadStoredScene() {
  auto& scenes = world().scenes();
  std::string name = world().prefs().GetString(kSceneToLoadKey);
  const auto& build = scenes.buildOrder();
  // Asked for nothing, the screen stands between its neighbours in the build.
  const int next = scenes.activeScene().buildIndex() + 1;
  if (name.empty() && next > 0 && next < scenes.sceneCountInBuildSettings()) name = build[static_cast<size_t>(next)];
  // The stored name picks a scene of the build, never a file of its own choosing.
  if (std::find(build.begin(), build.end(), name) == build.end()) {
    world().log().Error("Loading screen: \"" + name + "\" is not a scene of the build");
    return;
  }
  async = scenes.LoadSceneAsync(name);
  if (async) async->allowSceneActivation = false;
}

void LoadingTextCycle::ActivateScene() {
  if (async) async->allowSceneActivation = true;
}

}  // namespace game
