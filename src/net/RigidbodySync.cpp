/*
 * Moves the copies of a body by dead reckoning. The owner writes position, rotation and velocity;
 * a copy jumps to them on arrival, and between arrivals Update carries its position on.
 */
#include "net/RigidbodySync.h"

#include "platform/field_codec.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace game {

void RigidbodySync::Describe(platform::TypeInfo<RigidbodySync>&) {}
PLATFORM_COMPONENT(RigidbodySync);

bool RigidbodySync::Remote() const {
  auto view = GetComponent<platform::net::NetworkView>();
  // Without a view the body counts as local and keeps its own physics.
  return view && !view->isMine();
}

void RigidbodySync::Start() {
  if (!Remote()) return;
  if (auto body = GetComponent<platform::Rigidbody>()) {
    // Read before the body turns kinematic, so the copy can move on it until the first state
    // arrives.
    velocity_ = body->velocity();
    body->isKinematic = true;
  }
}

void RigidbodySync::Update() {
  if (!Remote()) return;
  float dt = world().time().deltaTime();
  auto body = GetComponent<platform::Rigidbody>();
  if (body && body->useGravity) velocity_ += world().system<platform::PhysicsWorld>().gravity() * dt;
  transform().SetPosition(transform().position() + velocity_ * dt);
}

void RigidbodySync::OnSerializeNetworkView(platform::net::Stream& stream, const platform::CallInfo&) {
  auto body = GetComponent<platform::Rigidbody>();
  if (stream.isWriting()) {
    stream.SendNext(transform().position());
    stream.SendNext(transform().rotation());
    stream.SendNext(body ? body->velocity() : platform::vec3(0));
    return;
  }
  platform::vec3 position, velocity;
  platform::quat rotation;
  // Values are read in the order written, and nothing is applied unless all three arrive.
  if (!stream.ReceiveNext(position) || !stream.ReceiveNext(rotation) || !stream.ReceiveNext(velocity)) return;
  transform().SetPosition(position);
  transform().SetRotation(rotation);
  velocity_ = velocity;
}

}  // namespace game
