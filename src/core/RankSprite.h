#pragma once
// Marks the image that shows a rank badge.

#include "platform/behaviour.h"

namespace game {

class RankSprite : public platform::Behaviour {};

}  // namespace game
