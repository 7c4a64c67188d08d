#pragma once
// A surface that shows one of its pictures, chosen at random when the scene starts.

#include <vector>

#include "platform/assets.h"
#include "platform/presentation.h"

namespace game {

class RandomImgObject : public platform::Behaviour {
 public:
  std::vector<platform::Ref<platform::Texture>> _BackgroundImages;
  platform::Ref<platform::MeshRenderer> _Object;

  static void Describe(platform::TypeInfo<RandomImgObject>& t);
  void Start() override;
};

}  // namespace game
