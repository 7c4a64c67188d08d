#pragma once
// Picks that only dress a scene (a tip, a tagline, a tune, a colour, a picture, a layout of props) draw from a
// stream of their own in the world being stepped, so that dressing a screen never changes what later happens
// in play.

#include "platform/random.h"

namespace game {

platform::Random& DressingRandom();

}  // namespace game
