/*
 * Registers the box, sphere, capsule and mesh colliders as components and names their fields for
 * the type registry. The inherited isTrigger is listed by each shape itself.
 */
#include "platform/physics/shape_colliders.h"

#include "platform/field_codec.h"

namespace platform {

void BoxCollider::Describe(TypeInfo<BoxCollider>& t) {
  t.field("isTrigger", &BoxCollider::isTrigger).field("center", &BoxCollider::center).field("size", &BoxCollider::size);
}
PLATFORM_COMPONENT(BoxCollider);

void SphereCollider::Describe(TypeInfo<SphereCollider>& t) {
  t.field("isTrigger", &SphereCollider::isTrigger)
      .field("center", &SphereCollider::center)
      .field("radius", &SphereCollider::radius);
}
PLATFORM_COMPONENT(SphereCollider);

void CapsuleCollider::Describe(TypeInfo<CapsuleCollider>& t) {
  t.field("isTrigger", &CapsuleCollider::isTrigger)
      .field("center", &CapsuleCollider::center)
      .field("radius", &CapsuleCollider::radius)
      .field("height", &CapsuleCollider::height)
      .field("direction", &CapsuleCollider::direction);
}
PLATFORM_COMPONENT(CapsuleCollider);

// The two arrays are plain vectors, not collider fields, and the mesh never reports a changed
// geometry, so they must be filled before the collider wakes.
void MeshCollider::Describe(TypeInfo<MeshCollider>& t) {
  t.field("isTrigger", &MeshCollider::isTrigger)
      .field("vertices", &MeshCollider::vertices)
      .field("triangles", &MeshCollider::triangles);
}
PLATFORM_COMPONENT(MeshCollider);

}  // namespace platform
