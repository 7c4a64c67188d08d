#pragma once
// Enemy content carries it; it has no fields and does nothing.

#include "platform/behaviour.h"

namespace game {

class LinkDeadZombieTriger : public platform::Behaviour {};

}  // namespace game
