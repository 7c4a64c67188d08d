#include "vehicles/CameraViewMenuCar.h"

#include "platform/camera.h"
#include "platform/field_codec.h"

namespace game {

namespace {

constexpr float kTurnScale = 0.02f;  // degrees per frame for each unit of speed
constexpr float kTurnEase = 3;       // of the way to the turn, per second
constexpr float kFieldOfView = 60;

}  // namespace

void CameraViewMenuCar::Describe(platform::TypeInfo<CameraViewMenuCar>& t) {
  t.field("cameraRotateSpeed", &CameraViewMenuCar::cameraRotateSpeed).field("vehicleRoot", &CameraViewMenuCar::vehicleRoot);
}
PLATFORM_COMPONENT(CameraViewMenuCar);

void CameraViewMenuCar::Update() {
  float dt = world().time().deltaTime();
  x += (cameraRotateSpeed * kTurnScale - x) * platform::math::Clamp01(kTurnEase * dt);
  if (auto camera = platform::Camera::main(world()))
    camera->fieldOfView += (kFieldOfView - camera->fieldOfView) * platform::math::Clamp01(dt);
  if (!vehicleRoot) return;
  // Around the vehicle, about the world's up axis.
  platform::quat turn = platform::math::AngleAxis(x, platform::axis::up);
  platform::vec3 pivot = vehicleRoot->position();
  platform::Transform& t = transform();
  t.SetPositionAndRotation(pivot + turn * (t.position() - pivot), turn * t.rotation());
}

}  // namespace game
