#pragma once
// Collider components by shape. Centres and sizes are in the object's own space.

#include <vector>

#include "platform/physics/collider.h"
#include "platform/type_registry.h"

namespace platform {

class BoxCollider : public Collider {
 public:
  ColliderField<vec3> center{*this, vec3(0)};
  ColliderField<vec3> size{*this, vec3(1)};
  static void Describe(TypeInfo<BoxCollider>& t);

 protected:
  ColliderGeometry CurrentGeometry() const override { return BoxGeometry{center, size}; }
};

class SphereCollider : public Collider {
 public:
  ColliderField<vec3> center{*this, vec3(0)};
  ColliderField<float> radius{*this, 0.5f};
  static void Describe(TypeInfo<SphereCollider>& t);

 protected:
  ColliderGeometry CurrentGeometry() const override { return SphereGeometry{center, radius}; }
};

class CapsuleCollider : public Collider {
 public:
  ColliderField<vec3> center{*this, vec3(0)};
  ColliderField<float> radius{*this, 0.5f};
  ColliderField<float> height{*this, 2.0f};
  ColliderField<int> direction{*this, 1};  // the axis it runs along: 0 x, 1 y, 2 z
  static void Describe(TypeInfo<CapsuleCollider>& t);

 protected:
  ColliderGeometry CurrentGeometry() const override { return CapsuleGeometry{center, radius, height, direction}; }
};

// Level geometry given as vertices and three indices per triangle, read once when the collider wakes.
class MeshCollider : public Collider {
 public:
  std::vector<vec3> vertices;
  std::vector<int> triangles;
  static void Describe(TypeInfo<MeshCollider>& t);

 protected:
  ColliderGeometry CurrentGeometry() const override { return MeshGeometry{vertices, triangles}; }
  bool GeometryChanged() const override { return false; }
};

}  // namespace platform
