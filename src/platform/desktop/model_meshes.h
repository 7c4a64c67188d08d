#pragma once
// The GPU meshes of the models the scene shows, uploaded on first use, and the draw items of a
// renderer's model posed by its bones.

#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/desktop/draw_item.h"
#include "platform/model.h"

namespace platform {
class Log;
class MeshRenderer;
}

namespace platform::desktop {

class ModelMeshes {
 public:
  explicit ModelMeshes(Log& log) : log_(log) {}
  // Forgets the last frame's joint matrices.
  void BeginFrame() { usedPalettes_ = 0; }
  // Adds the parts of the renderer's model to the opaque or the see-through items.
  void Collect(MeshRenderer& renderer, glm::vec3 eye, std::vector<DrawItem>& opaque, std::vector<DrawItem>& clear);

 private:
  const std::vector<std::unique_ptr<GlMesh>>& MeshesOf(const Model& model);
  std::vector<glm::mat4>& NextPalette();

  Log& log_;
  std::unordered_map<const Model*, std::vector<std::unique_ptr<GlMesh>>> meshes_;
  std::deque<std::vector<glm::mat4>> palettes_;  // a deque keeps the items' pointers valid as it grows
  size_t usedPalettes_ = 0;
};

}  // namespace platform::desktop
