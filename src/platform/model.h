#pragma once
// A model read from a glTF binary (.glb): meshes with their materials and textures, the node
// tree, skins and animation clips, converted to the world's left-handed axes (the file's +X
// becomes -X, so the model's front stays +Z and its left hand ends on the left).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets.h"
#include "platform/math.h"

namespace platform {

struct ModelVertex {
  vec3 position;
  vec3 normal;
  vec2 uv;
  vec4 joints{0};  // skin joint indices, up to four
  vec4 weights{0};
};

struct ModelMaterial {
  std::string name;
  Color color = Color::White();
  int texture = -1;    // into Model::textures
  bool blend = false;  // drawn see-through
};

// One drawn part: a triangle list with one material. The front face winds clockwise, as the
// renderer's shapes do.
struct ModelMesh {
  std::vector<ModelVertex> vertices;
  std::vector<uint32_t> indices;
  int material = -1;  // into Model::materials; -1 is plain white
};

struct ModelNode {
  std::string name;
  int parent = -1;
  std::vector<int> children;
  vec3 position{0};  // the rest pose, local to the parent
  quat rotation = kIdentity;
  vec3 scale{1};
  std::vector<int> meshes;  // into Model::meshes
  int skin = -1;            // into Model::skins; a skinned node's meshes follow the skin's joints
};

struct ModelSkin {
  std::vector<int> joints;  // nodes
  std::vector<glm::mat4> inverseBinds;
};

enum class ModelProperty { Position, Rotation, Scale };
enum class ModelInterpolation { Linear, Step, CubicSpline };

struct ModelChannel {
  int node = -1;
  ModelProperty property = ModelProperty::Rotation;
  ModelInterpolation interpolation = ModelInterpolation::Linear;
  std::vector<float> times;
  // One value a key (x, y, z, w for rotations); cubic splines keep in-tangent, value, out-tangent.
  std::vector<vec4> values;
  // For a linear rotation, per key and the next: the angle between them and its sine (both 0 where they are too
  // close to part), found once when read, so that a sample takes two sines instead of an arc cosine and three.
  // Empty: found at each sample, to the same values.
  std::vector<glm::vec2> arcs;
};

struct ModelClip {
  std::string name;
  float length = 0;  // seconds: the last key
  std::vector<ModelChannel> channels;
};

class Model : public Asset {
 public:
  std::vector<ModelNode> nodes;
  std::vector<int> roots;  // the tops of the trees the file's scene shows, in its order
  std::vector<ModelMesh> meshes;
  std::vector<ModelMaterial> materials;
  std::vector<std::shared_ptr<Texture>> textures;  // pixels decoded from the file
  std::vector<ModelSkin> skins;
  std::vector<ModelClip> clips;

  const ModelClip* Clip(std::string_view name) const;
  int FindNode(std::string_view name) const;  // -1 when none has the name

  // Reads a .glb file; false with `error` naming the file and what is wrong.
  static bool ReadGlb(const std::string& file, Model& model, std::string& error);
};

// A channel's value at a time in the clip (clamped to its keys). `key` is where the search for the
// time's keys starts, and is left at the keys found: playback moving on samples near the last time.
vec4 SampleChannel(const ModelChannel& channel, float time);
vec4 SampleChannel(const ModelChannel& channel, float time, std::uint32_t& key);

}  // namespace platform
