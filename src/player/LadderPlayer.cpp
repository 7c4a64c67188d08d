/*
 * Moves a latched player through its character controller in each fixed step. LatchLadder copies
 * the ladder's direction and opens the gate that FixedUpdate checks; UnlatchLadder closes it. Both
 * tell the object's other components by message.
 */
#include "player/LadderPlayer.h"

#include "platform/camera.h"
#include "platform/field_codec.h"
#include "platform/physics/physics_world.h"
#include "platform/world.h"

namespace game {

using platform::vec3;

void LadderPlayer::Describe(platform::TypeInfo<LadderPlayer>& t) {
  t.field("climbSpeed", &LadderPlayer::climbSpeed)
      .field("climbDownThreshold", &LadderPlayer::climbDownThreshold)
      .field("inLandingPad", &LadderPlayer::inLandingPad);
}
PLATFORM_COMPONENT(LadderPlayer);

void LadderPlayer::Start() {
  if (auto camera = platform::Camera::main(world())) mainCamera = platform::Ref<platform::GameObject>(camera->gameObject());
  controller = GetComponent<platform::CharacterController>();
}

void LadderPlayer::LatchLadder(Ladder& ladder) {
  currentLadder = ladder.Self<Ladder>();
  latchedToLadder = true;
  climbDirection = ladder.ClimbDirection();
  gameObject().SendMessage("OnLadder", {}, platform::SendMessageOptions::RequireReceiver);
  trigger = true;
}

void LadderPlayer::UnlatchLadder() {
  latchedToLadder = false;
  currentLadder = nullptr;
  trigger = false;
  // Hands over the movement of the last computed step, before climbSpeed is applied.
  gameObject().SendMessage("OffLadder", platform::MakeArgs(ladderMovement),
                           platform::SendMessageOptions::RequireReceiver);
}

void LadderPlayer::FixedUpdate() {
  if (!latchedToLadder || !controller) return;
  const platform::Input& in = world().input();
  if (trigger) CheckContact();
  if (in.GetKey("Space")) UnlatchLadder();
  vec3 direction = platform::math::Normalize(climbDirection);
  float cameraHeight = mainCamera ? mainCamera->transform().forward().y : 0;
  // With the default threshold of -0.4, a level look (0) gives +1 and forward climbs; a steep look
  // down (-0.7) gives -1 and forward descends. Without a camera the look counts as level.
  float sign = cameraHeight > climbDownThreshold ? 1.0f : -1.0f;
  float vertical = in.GetAxis("Vertical");
  // On a landing pad the forward axis also walks the player ahead, so that he can step off the
  // ladder.
  lateralMove = transform().rotation() * vec3(in.GetAxis("Horizontal"), 0, inLandingPad ? vertical : 0);
  ladderMovement = direction * vertical * sign + lateralMove;
  controller->Move(ladderMovement * climbSpeed * world().time().deltaTime());
}

void LadderPlayer::CheckContact() {
  platform::Transform& t = transform();
  // The controller's position plus its centre is the capsule's middle, so half the height below it
  // is the foot.
  vec3 bottom = t.position() + controller->center.get() - t.up() * (controller->height / 2);
  vec3 top = bottom + t.up() * controller->height.get();
  if (!world().system<platform::PhysicsWorld>().CapsuleCast(bottom, top, controller->radius, t.forward(),
                                                             controller->radius))
    UnlatchLadder();
}

}  // namespace game
