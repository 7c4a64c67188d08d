/*
 * Three independent components: two make a single pick at Start, the third turns its object a
 * little on each update.
 */
#include "frontend/EnvironmentVariety.h"

#include "frontend/DressingRandom.h"
#include "platform/render_settings.h"
#include "platform/field_codec.h"

namespace game {

void RandomSkyboxSDK::Describe(platform::TypeInfo<RandomSkyboxSDK>& t) { t.field("skyBox", &RandomSkyboxSDK::skyBox); }
PLATFORM_COMPONENT(RandomSkyboxSDK);

void RandomSkyboxSDK::Start() {
  // The sky draws from the world's own stream, unlike the camera colour; changing the stream would
  // shift the world's later draws.
  if (!skyBox.empty()) platform::RenderSettings::Of(world()).skybox = world().random().Pick(skyBox);
}

void CamColorChanger::Describe(platform::TypeInfo<CamColorChanger>& t) { t.field("color", &CamColorChanger::color); }
PLATFORM_COMPONENT(CamColorChanger);

void CamColorChanger::Start() {
  cam = GetComponent<platform::Camera>();
  if (cam && !color.empty()) cam->backgroundColor = DressingRandom().Pick(color);
}

void SCS::Describe(platform::TypeInfo<SCS>& t) { t.field("CloudsSpeed", &SCS::CloudsSpeed); }
PLATFORM_COMPONENT(SCS);

// Scaling by the frame time keeps the speed independent of frame rate: 2 degrees per second over
// 0.02 s turns 0.04 degrees.
void SCS::Update() { transform().Rotate(platform::vec3(0, 1, 0), CloudsSpeed * world().time().deltaTime()); }

}  // namespace game
