/*
 * Holds GLSL 3.30 sources as string constants for lit and depth-only drawing. Sources that share
 * code are joined at compile time from adjacent string literals, so an included piece has to be a
 * bare literal. The lit vertex stage passes its results to the lit fragment stage by matching
 * names.
 */
#pragma once
// The renderer's GLSL sources.

namespace platform::desktop::shaders {

// Joint matrices replace the model matrix, so a skinned vertex takes its normal from them too and
// keeps its own uv.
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
#include "platform/desktop/tiling.glsl.h"
R"(
void main() {
  vec4 world = Skinned(uModel) * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = (uSkinned != 0 ? mat3(Skinned(uModel)) : uNormalMatrix) * aNormal;
  vUv = uSkinned != 0 ? aUv : TiledUv(aPosition, aNormal, uModel, aUv);
  vLightSpace = uLightViewProjection * world;
  gl_Position = uViewProjection * world;
}
)";

// Normals are flipped on back faces, so the winding set by glFrontFace also affects the lighting.
inline constexpr const char* kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vLightSpace;
uniform vec4 uColor;
uniform int uTextured;
uniform sampler2D uTexture;
out vec4 fragColor;
)"
#include "platform/desktop/lighting.glsl.h"
R"(
void main() {
  vec4 albedo = uColor;
  if (uTextured != 0) albedo *= texture(uTexture, vUv);
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  fragColor = vec4(Shade(albedo.rgb, n, vWorld, vLightSpace), albedo.a);
}
)";

// Uses the same Skinned() as the lit pass, so shadows follow the animated pose.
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
