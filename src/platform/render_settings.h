#pragma once
// What the active scene asks of the renderer beyond its objects: its fog and its sky. The desktop build
// draws fog only where both this and the quality level allow it.

#include <optional>

#include <nlohmann/json_fwd.hpp>

#include "platform/math.h"
#include "platform/presentation.h"
#include "platform/world.h"

namespace platform {

class LoadContext;

enum class FogMode { Linear, Exponential, ExponentialSquared };

class RenderSettings : public WorldSystem {
 public:
  explicit RenderSettings(World&) {}
  static RenderSettings& Of(World& world) { return world.system<RenderSettings>(); }

  bool fog = true;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  float fogDensity = 0.01f;  // per metre
  FogMode fogMode = FogMode::ExponentialSquared;
  // The sky: its colour overhead, its picture a panorama over it; none shows the camera's background.
  std::optional<Material> skybox;

  static void Describe(TypeInfo<RenderSettings>& t);
  // The settings a scene file asks for: the sky is the scene's own (none unless it names one) and the
  // fields its "renderSettings" lists change; the rest stay as they are. Errors go to `ctx`.
  static RenderSettings ForScene(World& world, const nlohmann::json& scene, LoadContext& ctx);
};

}  // namespace platform

PLATFORM_ENUM_NAMES(platform::FogMode, "Linear", "Exponential", "ExponentialSquared");
