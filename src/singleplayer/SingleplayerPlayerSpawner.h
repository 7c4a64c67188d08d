#pragma once
// Puts the offline player where it stands when an offline map starts.

#include "platform/assets.h"
#include "platform/behaviour.h"

namespace game {

class SingleplayerPlayerSpawner : public platform::Behaviour {
 public:
  platform::Ref<platform::Template> m_template;  // the offline player

  static void Describe(platform::TypeInfo<SingleplayerPlayerSpawner>& t);
  void Start() override;
};

}  // namespace game
