#pragma once
// Switching the scene's fog and keeping the choice under the plain key "fogs".

#include <optional>
#include <string>

#include "platform/world.h"

namespace game {

struct FogLook {
  std::string colour = "#101348";  // an HTML colour
  float density = 0.07f;
  bool squared = false;  // exponential squared, else exponential
};

namespace SceneFog {

inline constexpr const char* kKey = "fogs";

// The stored choice, the default when none is stored, none when the stored text is neither "FogTrue" nor "FogFalse".
std::optional<bool> Stored(platform::World& world, bool defaultOn);
// Fog on or off, stored; colour, density and mode are left as they are.
void Switch(platform::World& world, bool on);
// Fog on with that look, or off; stored either way.
void Switch(platform::World& world, bool on, const FogLook& look);

}  // namespace SceneFog

}  // namespace game
