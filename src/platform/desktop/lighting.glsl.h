// GLSL shared by the lit fragment shaders (meshes, terrain, grass): the sun with its shadow map, and fog.
// Included inside a shader's source between two of its string pieces.
R"(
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
float Lit(vec4 lightSpace) {
  vec3 p = lightSpace.xyz / lightSpace.w * 0.5 + 0.5;
  if (p.z > 1.0 || p.x < 0.0 || p.y < 0.0 || p.x > 1.0 || p.y > 1.0) return 1.0;
  float sum = 0.0;
  for (int x = -1; x <= 1; ++x)
    for (int y = -1; y <= 1; ++y) sum += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel, p.z - 0.0015));
  return sum / 9.0;
}
vec3 Shade(vec3 albedo, vec3 n, vec3 world, vec4 lightSpace) {
  float diffuse = max(dot(n, -uLightDirection), 0.0);
  if (uShadows != 0 && diffuse > 0.0) diffuse *= Lit(lightSpace);
  vec3 color = albedo * (uAmbient + uLightColor * diffuse);
  if (uFog != 0) {
    float d = length(world - uCameraPosition) * uFogDensity;
    color = mix(uFogColor, color, clamp(exp(-d * d), 0.0, 1.0));
  }
  return color;
}
)"
