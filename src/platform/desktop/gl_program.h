#pragma once
// A linked GLSL program with its uniforms looked up by name.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/desktop/gl.h"

namespace platform::desktop {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links; on failure `error` holds the driver's message.
  bool Build(const char* vertexSource, const char* fragmentSource, std::string& error);
  void Use() const { glUseProgram(id_); }

  void Set(const char* name, int v);
  void Set(const char* name, float v);
  void Set(const char* name, const glm::vec2& v);
  void Set(const char* name, const glm::vec3& v);
  void Set(const char* name, const glm::vec4& v);
  void Set(const char* name, const glm::mat3& m);
  void Set(const char* name, const glm::mat4& m);
  void Set(const char* name, const std::vector<glm::mat4>& matrices);  // a mat4 array

 private:
  GLint Location(const char* name);

  GLuint id_ = 0;
  std::unordered_map<std::string, GLint> locations_;
};

}  // namespace platform::desktop
