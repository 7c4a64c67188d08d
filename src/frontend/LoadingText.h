#pragma once
// The animated text of loading screens: its texts shown in turn while the object lives. It can also hold
// back the load of the scene a loading screen was asked for (the plain preference "SceneToLoad") until
// ActivateScene lets it finish.

#include <memory>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/scene.h"
#include "platform/ui/graphic.h"

namespace game {

class LoadingTextCycle : public platform::Behaviour {
 public:
  static inline const char* const kSceneToLoadKey = "SceneToLoad";

  platform::Ref<platform::ui::Text> LoadingText;
  std::vector<std::string> texts;
  float timeTextChange = 0.5f;
  int i = 0;  // the text shown
  // Whether this screen starts the held load when it starts.
  bool loadSceneOnStart = false;
  std::shared_ptr<platform::SceneLoad> async;

  void Start() override;
  // Starts the held load of the scene named by "SceneToLoad", else of the next scene in the build;
  // only scenes of the build are loaded.
  void LoadStoredScene();
  // Lets the held load finish; nothing without one.
  void ActivateScene();

 protected:
  template <class T>
  static void DescribeCycle(platform::TypeInfo<T>& t);

 private:
  platform::Routine ShowTexts();
};

class Loadingsdk : public LoadingTextCycle {
 public:
  static void Describe(platform::TypeInfo<Loadingsdk>& t);
};

class LoadingAnimTxt : public LoadingTextCycle {
 public:
  static void Describe(platform::TypeInfo<LoadingAnimTxt>& t);
};

}  // namespace game
