/*
 * Draws the sky as one triangle without a vertex buffer, with tints derived from the material's
 * colour. The depth test limits it to pixels still at the far plane, so solid things have to be
 * drawn first. Draw puts the depth function and mask back to their usual values but leaves depth
 * testing on and face culling off.
 */
#include "platform/desktop/sky_renderer.h"

#include "platform/camera.h"
#include "platform/desktop/effect_shaders.h"
#include "platform/presentation.h"

namespace platform::desktop {

namespace {

glm::vec3 Zenith(const Material& sky) { return {sky.color.r, sky.color.g, sky.color.b}; }

}  // namespace

// Blends 60% of the way to a pale grey: a red of 0.36 becomes 0.36 * 0.4 + 0.86 * 0.6 = 0.66.
glm::vec3 SkyHorizon(const Material& sky) { return glm::mix(Zenith(sky), glm::vec3(0.86f, 0.88f, 0.9f), 0.6f); }

SkyRenderer::SkyRenderer(std::string& error) {
  if (!program_.Build(shaders::kSkyVertex, shaders::kSkyFragment, error)) return;
  // A core profile needs a vertex array bound to draw, even one without attributes.
  glGenVertexArrays(1, &vao_);  // the triangle's corners come from the vertex index
}

SkyRenderer::~SkyRenderer() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

void SkyRenderer::Draw(const Material& sky, const Camera& camera, glm::vec3 lightDirection, glm::vec3 sunColor,
                       TextureCache& textures) {
  glm::vec3 horizon = SkyHorizon(sky);
  program_.Use();
  program_.Set("uInverseViewProjection", glm::inverse(camera.projectionMatrix() * camera.viewMatrix()));
  program_.Set("uZenith", Zenith(sky));
  program_.Set("uHorizon", horizon);
  program_.Set("uGround", horizon * 0.55f);
  // The sun is seen against the way its light travels, hence the minus.
  program_.Set("uSunDirection", -glm::normalize(lightDirection));
  program_.Set("uSunColor", sunColor);
  GLuint texture = sky.mainTexture ? textures.Get(*sky.mainTexture) : 0;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  program_.Set("uTextured", texture ? 1 : 0);
  program_.Set("uTexture", 0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);  // at the far plane: where nothing nearer was drawn
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glBindVertexArray(0);
}

}  // namespace platform::desktop
