/*
 * Keeps the fog choice as text and applies it to the world's render settings. The overload that
 * takes a look hands over to the plain one at its end, so switching and storing happen in one
 * place.
 */
#include "frontend/SceneFog.h"

#include "platform/render_settings.h"
#include "platform/text_format.h"

namespace game::SceneFog {

std::optional<bool> Stored(platform::World& world, bool defaultOn) {
  auto& prefs = world.prefs();
  if (!prefs.HasKey(kKey)) return defaultOn;
  const std::string stored = prefs.GetString(kKey);
  if (stored == "FogTrue") return true;
  if (stored == "FogFalse") return false;
  return std::nullopt;
}

void Switch(platform::World& world, bool on) {
  platform::RenderSettings::Of(world).fog = on;
  world.prefs().SetString(kKey, on ? "FogTrue" : "FogFalse");
}

void Switch(platform::World& world, bool on, const FogLook& look) {
  auto& render = platform::RenderSettings::Of(world);
  if (on) {
    // A text that does not parse costs only the colour: density and mode are still set, and the
    // fog still comes on.
    if (auto colour = platform::text::HexToColor(look.colour)) render.fogColor = *colour;
    else world.log().Error("Fog: \"" + look.colour + "\" is no colour; the fog keeps its own");
    render.fogDensity = look.density;
    render.fogMode = look.squared ? platform::FogMode::ExponentialSquared : platform::FogMode::Exponential;
  }
  Switch(world, on);
}

}  // namespace game::SceneFog
