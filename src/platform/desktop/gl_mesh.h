#pragma once
// A mesh uploaded to the GPU: vertex array, vertex and index buffers.

#include "platform/desktop/gl.h"
#include "platform/desktop/shapes.h"

namespace platform::desktop {

class GlMesh {
 public:
  explicit GlMesh(const MeshData& data);
  ~GlMesh();
  GlMesh(const GlMesh&) = delete;
  GlMesh& operator=(const GlMesh&) = delete;

  void Draw() const;

 private:
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  GLsizei count_ = 0;
};

}  // namespace platform::desktop
