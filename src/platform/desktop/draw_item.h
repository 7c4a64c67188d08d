#pragma once
// One mesh the scene renderer draws this frame, with its material and pose.

#include <vector>

#include <glm/glm.hpp>

#include "platform/assets.h"
#include "platform/desktop/gl_mesh.h"

namespace platform::desktop {

struct DrawItem {
  const GlMesh* mesh;
  glm::mat4 model;
  float distance;  // from the camera, for ordering see-through items
  Texture* texture;
  glm::vec4 color;
  bool castShadows;
  const std::vector<glm::mat4>* joints = nullptr;  // set for a skinned mesh, whose joints place it in the world
  float radius = -1;  // of a sphere round the model matrix's origin holding the mesh; below 0 it is never left out
  float tileSize = 0;  // metres per repeat of the texture over a shape's faces; 0 keeps the mesh's own coordinates
};

}  // namespace platform::desktop
