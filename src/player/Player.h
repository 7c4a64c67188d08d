#pragma once
// Marks the player's object.

#include "platform/behaviour.h"

namespace game {

class Player : public platform::Behaviour {};

}  // namespace game
