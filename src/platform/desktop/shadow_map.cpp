/*
 * Owns a depth texture with its framebuffer and aims an orthographic light camera at the focus.
 * Begin remakes the texture when the resolution changes, clears it and leaves the framebuffer and
 * viewport set, so the caller has to set its own again afterwards.
 */
#include "platform/desktop/shadow_map.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace platform::desktop {

ShadowMap::~ShadowMap() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (texture_) glDeleteTextures(1, &texture_);
}

void ShadowMap::Make(int resolution) {
  if (!fbo_) glGenFramebuffers(1, &fbo_);
  if (!texture_) glGenTextures(1, &texture_);
  resolution_ = resolution;
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, resolution, resolution, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Lookups return the result of a depth comparison instead of the depth, so shaders have to read
  // this through a shadow sampler.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  // There is no colour attachment, so colour drawing and reading are turned off.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
}

glm::mat4 ShadowMap::Begin(int resolution, glm::vec3 lightDirection, glm::vec3 focus, float radius) {
  if (resolution != resolution_) Make(resolution);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, resolution_, resolution_);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Casters up to 100 m behind the fitted area still throw their shadow into it.
  float back = radius + 100;
  // lookAt breaks down when up is parallel to the view, so a nearly vertical light takes Z
  // instead.
  glm::vec3 up = std::fabs(lightDirection.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  glm::mat4 view = glm::lookAt(focus - lightDirection * back, focus, up);
  // Given a unit lightDirection and a radius of 40, the eye stands 140 back and the far plane lies
  // at 180, just past the fitted area.
  glm::mat4 projection = glm::ortho(-radius, radius, -radius, radius, 0.1f, back + radius);
  return projection * view;
}

}  // namespace platform::desktop
