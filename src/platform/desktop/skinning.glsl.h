// GLSL shared by the vertex shaders: a skinned vertex follows up to four joints, whose matrices
// already hold the object's place in the world; other vertices follow the model matrix.
// Included inside a shader's source between two of its string pieces.
R"(
layout(location = 3) in vec4 aJoints;
layout(location = 4) in vec4 aWeights;
uniform int uSkinned;
uniform mat4 uJoints[64];
mat4 Skinned(mat4 model) {
  if (uSkinned == 0) return model;
  return aWeights.x * uJoints[int(aJoints.x)] + aWeights.y * uJoints[int(aJoints.y)] +
         aWeights.z * uJoints[int(aJoints.z)] + aWeights.w * uJoints[int(aJoints.w)];
}
)"
