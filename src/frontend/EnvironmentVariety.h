#pragma once
// Small variations of a scene's environment: a sky and a camera background
// colour picked uniformly when the scene starts (none from an empty list),
// and clouds that turn about the vertical axis.

#include <vector>

#include "platform/behaviour.h"
#include "platform/camera.h"
#include "platform/presentation.h"

namespace game {

class RandomSkyboxSDK : public platform::Behaviour {
 public:
  std::vector<platform::Material> skyBox;

  static void Describe(platform::TypeInfo<RandomSkyboxSDK>& t);
  void Start() override;
};

class CamColorChanger : public platform::Behaviour {
 public:
  std::vector<platform::Color> color;
  platform::Ref<platform::Camera> cam;  // the camera on the same object, found at start

  static void Describe(platform::TypeInfo<CamColorChanger>& t);
  void Start() override;
};

class SCS : public platform::Behaviour {
 public:
  float CloudsSpeed = 0;  // degrees per second

  static void Describe(platform::TypeInfo<SCS>& t);
  void Update() override;
};

}  // namespace game
