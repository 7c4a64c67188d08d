#pragma once
// A ragdoll that replaces a character starts as the character was: each jointed bone where the
// character's bone of the same name is, moving as it moved, and wearing the character's skin.

#include "platform/game_object.h"
#include "platform/math.h"

namespace game {

void TakePoseOf(platform::GameObject& ragdoll, platform::Transform& character, platform::vec3 velocity);

}  // namespace game
