#pragma once
// Whether a sphere sinks into a triangle mesh, answered from the triangles under it: the first one it sinks
// into settles it, with no contact points worked out for the others.

#include <glm/glm.hpp>

class btCollisionObject;

namespace platform {

bool IsTriangleMesh(const btCollisionObject& object);
// Whether the sphere comes deeper than `depth` into any triangle of the mesh object.
bool SphereSinksIntoMesh(const btCollisionObject& mesh, glm::vec3 center, float radius, float depth);

}  // namespace platform
