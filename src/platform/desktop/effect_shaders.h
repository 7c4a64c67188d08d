#pragma once
// GLSL sources of the particle, sky and terrain passes.

namespace platform::desktop::shaders {

inline constexpr const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
  vWorld = aPosition;
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kParticleFragment = R"(#version 330 core
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
uniform int uTextured;
uniform sampler2D uTexture;
uniform int uAdditive;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform vec3 uCameraPosition;
out vec4 fragColor;
void main() {
  vec4 c = vColor;
  if (uTextured != 0) {
    c *= texture(uTexture, vUv);
  } else {
    // A soft round spot.
    float r = length(vUv * 2.0 - 1.0);
    float edge = clamp(1.0 - r, 0.0, 1.0);
    c.a *= min(1.0, edge * edge * 2.0);
  }
  if (c.a <= 0.004) discard;
  if (uFog != 0) {
    float d = length(vWorld - uCameraPosition) * uFogDensity;
    float seen = clamp(exp(-d * d), 0.0, 1.0);
    if (uAdditive != 0) c.a *= seen;
    else c.rgb = mix(uFogColor, c.rgb, seen);
  }
  fragColor = c;
}
)";

}  // namespace platform::desktop::shaders
