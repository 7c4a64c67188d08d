/*
 * Picks the view for the local player: OnFoot while mode is FPS, otherwise VehicleCamera, which
 * moves this object's own transform behind the vehicle. There, mouse movement builds up in x and
 * y, a helicopter or a car's turret serves as the reference, and field of view, position and
 * rotation follow from them. Start reads the field of view that the camera returns to when the
 * player stops aiming.
 */
#include "vehicles/VehicleDetector.h"

#include "core/Settings.h"
#include "platform/camera.h"
#include "platform/field_codec.h"
#include "platform/net/network_view.h"
#include "platform/physics/character_controller.h"
#include "player/FPSMouseLook.h"
#include "vehicles/HelicopterBehaviour.h"
#include "vehicles/VehicleBehaviour.h"
#include "weapons/CameraBob.h"
#include "weapons/WeaponManager.h"

namespace game {

namespace {

constexpr float kAimFoV = 30;
constexpr float kZoomRate = 15;  // of the way to the target field of view, per second

}  // namespace

void VehicleDetector::Describe(platform::TypeInfo<VehicleDetector>& t) {
  t.field("maxInteractDistance", &VehicleDetector::maxInteractDistance)
      .field("ObjectsToDisableWhenUsingVehicle", &VehicleDetector::ObjectsToDisableWhenUsingVehicle);
}
PLATFORM_COMPONENT(VehicleDetector);

void VehicleDetector::Awake() {
  OriginalPos = transform().localPosition();
  camBob = GetComponentInChildren<CameraBob>(true);
  controller = GetComponentInParent<platform::CharacterController>(true);
  wepManager = GetComponentInChildren<WeaponManager>(true);
  mouseLook = GetComponent<FPSMouseLook>();
  // Only the local player's own character looks for vehicles; outside a room every view is this client's.
  auto view = GetComponentInParent<platform::net::NetworkView>(true);
  // Returning before instance is set keeps another player's character from replacing the local one
  // there.
  if (view && !view->isMine()) return SetEnabled(false);
  instance = Self<VehicleDetector>();
}

// The player's own camera is the main one once every object of the character is awake.
void VehicleDetector::Start() {
  if (auto camera = platform::Camera::main(world())) originalFoV = camera->fieldOfView;
}

void VehicleDetector::Update() {
  TimeSinceExittedVehicle += world().time().deltaTime();
  if (mode != CameraMode::FPS)
    VehicleCamera();
  else
    OnFoot();
}

void VehicleDetector::VehicleCamera() {
  if (camBob) camBob->SetEnabled(false);
  // Checked on each vehicle frame, so an object that something else switches on again goes off
  // once more.
  for (const auto& object : ObjectsToDisableWhenUsingVehicle)
    if (object && object->activeSelf()) object->SetActive(false);
  const platform::Input& in = world().input();
  if (in.GetMouseButtonDown(1)) CurrentAim = CurrentAim == 1 ? 0 : 1;
  float sensitivity = Settings::instance.get() ? Settings::instance->OriginalSensitivity : 0;
  // x is pitch and y is yaw, both running angles. Without Settings the sensitivity is 0 and the
  // mouse leaves them unchanged.
  x -= in.GetAxis("Mouse Y") * sensitivity;
  y += in.GetAxis("Mouse X") * sensitivity;

  const platform::Transform* reference = nullptr;
  platform::GameObject* vehicle = CurrentVehicle ? &CurrentVehicle->gameObject() : nullptr;
  if (mode == CameraMode::HelicopterChase) {
    auto helicopter = vehicle ? vehicle->GetComponent<HelicopterBehaviour>() : nullptr;
    if (!helicopter) return;
    reference = &helicopter->transform();
    // A helicopter's yaw is an offset from its nose and is limited to 50 either way; a car's yaw
    // below has no limit, so the view can circle it.
    x = platform::math::Clamp(x, -80.0f, 80.0f);
    y = platform::math::Clamp(y, -50.0f, 50.0f);
  } else if (mode == CameraMode::VehicleChase) {
    auto car = vehicle ? vehicle->GetComponent<VehicleBehaviour>() : nullptr;
    if (!car || !car->turret) return;
    reference = car->turret.get();
    x = platform::math::Clamp(x, -80.0f, 20.0f);
  } else {
    return;
  }

  if (auto camera = platform::Camera::main(world())) {
    float target = CurrentAim == 1 ? kAimFoV : originalFoV;
    // From 60 toward 30 with a 0.02 second frame the fraction is 0.3, giving 51. The clamp keeps a
    // long frame from overshooting the target.
    camera->fieldOfView += (target - camera->fieldOfView) * platform::math::Clamp01(kZoomRate * world().time().deltaTime());
  }
  bool aiming = CurrentAim == 1;
  float forward = aiming ? AltVehicleForwardOffset : VehicleForwardOffset;
  float horizontal = aiming ? AltVehicleHorizontalOffset : VehicleHorizontalOffset;
  float vertical = aiming ? AltVehicleVerticalOffset : VehicleVerticalOffset;
  platform::Transform& holder = transform();
  // With offsets 6 forward, 0 horizontal and 2 vertical, a reference at the origin facing +z puts
  // the holder at (0, 2, -6). Height follows the world's up, so a tilting vehicle does not tip it
  // sideways.
  holder.SetPosition(reference->position() - forward * reference->forward() - horizontal * reference->right() +
                     vertical * platform::axis::up);
  float roll = holder.eulerAngles().z;
  // A helicopter heading 90 with y at 20 gives 110. For a car y is already the world heading: its
  // turret copies the camera's yaw, so adding the turret's yaw here would feed the turn back into
  // itself.
  float yaw = mode == CameraMode::HelicopterChase ? y + reference->eulerAngles().y : y;
  holder.SetEulerAngles(platform::vec3(x, yaw, roll));
}

}  // namespace game
