#pragma once
// A mesh uploaded to the GPU: vertex array, vertex and index buffers.

#include "platform/desktop/gl.h"
#include "platform/desktop/shapes.h"
#include "platform/model.h"

namespace platform::desktop {

class GlMesh {
 public:
  explicit GlMesh(const MeshData& data);
  // With each vertex's skin joints and weights as attributes 3 and 4.
  explicit GlMesh(const ModelMesh& data);
  ~GlMesh();
  GlMesh(const GlMesh&) = delete;
  GlMesh& operator=(const GlMesh&) = delete;

  void Draw() const;
  // Once per model matrix in `instances`, which a program reads as attributes 5 to 8.
  void DrawInstanced(GLuint instances, GLsizei count) const;

 private:
  template <class Vertex>
  void Upload(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices);

  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  GLsizei count_ = 0;
};

}  // namespace platform::desktop
