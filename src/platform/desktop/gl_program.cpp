/*
 * Compiles and links a shader pair and sets its uniforms by name. Build must succeed before the
 * rest is of use, and Use must come before Set, because glUniform calls write to the program in
 * use. Locations are asked of the driver once per name and then kept in locations_.
 */
#include "platform/desktop/gl_program.h"

#include <glm/gtc/type_ptr.hpp>

namespace platform::desktop {

namespace {

// Returns 0 on failure, which is never a valid shader name, with up to 1023 characters of the
// driver's log in `error`.
GLuint Compile(GLenum kind, const char* source, std::string& error) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  char log[1024] = {};
  glGetShaderInfoLog(shader, sizeof log, nullptr, log);
  error = log;
  glDeleteShader(shader);
  return 0;
}

}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const char* vertexSource, const char* fragmentSource, std::string& error) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
  if (!vs) return false;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!fs) {
    // The vertex shader has compiled by now and would leak without this.
    glDeleteShader(vs);
    return false;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // GL only marks attached shaders for deletion; they go when the program does.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (ok) return true;
  char log[1024] = {};
  glGetProgramInfoLog(id_, sizeof log, nullptr, log);
  error = log;
  glDeleteProgram(id_);
  // Back to 0 so the destructor does not delete the program again.
  id_ = 0;
  return false;
}

GLint GlProgram::Location(const char* name) {
  auto it = locations_.find(name);
  if (it != locations_.end()) return it->second;
  // An unknown or optimized-out name gives -1, which is cached too; glUniform calls silently
  // ignore that location.
  GLint at = glGetUniformLocation(id_, name);
  locations_.emplace(name, at);
  return at;
}

void GlProgram::Set(const char* name, int v) { glUniform1i(Location(name), v); }
void GlProgram::Set(const char* name, float v) { glUniform1f(Location(name), v); }
void GlProgram::Set(const char* name, const glm::vec2& v) { glUniform2fv(Location(name), 1, glm::value_ptr(v)); }
void GlProgram::Set(const char* name, const glm::vec3& v) { glUniform3fv(Location(name), 1, glm::value_ptr(v)); }
void GlProgram::Set(const char* name, const glm::vec4& v) { glUniform4fv(Location(name), 1, glm::value_ptr(v)); }
void GlProgram::Set(const char* name, const glm::mat3& m) { glUniformMatrix3fv(Location(name), 1, GL_FALSE, glm::value_ptr(m)); }
void GlProgram::Set(const char* name, const glm::mat4& m) { glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(m)); }
void GlProgram::Set(const char* name, const std::vector<glm::mat4>& matrices) {
  // An empty list has no matrices[0] to point at, so the uniform keeps its old value.
  if (!matrices.empty())
    glUniformMatrix4fv(Location(name), static_cast<GLsizei>(matrices.size()), GL_FALSE, glm::value_ptr(matrices[0]));
}

}  // namespace platform::desktop
