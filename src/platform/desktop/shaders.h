#pragma once
// The renderer's GLSL sources.

namespace platform::desktop::shaders {

inline constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLightSpace;
)"
#include "platform/desktop/skinning.glsl.h"
R"(
void main() {
  vec4 world = Skinned(uModel) * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = (uSkinned != 0 ? mat3(Skinned(uModel)) : uNormalMatrix) * aNormal;
  vUv = aUv;
  vLightSpace = uLightViewProjection * world;
  gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vLightSpace;
uniform vec4 uColor;
uniform int uTextured;
uniform sampler2D uTexture;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uShadows;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform vec3 uCameraPosition;
out vec4 fragColor;

float Lit() {
  vec3 p = vLightSpace.xyz / vLightSpace.w * 0.5 + 0.5;
  if (p.z > 1.0 || p.x < 0.0 || p.y < 0.0 || p.x > 1.0 || p.y > 1.0) return 1.0;
  float sum = 0.0;
  for (int x = -1; x <= 1; ++x)
    for (int y = -1; y <= 1; ++y) sum += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel, p.z - 0.0015));
  return sum / 9.0;
}

void main() {
  vec4 albedo = uColor;
  if (uTextured != 0) albedo *= texture(uTexture, vUv);
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  float diffuse = max(dot(n, -uLightDirection), 0.0);
  if (uShadows != 0 && diffuse > 0.0) diffuse *= Lit();
  vec3 color = albedo.rgb * (uAmbient + uLightColor * diffuse);
  if (uFog != 0) {
    float d = length(vWorld - uCameraPosition) * uFogDensity;
    color = mix(uFogColor, color, clamp(exp(-d * d), 0.0, 1.0));
  }
  fragColor = vec4(color, albedo.a);
}
)";

inline constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProjection;
)"
#include "platform/desktop/skinning.glsl.h"
R"(
void main() { gl_Position = uLightViewProjection * Skinned(uModel) * vec4(aPosition, 1.0); }
)";

inline constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

}  // namespace platform::desktop::shaders
