#pragma once
// A networked bot or zombie; here its health, its target and what killing it pays.

#include "platform/behaviour.h"
#include "platform/value.h"

namespace game {

class MultiplayerAi : public platform::Behaviour {
 public:
  enum class AiStates { Idle = 0, Attack = 1, nul = 2 };

  int health = 100;  // every client keeps its own copy
  int killMoneyReward = 100;
  int killXpReward = 10;
  int killHeadshotMoneyReward = 100;
  int killHeadshotXpReward = 10;
  AiStates state = AiStates::Idle;
  platform::Ref<platform::GameObject> objectToAttack;

  static void Describe(platform::TypeInfo<MultiplayerAi>& t);
  // The remote call "ApplyDamage" from the shooter's client, on every client.
  void ApplyDamage(int dmg, platform::PlayerId sender, const platform::CallInfo& info);
};

}  // namespace game
