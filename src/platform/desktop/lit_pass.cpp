/*
 * Copies one frame's view, sun, shadow and fog values into whichever lit program is current, so
 * shaders sharing the lighting code agree.
 */
#include "platform/desktop/lit_pass.h"

namespace platform::desktop {

void LitPass::Apply(GlProgram& program) const {
  program.Set("uViewProjection", viewProjection);
  program.Set("uLightViewProjection", lightViewProjection);
  program.Set("uLightDirection", lightDirection);
  program.Set("uLightColor", lightColor);
  program.Set("uAmbient", ambient);
  program.Set("uShadows", shadowed ? 1 : 0);
  program.Set("uShadowTexel", shadowTexel);
  program.Set("uFog", fog ? 1 : 0);
  program.Set("uFogColor", fogColor);
  program.Set("uFogDensity", fogDensity);
  program.Set("uCameraPosition", eye);
  program.Set("uShadowMap", 1);
  // Unit 0 becomes active again because later draws bind their colour texture without choosing a
  // unit.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowed ? shadowMap : 0);
  glActiveTexture(GL_TEXTURE0);
}

}  // namespace platform::desktop
