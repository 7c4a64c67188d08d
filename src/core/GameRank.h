#pragma once
// One rank badge.

#include "platform/assets.h"

namespace game {

class GameRank {
 public:
  int level = 0;
  platform::Ref<platform::Texture> rankIco;
};

}  // namespace game
