#pragma once
// The unit shapes a MeshRenderer draws, as triangle lists with normals and
// texture coordinates. Sizes match the colliders of the same name: a box of
// side 1, a sphere of diameter 1, a capsule and a cylinder 1 wide and 2 tall
// along Y, a plane of 10 by 10 facing +Y and a quad of 1 by 1 facing -Z.

#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "platform/presentation.h"

namespace platform::desktop {

struct MeshVertex {
  vec3 position;
  vec3 normal;
  vec2 uv;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  // Three per triangle; (b - a) x (c - a) points out of the front face, as for mesh colliders.
  std::vector<uint32_t> indices;
};

MeshData BuildShape(MeshShape shape);

}  // namespace platform::desktop
