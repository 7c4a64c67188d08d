#pragma once
// Model matrices streamed to the GPU for drawing one mesh many times in one call.

#include <vector>

#include <glm/glm.hpp>

#include "platform/desktop/gl.h"
#include "platform/desktop/gl_mesh.h"

namespace platform::desktop {

class InstanceBuffer {
 public:
  InstanceBuffer() { glGenBuffers(1, &id_); }
  ~InstanceBuffer() { glDeleteBuffers(1, &id_); }
  InstanceBuffer(const InstanceBuffer&) = delete;
  InstanceBuffer& operator=(const InstanceBuffer&) = delete;

  // Draws `mesh` once per matrix, with a program reading them as attributes 5 to 8.
  void Draw(const GlMesh& mesh, const std::vector<glm::mat4>& models) {
    if (models.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, id_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(models.size() * sizeof(glm::mat4)), models.data(), GL_STREAM_DRAW);
    mesh.DrawInstanced(id_, static_cast<GLsizei>(models.size()));
  }

 private:
  GLuint id_ = 0;
};

}  // namespace platform::desktop
