/*
 * Registers the scene-facing fields and works out the settings a scene asks for, starting from the
 * world's current ones.
 */
#include "platform/render_settings.h"

#include <nlohmann/json.hpp>

#include "platform/field_codec.h"

namespace platform {

void RenderSettings::Describe(TypeInfo<RenderSettings>& t) {
  t.field("fog", &RenderSettings::fog)
      .field("fogColor", &RenderSettings::fogColor)
      .field("fogDensity", &RenderSettings::fogDensity)
      .field("fogMode", &RenderSettings::fogMode)
      .field("skybox", &RenderSettings::skybox);
}

RenderSettings RenderSettings::ForScene(World& world, const nlohmann::json& scene, LoadContext& ctx) {
  // A copy, so the world's own settings stay untouched here.
  RenderSettings next = Of(world);
  // Cleared before the early return, so a scene without "renderSettings" does not inherit the
  // previous sky.
  next.skybox.reset();
  if (!scene.contains("renderSettings")) return next;
  LoadContext::Scope scope(ctx, "renderSettings");
  FieldCodec<RenderSettings>::Load(scene["renderSettings"], next, ctx);
  return next;
}

}  // namespace platform
