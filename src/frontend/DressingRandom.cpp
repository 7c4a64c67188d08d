/*
 * Hands out the current world's stream by reference, so each draw advances it.
 */
#include "frontend/DressingRandom.h"

#include "platform/world.h"
#include "platform/world_local.h"

namespace game {

namespace {
platform::WorldLocal<platform::Random> stream;
}  // namespace

platform::Random& DressingRandom() { return stream.get(); }

}  // namespace game
