/*
 * Builds world-space quads on the CPU each frame and draws them one system at a time. Draw gathers
 * the enabled systems that have particles, orders them by distance, turns each particle into six
 * vertices in vertices_, and uploads and draws that batch before reusing the vector. It tests
 * against depth already in the buffer, so solid things must be drawn first. Depth writing and
 * blending are put back at the end, but face culling stays off.
 */
#include "platform/desktop/particle_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/camera.h"
#include "platform/desktop/effect_shaders.h"
#include "platform/particle_system.h"
#include "platform/world.h"

namespace platform::desktop {

namespace {

// A particle with its world position worked out once, for both sorting and building. The pointer
// borrows from the system's own list and lasts only for that system's turn in Draw.
struct Placed {
  glm::vec3 position;  // in the world
  const Particle* particle;
  float distance;
};

}  // namespace

// If the shaders fail to build, no GL buffers are made and both names stay 0, which the destructor
// checks. The attribute numbers 0, 1 and 2 have to agree with the vertex shader's inputs.
ParticleRenderer::ParticleRenderer(std::string& error) {
  if (!program_.Build(shaders::kParticleVertex, shaders::kParticleFragment, error)) return;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  auto attribute = [](GLuint index, GLint size, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offset));
  };
  attribute(0, 3, offsetof(Vertex, position));
  attribute(1, 2, offsetof(Vertex, uv));
  attribute(2, 4, offsetof(Vertex, color));
  glBindVertexArray(0);
}

ParticleRenderer::~ParticleRenderer() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

void ParticleRenderer::Draw(World& world, const Camera& camera, const ViewFog& fog, TextureCache& textures) {
  const Transform& view = camera.transform();
  glm::vec3 eye = view.position(), right = view.right(), up = view.up();
  std::vector<std::pair<float, const ParticleSystem*>> systems;
  for (const Ref<ParticleSystem>& s : world.FindObjectsOfType<ParticleSystem>())
    if (s->enabled() && s->particleCount() > 0)
      systems.emplace_back(glm::length(s->transform().position() - eye), s.get());
  if (systems.empty()) return;
  // Systems are ordered by their origins, so particles of two overlapping systems are not
  // interleaved.
  std::sort(systems.begin(), systems.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

  program_.Use();
  program_.Set("uViewProjection", camera.projectionMatrix() * camera.viewMatrix());
  program_.Set("uFog", fog.on ? 1 : 0);
  program_.Set("uFogColor", fog.color);
  program_.Set("uFogDensity", fog.density);
  program_.Set("uCameraPosition", eye);
  program_.Set("uTexture", 0);
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  // Particles are still hidden by nearer solid things, but they do not cut holes in one another.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);

  std::vector<Placed> placed;
  for (const auto& [distance, system] : systems) {
    bool local = system->simulationSpace == ParticleSpace::Local;
    const Transform& at = system->transform();
    placed.clear();
    for (const Particle& p : system->particles()) {
      glm::vec3 position = local ? at.TransformPoint(p.position) : p.position;
      placed.push_back({position, &p, glm::length(position - eye)});
    }
    // Additive light sums to the same result in any order, so only alpha blending pays for the
    // sort.
    if (system->blend == ParticleBlend::Alpha)
      std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.distance > b.distance; });

    vertices_.clear();
    for (const Placed& q : placed) {
      const Particle& p = *q.particle;
      Color c = system->ColorOf(p);
      glm::vec4 color(c.r, c.g, c.b, c.a);
      float half = system->SizeOf(p) * 0.5f;
      glm::vec3 a, b;  // the quad's half extents across and along
      glm::vec3 centre = q.position;
      if (system->renderMode == ParticleRender::Stretched) {
        glm::vec3 velocity = local ? at.TransformDirection(p.velocity) : p.velocity;
        float speed = glm::length(velocity);
        glm::vec3 along = speed > 1e-4f ? velocity / speed : up;
        // Perpendicular to both the motion and the line of sight, so the streak turns its flat
        // side to the eye. Seen end-on the product vanishes, and the camera's right stands in.
        glm::vec3 across = glm::cross(along, q.position - eye);
        float n = glm::length(across);
        across = n > 1e-5f ? across / n : right;
        // The streak trails behind the particle, as long as its speed says but never back past where it was born.
        float length = std::max(std::min(speed * system->lengthScale, speed * p.age), half * 2) * 0.5f;
        // Moving back by half the length puts the streak's head on the particle. With speed 10,
        // lengthScale 0.2, age 0.1 and size 0.1, the streak is min(2, 1) = 1 long and its centre
        // moves back 0.5.
        centre -= along * length;
        a = across * half;
        b = along * length;
      } else {
        // Turns the camera's right and up about the view axis, in radians. At a quarter turn the
        // quad's across becomes up and its along becomes minus right.
        float cs = std::cos(p.rotation), sn = std::sin(p.rotation);
        a = (right * cs + up * sn) * half;
        b = (up * cs - right * sn) * half;
      }
      Vertex v0{centre - a - b, {0, 0}, color}, v1{centre + a - b, {1, 0}, color};
      Vertex v2{centre + a + b, {1, 1}, color}, v3{centre - a + b, {0, 1}, color};
      vertices_.insert(vertices_.end(), {v0, v1, v2, v0, v2, v3});
    }
    GLuint texture = system->texture ? textures.Get(*system->texture) : 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    program_.Set("uTextured", texture ? 1 : 0);
    bool additive = system->blend == ParticleBlend::Additive;
    program_.Set("uAdditive", additive ? 1 : 0);
    glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    // Fresh storage for each system lets the driver finish earlier draws from the old data without
    // a wait.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

}  // namespace platform::desktop
