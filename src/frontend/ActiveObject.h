#pragma once
// When the scene starts: shows the listed objects and places one copy of each listed template.

#include <vector>

#include "platform/assets.h"
#include "platform/behaviour.h"

namespace game {

class ActiveObject : public platform::Behaviour {
 public:
  std::vector<platform::Ref<platform::GameObject>> activeThisObject;
  std::vector<platform::Ref<platform::Template>> spawnObjects;  // placed where the template says

  static void Describe(platform::TypeInfo<ActiveObject>& t);
  void Start() override;
};

}  // namespace game
