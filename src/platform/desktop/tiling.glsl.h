// GLSL shared by the vertex shaders: a shape's picture laid over each face at a fixed size in metres
// (uTile per repeat) instead of stretched over the face, so a long wall shows as many bricks as it is long.
// Included inside a shader's source between two of its string pieces.
R"(
uniform float uTile;
vec2 TiledUv(vec3 position, vec3 normal, mat4 model, vec2 uv) {
  if (uTile <= 0.0) return uv;
  vec3 size = vec3(length(model[0].xyz), length(model[1].xyz), length(model[2].xyz));
  vec3 p = position * size;
  vec3 a = abs(normal);
  vec2 laid = a.x >= a.y && a.x >= a.z ? p.zy : (a.y >= a.z ? p.xz : p.xy);
  return laid / uTile;
}
)"
