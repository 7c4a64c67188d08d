#pragma once
// The offline match manager; here the match money the bullets pay into.

#include "platform/behaviour.h"
#include "platform/world_local.h"

namespace game {

class SinglePlayerGameManager : public platform::Behaviour {
 public:
  static inline platform::WorldLocal<platform::Ref<SinglePlayerGameManager>> Instance;

  bool headshot = false;    // set before a headshot kill is paid
  int _upgradePoints = 2500;  // the money; hits that do not kill add to it directly

  static void Describe(platform::TypeInfo<SinglePlayerGameManager>& t);
  void Awake() override;

  int upgradePoints() const { return _upgradePoints; }
  void upgradePoints(int value);
};

}  // namespace game
