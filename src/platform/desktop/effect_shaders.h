/*
 * Holds the GLSL 3.30 text of the effect passes as string constants, to be compiled in vertex and
 * fragment pairs. Vertex stages hand world positions on, which the fragment stages use for fog,
 * distance and lighting. The included .glsl.h files are spliced in by joining adjacent string
 * literals, so they must hold literals themselves, and they come after the #version line because
 * GLSL wants that first. Shade and TiledUv come from those pieces. Mesh inputs follow GlMesh's
 * attribute numbers: 0 to 2 for position, normal and uv, 5 to 8 for an instance matrix.
 */
#pragma once
// GLSL sources of the particle, sky, terrain and instanced passes.

namespace platform::desktop::shaders {

// Positions arrive already in world space, so there is no model matrix. Attribute 1 is the uv and
// 2 the colour here, unlike GlMesh, where 1 is the normal and 2 the uv; the vertex array must be
// laid out for this shader.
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

// The sky: a triangle over the whole view at the far plane, coloured by the direction it looks in.
inline constexpr const char* kSkyVertex = R"(#version 330 core
uniform mat4 uInverseViewProjection;
out vec3 vDirection;
void main() {
  vec2 corner = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vec4 far = uInverseViewProjection * vec4(corner, 1.0, 1.0);
  vec4 near = uInverseViewProjection * vec4(corner, -1.0, 1.0);
  vDirection = far.xyz / far.w - near.xyz / near.w;
  gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// Below the horizon the ground colour is reached quickly, at up = -1/6, while the 0.6 power above
// it brings the zenith colour in early. In the picture, looking along +z gives u = 0.5 and
// straight up gives v = 1; its alpha decides how much of the gradient it covers. The sun is a
// tight disc plus a wide glow: 5 degrees off centre the disc term is down to about 0.04 and the
// glow still about 0.24. uSunDirection must have length 1, as it is not normalized here.
inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec3 vDirection;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDirection;  // towards the sun
uniform vec3 uSunColor;
uniform int uTextured;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  vec3 d = normalize(vDirection);
  float up = d.y;
  vec3 sky = up >= 0.0 ? mix(uHorizon, uZenith, pow(clamp(up, 0.0, 1.0), 0.6))
                       : mix(uHorizon, uGround, clamp(-up * 6.0, 0.0, 1.0));
  if (uTextured != 0) {
    // Longitude across, latitude up the picture.
    float u = atan(d.x, d.z) / 6.2831853 + 0.5;
    float v = asin(clamp(up, -1.0, 1.0)) / 3.1415927 + 0.5;
    vec4 t = textureLod(uTexture, vec2(u, v), 0.0);  // no mip change at the seam where u wraps
    sky = mix(sky, t.rgb, t.a);
  }
  float toSun = max(dot(d, uSunDirection), 0.0);
  sky += uSunColor * (pow(toSun, 1200.0) * 4.0 + pow(toSun, 12.0) * 0.25);
  fragColor = vec4(sky, 1.0);
}
)";

// vLocal keeps the terrain's own x and z, so the layers and the splat map move with the terrain.
// The fragment stage divides it by metres per repeat, so 10 m along x with a tile of 5 gives 2
// repeats, and by uSize for the splat map, which therefore spans local 0 to uSize.
inline constexpr const char* kTerrainVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vLocal;
out vec4 vLightSpace;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(uModel) * aNormal;
  vLocal = aPosition.xz;
  vLightSpace = uLightViewProjection * world;
  gl_Position = uViewProjection * world;
}
)";

// Four layers tiled by their own sizes, weighed by the splat map over the whole terrain.
inline constexpr const char* kTerrainFragment = R"(#version 330 core
)"
#include "platform/desktop/lighting.glsl.h"
R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vLocal;
in vec4 vLightSpace;
uniform sampler2D uSplat;
uniform int uSplatted;
uniform sampler2D uLayer[4];
uniform vec4 uTile;      // metres per repeat of each layer
uniform vec4 uLayerSet;  // 1 where a layer has a texture
uniform vec2 uSize;      // the terrain's extent along x and z
uniform float uBasemapDistance;
out vec4 fragColor;
void main() {
  vec4 w = uSplatted != 0 ? texture(uSplat, vLocal / uSize) : vec4(1.0, 0.0, 0.0, 0.0);
  w *= uLayerSet;
  float total = w.x + w.y + w.z + w.w;
  vec3 albedo = vec3(0.45, 0.5, 0.35);
  // Beyond the base-map distance each layer shows its average colour, its smallest mip.
  float bias = length(vWorld - uCameraPosition) > uBasemapDistance ? 12.0 : 0.0;
  if (total > 0.001) {
    albedo = (texture(uLayer[0], vLocal / uTile.x, bias).rgb * w.x + texture(uLayer[1], vLocal / uTile.y, bias).rgb * w.y +
              texture(uLayer[2], vLocal / uTile.z, bias).rgb * w.z + texture(uLayer[3], vLocal / uTile.w, bias).rgb * w.w) /
             total;
  }
  fragColor = vec4(Shade(albedo, normalize(vNormal), vWorld, vLightSpace), 1.0);
}
)";

// Repeated shapes: each instance brings its own model matrix (locations 5 to 8).
inline constexpr const char* kInstancedVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 5) in mat4 aModel;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLightSpace;
)"
#include "platform/desktop/tiling.glsl.h"
R"(
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = transpose(inverse(mat3(aModel))) * aNormal;
  vUv = TiledUv(aPosition, aNormal, aModel, aUv);
  vLightSpace = uLightViewProjection * world;
  gl_Position = uViewProjection * world;
}
)";

// The matrix sits at location 5 as in kInstancedVertex, so the same instance buffer layout serves
// both the depth and the colour pass.
inline constexpr const char* kInstancedDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 5) in mat4 aModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * aModel * vec4(aPosition, 1.0); }
)";

// Grass tufts: two crossed quads each, cut out by the picture's alpha, lit as if facing up.
inline constexpr const char* kGrassFragment = R"(#version 330 core
)"
#include "platform/desktop/lighting.glsl.h"
R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vLightSpace;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  vec4 t = texture(uTexture, vUv);
  if (t.a < 0.5) discard;
  fragColor = vec4(Shade(t.rgb, vec3(0.0, 1.0, 0.0), vWorld, vLightSpace), 1.0);
}
)";

}  // namespace platform::desktop::shaders
