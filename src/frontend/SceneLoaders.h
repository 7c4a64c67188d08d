#pragma once
// Buttons that load the scene named on them, and the one that also shows the menu's banner.

#include <string>

#include "platform/behaviour.h"

namespace game {

class SceneNameLoader : public platform::Behaviour {
 public:
  // At once: the current scene is replaced at the end of the frame.
  void LoadSceneName(std::string scenename);
};

class LoadSceneManager : public SceneNameLoader {
 public:
  static void Describe(platform::TypeInfo<LoadSceneManager>& t);
};

class LoadSceneManSdk : public SceneNameLoader {
 public:
  static void Describe(platform::TypeInfo<LoadSceneManSdk>& t);
};

class loadScene : public SceneNameLoader {
 public:
  static void Describe(platform::TypeInfo<loadScene>& t);
  void loadNextScene(std::string name) { LoadSceneName(std::move(name)); }
  // A screen-wide banner at the bottom of the screen.
  void showBannerr();
};

}  // namespace game
