/*
 * Puts mesh data into GPU buffers once and draws it from then on by binding one vertex array. Both
 * constructors share Upload, which sets attributes 0 to 2 and leaves the vertex array bound, so
 * that the skinned one can add 3 and 4. All of it, destruction included, needs the GL context to
 * be current.
 */
#include "platform/desktop/gl_mesh.h"

#include <cstddef>

namespace platform::desktop {

namespace {

// The attribute reads from whichever buffer is bound to GL_ARRAY_BUFFER at this call, so bind the
// right one first.
void Attribute(GLuint index, GLint size, size_t stride, size_t offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride), reinterpret_cast<const void*>(offset));
}

}  // namespace

template <class Vertex>
void GlMesh::Upload(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices) {
  count_ = static_cast<GLsizei>(indices.size());
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STATIC_DRAW);
  // The vertex array remembers this binding, so it must be bound already; the draw calls rely on
  // it for their indices.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  Attribute(0, 3, sizeof(Vertex), offsetof(Vertex, position));
  Attribute(1, 3, sizeof(Vertex), offsetof(Vertex, normal));
  Attribute(2, 2, sizeof(Vertex), offsetof(Vertex, uv));
}

GlMesh::GlMesh(const MeshData& data) {
  Upload(data.vertices, data.indices);
  glBindVertexArray(0);
}

GlMesh::GlMesh(const ModelMesh& data) {
  Upload(data.vertices, data.indices);
  Attribute(3, 4, sizeof(ModelVertex), offsetof(ModelVertex, joints));
  Attribute(4, 4, sizeof(ModelVertex), offsetof(ModelVertex, weights));
  glBindVertexArray(0);
}

GlMesh::~GlMesh() {
  glDeleteBuffers(1, &ibo_);
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

void GlMesh::DrawInstanced(GLuint instances, GLsizei count) const {
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, instances);
  // A mat4 input takes four vec4 slots: column 2 goes to attribute 7 at byte offset 32. The
  // divisor of 1 advances it per instance rather than per vertex.
  for (GLuint column = 0; column < 4; ++column) {
    Attribute(5 + column, 4, sizeof(glm::mat4), sizeof(glm::vec4) * column);
    glVertexAttribDivisor(5 + column, 1);
  }
  glDrawElementsInstanced(GL_TRIANGLES, count_, GL_UNSIGNED_INT, nullptr, count);
}

void GlMesh::Draw() const {
  glBindVertexArray(vao_);
  glDrawElements(GL_TRIANGLES, count_, GL_UNSIGNED_INT, nullptr);
}

}  // namespace platform::desktop
