/*
 * Answers whether a sphere sinks into a triangle mesh by moving its centre into the mesh's space
 * and measuring how close the triangles Bullet finds near it come, stopping at the first that is
 * close enough.
 */
#include "platform/physics/mesh_overlap.h"

#include "platform/physics/bullet_math.h"
#include "platform/physics/shape_math.h"

namespace platform {

bool IsTriangleMesh(const btCollisionObject& object) {
  return object.getCollisionShape()->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE;
}

bool SphereSinksIntoMesh(const btCollisionObject& mesh, glm::vec3 center, float radius, float depth) {
  // Sinking in by depth means a triangle lies within radius - depth of the centre: radius 0.5 and
  // depth 0.1 leave a reach of 0.4.
  float reach = radius - depth;
  if (!(reach > 0)) return false;
  struct Nearest : btTriangleCallback {
    glm::vec3 center;
    float reachSquared;
    bool sinks = false;

    void processTriangle(btVector3* t, int, int) override {
      // Bullet goes on calling for the remaining triangles, so after a hit they skip the distance
      // work.
      if (sinks) return;
      glm::vec3 p = shape_math::ClosestPointOnTriangle(center, bullet::ToGlm(t[0]), bullet::ToGlm(t[1]),
                                                       bullet::ToGlm(t[2]));
      glm::vec3 d = p - center;
      sinks = glm::dot(d, d) <= reachSquared;
    }
  };
  // The mesh's vertices carry its scale; its pose only turns and moves it.
  btVector3 local = mesh.getWorldTransform().invXform(bullet::ToBt(center));
  Nearest nearest;
  nearest.center = bullet::ToGlm(local);
  nearest.reachSquared = reach * reach;
  btVector3 extent(reach, reach, reach);
  // The cast holds for concave shapes alone, so the object must have passed IsTriangleMesh.
  static_cast<const btConcaveShape*>(mesh.getCollisionShape())->processAllTriangles(&nearest, local - extent,
                                                                                     local + extent);
  return nearest.sinks;
}

}  // namespace platform
