/*
 * Loads a binary glTF file into a Model and samples its animation channels. ReadGlb lets tinygltf
 * parse the file, then Reader::Build copies images, materials, meshes, nodes, skins and clips in
 * an order that lets later parts check their indices against earlier ones. Positions, normals,
 * rotations and matrices are mirrored in x as they are read, so the whole model changes handedness
 * together. The first failure ends the load with a message that passes up through the return
 * values. SampleChannel later reads the finished channels and relies on the key order and value
 * counts checked here.
 */
#include "platform/model.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/type_ptr.hpp>
#include <tiny_gltf.h>

namespace platform {

namespace {

// The file's right-handed axes to the world's left-handed ones: x is mirrored.
vec3 Mirror(vec3 v) { return {-v.x, v.y, v.z}; }
// Mirroring x reverses turns about y and z and leaves turns about x as they were. The order is x,
// y, z, w, as in the file.
vec4 MirrorRotation(vec4 q) { return {q.x, -q.y, -q.z, q.w}; }
// glm's constructor takes w first.
quat AsQuat(vec4 v) { return quat(v.w, v.x, v.y, v.z); }

// The shorter arc from one key to the next, as the spherical blend measures it.
void FindArcs(ModelChannel& c) {
  // One arc for each pair of neighbouring keys, so a single key has none.
  c.arcs.assign(c.values.size() > 1 ? c.values.size() - 1 : 0, glm::vec2(0));
  for (size_t k = 0; k < c.arcs.size(); ++k) {
    // The absolute value picks the shorter way, matching the sign flip in Slerp.
    float cosTheta = std::fabs(glm::dot(AsQuat(c.values[k]), AsQuat(c.values[k + 1])));
    // Nearly equal keys keep (0, 0); Slerp takes the zero sine as the sign to blend linearly
    // instead of dividing by it.
    if (cosTheta > 1 - glm::epsilon<float>()) continue;
    float angle = glm::acos(cosTheta);
    c.arcs[k] = {angle, glm::sin(angle)};
  }
}

glm::mat4 Mirror(const glm::mat4& m) {
  // s is its own inverse, so s * m * s is the same transform in mirrored axes, and products of
  // mirrored matrices stay consistent.
  const glm::mat4 s = glm::scale(glm::mat4(1), vec3(-1, 1, 1));
  return s * m * s;
}

// Holds only references, so the parsed file and the error string must outlive it. Its bool methods
// return false once error is set, and callers stop there.
struct Reader {
  const tinygltf::Model& gltf;
  std::string& error;

  bool Fail(const std::string& what) {
    error = what;
    return false;
  }

  // Every element of an accessor as `components` floats; integers that are not normalised keep their value.
  bool ReadFloats(int index, int components, std::vector<float>& out) {
    if (index < 0 || index >= static_cast<int>(gltf.accessors.size())) return Fail("an accessor is missing");
    const tinygltf::Accessor& a = gltf.accessors[index];
    std::string name = "accessor " + std::to_string(index);
    if (a.sparse.isSparse) return Fail(name + " is sparse, which is not supported");
    // Size and component count are settled before any byte offset is worked out from them.
    int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
    if (size <= 0 || tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type)) != components)
      return Fail(name + " has the wrong type");
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(gltf.bufferViews.size())) return Fail(name + " has no data");
    const tinygltf::BufferView& view = gltf.bufferViews[a.bufferView];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(gltf.buffers.size())) return Fail("a buffer is missing");
    const std::vector<unsigned char>& data = gltf.buffers[view.buffer].data;
    size_t element = static_cast<size_t>(components) * size;
    // A stride of 0 means the elements are packed without gaps.
    size_t stride = view.byteStride ? view.byteStride : element;
    size_t start = view.byteOffset + a.byteOffset;
    // The last element needs only its own bytes, not a full stride: 3 elements of 12 bytes at
    // stride 32 take 32 * 2 + 12 = 76. The end must lie inside both the buffer and the view.
    if (a.count > data.size() || start > data.size() ||
        (a.count > 0 && (start + stride * (a.count - 1) + element > data.size() ||
                         a.byteOffset + stride * (a.count - 1) + element > view.byteLength)))
      return Fail(name + " reaches past its buffer");
    out.resize(a.count * components);
    for (size_t i = 0; i < a.count; ++i) {
      const unsigned char* p = data.data() + start + i * stride;
      for (int c = 0; c < components; ++c) out[i * components + c] = Component(p + c * size, a.componentType, a.normalized);
    }
    return true;
  }

  // Spreads the floats over vec4s, so components may be at most 4; parts not read stay 0. The
  // 16-float matrices go through ReadFloats directly.
  bool Read(int index, int components, std::vector<vec4>& out) {
    std::vector<float> flat;
    if (!ReadFloats(index, components, flat)) return false;
    out.assign(flat.size() / components, vec4(0));
    for (size_t i = 0; i < out.size(); ++i)
      for (int c = 0; c < components; ++c) out[i][c] = flat[i * components + c];
    return true;
  }

  static float Component(const unsigned char* p, int type, bool normalized) {
    // The argument only names the type. memcpy is used because the bytes need not be aligned for
    // it.
    auto as = [p]<class T>(T) {
      T v;
      std::memcpy(&v, p, sizeof v);
      return v;
    };
    switch (type) {
      case TINYGLTF_COMPONENT_TYPE_FLOAT: return as(float{});
      // Normalised values map the full range to 0..1: 51 becomes 0.2 and 255 becomes 1.
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return normalized ? as(uint8_t{}) / 255.0f : as(uint8_t{});
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return normalized ? as(uint16_t{}) / 65535.0f : as(uint16_t{});
      // The lowest value, -128, would come out just under -1, so it is raised to -1.
      case TINYGLTF_COMPONENT_TYPE_BYTE: return normalized ? std::max(as(int8_t{}) / 127.0f, -1.0f) : as(int8_t{});
      case TINYGLTF_COMPONENT_TYPE_SHORT: return normalized ? std::max(as(int16_t{}) / 32767.0f, -1.0f) : as(int16_t{});
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: return static_cast<float>(as(uint32_t{}));
      default: return 0;
    }
  }

  bool ReadIndices(int index, size_t vertexCount, std::vector<uint32_t>& out) {
    std::vector<vec4> raw;
    if (!Read(index, 1, raw)) return false;
    out.resize(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
      out[i] = static_cast<uint32_t>(raw[i].x);
      // Checked here so that later code can use an index on the mesh's vertices directly.
      if (out[i] >= vertexCount) return Fail("a triangle names a vertex the mesh does not have");
    }
    return true;
  }

  bool Primitive(const tinygltf::Primitive& p, ModelMesh& mesh) {
    if (p.mode != TINYGLTF_MODE_TRIANGLES) return Fail("only triangle lists are supported");
    auto attribute = [&](const char* name) {
      auto it = p.attributes.find(name);
      // -1 marks an absent attribute. For POSITION it makes Read fail, so positions are required.
      return it == p.attributes.end() ? -1 : it->second;
    };
    std::vector<vec4> positions, normals, uvs, joints, weights;
    if (!Read(attribute("POSITION"), 3, positions)) return false;
    size_t n = positions.size();
    auto optional = [&](const char* name, int components, std::vector<vec4>& out) {
      // An absent attribute is no error; its vector stays empty, and the vertex loop tests for
      // that.
      if (attribute(name) < 0) return true;
      if (!Read(attribute(name), components, out)) return false;
      return out.size() == n || Fail(std::string(name) + " has a different count from POSITION");
    };
    if (!optional("NORMAL", 3, normals) || !optional("TEXCOORD_0", 2, uvs) || !optional("JOINTS_0", 4, joints) ||
        !optional("WEIGHTS_0", 4, weights))
      return false;
    mesh.vertices.resize(n);
    for (size_t i = 0; i < n; ++i) {
      ModelVertex& v = mesh.vertices[i];
      v.position = Mirror(vec3(positions[i]));
      v.normal = normals.empty() ? vec3(0, 1, 0) : Mirror(vec3(normals[i]));
      if (!uvs.empty()) v.uv = vec2(uvs[i]);
      // Joints mean nothing without weights, so both must be present.
      if (!joints.empty() && !weights.empty()) {
        v.joints = joints[i];
        float sum = weights[i].x + weights[i].y + weights[i].z + weights[i].w;
        // Weights are scaled to add up to 1: (2, 1, 1, 0) becomes (0.5, 0.25, 0.25, 0). If they
        // add up to nothing, the first joint takes the whole vertex.
        v.weights = sum > 0 ? weights[i] / sum : vec4(1, 0, 0, 0);
      }
    }
    if (p.indices >= 0) {
      if (!ReadIndices(p.indices, n, mesh.indices)) return false;
    } else {
      // Without indices the vertices form triangles in the order they are stored.
      mesh.indices.resize(n);
      for (size_t i = 0; i < n; ++i) mesh.indices[i] = static_cast<uint32_t>(i);
    }
    // The swap below works on whole triples: (0, 1, 2) becomes (0, 2, 1).
    if (mesh.indices.size() % 3) return Fail("a triangle list has a stray vertex");
    // Mirroring turned the fronts round; swapping two corners turns them back.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
    mesh.material = p.material;
    return true;
  }

  // The caller sets clip.name first, because the error messages quote it.
  bool Clip(const tinygltf::Animation& a, ModelClip& clip) {
    for (const tinygltf::AnimationChannel& c : a.channels) {
      ModelChannel channel;
      if (c.target_path == "translation") channel.property = ModelProperty::Position;
      else if (c.target_path == "rotation") channel.property = ModelProperty::Rotation;
      else if (c.target_path == "scale") channel.property = ModelProperty::Scale;
      else continue;  // morph weights: nothing of ours to move
      if (c.target_node < 0 || c.target_node >= static_cast<int>(gltf.nodes.size()) || c.sampler < 0 ||
          c.sampler >= static_cast<int>(a.samplers.size()))
        return Fail("clip \"" + clip.name + "\" targets a node or sampler that does not exist");
      const tinygltf::AnimationSampler& s = a.samplers[c.sampler];
      channel.node = c.target_node;
      if (s.interpolation == "STEP") channel.interpolation = ModelInterpolation::Step;
      else if (s.interpolation == "CUBICSPLINE") channel.interpolation = ModelInterpolation::CubicSpline;
      std::vector<vec4> times;
      if (!Read(s.input, 1, times) || !Read(s.output, channel.property == ModelProperty::Rotation ? 4 : 3, channel.values))
        return false;
      // A cubic key stores three values: the incoming tangent, the value itself and the outgoing
      // tangent. Two keys therefore need six values.
      size_t perKey = channel.interpolation == ModelInterpolation::CubicSpline ? 3 : 1;
      if (times.empty() || channel.values.size() != times.size() * perKey)
        return Fail("clip \"" + clip.name + "\" has keys without values");
      for (size_t i = 0; i < times.size(); ++i) {
        channel.times.push_back(times[i].x);
        // SampleChannel's binary search needs ascending times; equal neighbours are let through.
        if (i > 0 && times[i].x < times[i - 1].x) return Fail("clip \"" + clip.name + "\" has keys out of order");
      }
      // Tangents are mirrored in the same way as the values they belong to. Scale has no
      // direction, so it stays as it is.
      for (vec4& v : channel.values)
        v = channel.property == ModelProperty::Rotation ? MirrorRotation(v)
            : channel.property == ModelProperty::Position ? vec4(Mirror(vec3(v)), 0)
                                                          : v;
      // Only the linear blend of rotations uses arcs; other channels leave them empty.
      if (channel.property == ModelProperty::Rotation && channel.interpolation == ModelInterpolation::Linear)
        FindArcs(channel);
      // The clip lasts until the latest final key among its channels.
      clip.length = std::max(clip.length, channel.times.back());
      clip.channels.push_back(std::move(channel));
    }
    return true;
  }

  // Appends to the model and stores indices counted from zero, so the model must start empty.
  bool Build(Model& model) {
    for (size_t i = 0; i < gltf.images.size(); ++i) {
      const tinygltf::Image& image = gltf.images[i];
      if (image.bits != 8 || (image.component != 3 && image.component != 4) || image.width <= 0 || image.height <= 0)
        return Fail("image " + std::to_string(i) + " is not an 8-bit RGB or RGBA picture");
      auto texture = std::make_shared<Texture>();
      texture->width = image.width;
      texture->height = image.height;
      size_t pixels = static_cast<size_t>(image.width) * image.height;
      // Alpha starts at 255, so RGB pictures, which fill three bytes of each four, come out
      // opaque.
      texture->rgba.resize(pixels * 4, 255);
      for (size_t p = 0; p < pixels; ++p)
        std::copy_n(image.image.begin() + p * image.component, image.component, texture->rgba.begin() + p * 4);
      model.textures.push_back(texture);
    }
    for (const tinygltf::Material& m : gltf.materials) {
      ModelMaterial material;
      material.name = m.name;
      const auto& f = m.pbrMetallicRoughness.baseColorFactor;
      if (f.size() == 4) material.color = {float(f[0]), float(f[1]), float(f[2]), float(f[3])};
      int t = m.pbrMetallicRoughness.baseColorTexture.index;
      if (t >= 0 && t < static_cast<int>(gltf.textures.size())) {
        // The material names a texture, which in turn names an image. model.textures follows the
        // images, so the image's index is the one kept; a bad index leaves the material without a
        // picture.
        int source = gltf.textures[t].source;
        if (source >= 0 && source < static_cast<int>(model.textures.size())) material.texture = source;
      }
      material.blend = m.alphaMode == "BLEND";
      model.materials.push_back(material);
    }
    // Each glTF mesh may hold several primitives; a node lists the drawn parts it carries.
    std::vector<std::vector<int>> partsOfMesh;
    for (const tinygltf::Mesh& mesh : gltf.meshes) {
      partsOfMesh.emplace_back();
      for (const tinygltf::Primitive& p : mesh.primitives) {
        ModelMesh part;
        if (!Primitive(p, part)) return Fail("mesh \"" + mesh.name + "\": " + error);
        if (part.material >= static_cast<int>(model.materials.size())) part.material = -1;
        // A first mesh with two primitives and a second with one give the lists {0, 1} and {2}.
        partsOfMesh.back().push_back(static_cast<int>(model.meshes.size()));
        model.meshes.push_back(std::move(part));
      }
    }
    int nodeCount = static_cast<int>(gltf.nodes.size());
    // All nodes must exist before the loop, since a node may set the parent of a child that comes
    // later in the list.
    model.nodes.resize(nodeCount);
    for (int i = 0; i < nodeCount; ++i) {
      const tinygltf::Node& n = gltf.nodes[i];
      ModelNode& node = model.nodes[i];
      node.name = n.name.empty() ? "Node " + std::to_string(i) : n.name;
      if (n.matrix.size() == 16) {
        glm::mat4 m;
        // The 16 numbers run column by column, so number 12 is column 3, row 0: the x of the
        // translation.
        for (int k = 0; k < 16; ++k) m[k / 4][k % 4] = static_cast<float>(n.matrix[k]);
        m = Mirror(m);
        node.position = vec3(m[3]);
        // The length of each column is the scale along that axis; dividing it out leaves the pure
        // rotation for quat_cast.
        node.scale = {glm::length(vec3(m[0])), glm::length(vec3(m[1])), glm::length(vec3(m[2]))};
        node.rotation = glm::quat_cast(glm::mat3(vec3(m[0]) / node.scale.x, vec3(m[1]) / node.scale.y, vec3(m[2]) / node.scale.z));
      } else {
        if (n.translation.size() == 3) node.position = Mirror(vec3(n.translation[0], n.translation[1], n.translation[2]));
        if (n.rotation.size() == 4) {
          vec4 q = MirrorRotation(vec4(n.rotation[0], n.rotation[1], n.rotation[2], n.rotation[3]));
          node.rotation = glm::normalize(quat(q.w, q.x, q.y, q.z));
        }
        if (n.scale.size() == 3) node.scale = vec3(n.scale[0], n.scale[1], n.scale[2]);
      }
      if (n.mesh >= 0 && n.mesh < static_cast<int>(partsOfMesh.size())) node.meshes = partsOfMesh[n.mesh];
      if (n.skin >= 0 && n.skin < static_cast<int>(gltf.skins.size())) node.skin = n.skin;
      for (int c : n.children) {
        // Refusing a child that already has a parent means no node has two.
        if (c < 0 || c >= nodeCount || model.nodes[c].parent >= 0 || c == i)
          return Fail("node \"" + node.name + "\" has a child that is not a tree's");
        model.nodes[c].parent = i;
        node.children.push_back(c);
      }
    }
    // The file's scene says which trees show; a file without scenes shows every tree.
    int scene = gltf.defaultScene >= 0 ? gltf.defaultScene : 0;
    if (scene < static_cast<int>(gltf.scenes.size())) {
      for (int n : gltf.scenes[scene].nodes) {
        // A root has no parent and other nodes have at most one, so a walk down from a root cannot
        // meet the same node twice.
        if (n < 0 || n >= nodeCount || model.nodes[n].parent >= 0) return Fail("the scene lists a node that is not a tree's top");
        model.roots.push_back(n);
      }
    } else {
      for (int i = 0; i < nodeCount; ++i)
        if (model.nodes[i].parent < 0) model.roots.push_back(i);
      // If every node has a parent, there is no top to start from.
      if (nodeCount > 0 && model.roots.empty()) return Fail("the node tree is a loop");
    }
    for (const tinygltf::Skin& s : gltf.skins) {
      ModelSkin skin;
      for (int j : s.joints) {
        if (j < 0 || j >= nodeCount) return Fail("a skin names a node that does not exist");
        skin.joints.push_back(j);
      }
      if (s.inverseBindMatrices >= 0) {
        std::vector<float> m;
        if (!ReadFloats(s.inverseBindMatrices, 16, m)) return Fail("a skin's inverse bind matrices: " + error);
        // The bind matrices are mirrored like the vertices and nodes they are combined with.
        for (size_t k = 0; k + 16 <= m.size(); k += 16) skin.inverseBinds.push_back(Mirror(glm::make_mat4(&m[k])));
      }
      // Joints without a matrix get the identity, and surplus matrices are dropped.
      skin.inverseBinds.resize(skin.joints.size(), glm::mat4(1));
      model.skins.push_back(std::move(skin));
    }
    // A mesh meets its skin only through a node, so joint numbers can be checked only now that
    // nodes and skins are both read.
    for (const ModelNode& node : model.nodes) {
      if (node.skin < 0) continue;
      float joints = static_cast<float>(model.skins[node.skin].joints.size());
      for (int m : node.meshes)
        for (const ModelVertex& v : model.meshes[m].vertices)
          if (v.joints.x >= joints || v.joints.y >= joints || v.joints.z >= joints || v.joints.w >= joints)
            return Fail("mesh of node \"" + node.name + "\" names a joint its skin does not have");
    }
    for (size_t i = 0; i < gltf.animations.size(); ++i) {
      ModelClip clip;
      clip.name = gltf.animations[i].name.empty() ? "Animation " + std::to_string(i) : gltf.animations[i].name;
      // Clip's messages already name the clip, so the error passes on unchanged.
      if (!Clip(gltf.animations[i], clip)) return false;
      model.clips.push_back(std::move(clip));
    }
    return true;
  }
};

}  // namespace

// The first clip of that name wins. The pointer leads into clips and lasts only while that vector
// is not changed.
const ModelClip* Model::Clip(std::string_view name) const {
  for (const ModelClip& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

// The first match wins when names repeat; -1 means none.
int Model::FindNode(std::string_view name) const {
  for (size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].name == name) return static_cast<int>(i);
  return -1;
}

// The model is filled in place, so after a false return it may hold a part of the file and should
// be discarded.
bool Model::ReadGlb(const std::string& file, Model& model, std::string& error) {
  tinygltf::TinyGLTF loader;
  tinygltf::Model gltf;
  std::string err, warn;
  if (!loader.LoadBinaryFromFile(&gltf, &err, &warn, file)) {
    error = file + ": not a glTF binary (" + (err.empty() ? std::string("unreadable") : err) + ")";
    return false;
  }
  std::string what;
  if (!Reader{gltf, what}.Build(model)) {
    error = file + ": " + what;
    return false;
  }
  return true;
}

namespace {

// The spherical blend of two keys, the same floats as glm::slerp's, from the arc found when the clip was read.
quat Slerp(quat x, quat y, float u, const glm::vec2* arc) {
  if (!arc) return glm::slerp(x, y, u);
  // The sign flip takes the shorter way round, the same one FindArcs measured.
  quat z = glm::dot(x, y) < 0 ? -y : y;
  if (arc->y == 0) return quat(glm::mix(x.w, z.w, u), glm::mix(x.x, z.x, u), glm::mix(x.y, z.y, u), glm::mix(x.z, z.z, u));
  // The weights are sines of the parts of the arc on either side: halfway along a 90-degree arc
  // both are about 0.707.
  return (glm::sin((1 - u) * arc->x) * x + glm::sin(u * arc->x) * z) / arc->y;
}

}  // namespace

vec4 SampleChannel(const ModelChannel& c, float time) {
  std::uint32_t key = 0;
  return SampleChannel(c, time, key);
}

// key is a hint carried between calls: steady playback finds its place at the same key or the
// next, without a search. A stale hint costs only the search, and times at or beyond the ends
// leave it unchanged.
vec4 SampleChannel(const ModelChannel& c, float time, std::uint32_t& key) {
  const std::vector<float>& t = c.times;
  bool cubic = c.interpolation == ModelInterpolation::CubicSpline;
  // For cubic keys the value is the middle one of three.
  auto value = [&](size_t key) { return c.values[cubic ? key * 3 + 1 : key]; };
  if (t.empty()) return vec4(0);
  if (time <= t.front()) return value(0);
  // Past these two returns, time lies strictly between the first and last keys, so k + 1 below is
  // a valid key.
  if (time >= t.back()) return value(t.size() - 1);
  // The keys round `time`: t[k] <= time < t[k + 1], the same pair a search from the start finds.
  auto brackets = [&](size_t k) { return k + 1 < t.size() && t[k] <= time && time < t[k + 1]; };
  size_t k = key;
  // The second test moves k on by one. If both fail, upper_bound finds the first later key, and
  // the one before it opens the pair: for times 0, 1, 2, 3 and time 2.5 that is 3 - 1 = 2.
  if (!brackets(k) && !brackets(++k))
    k = static_cast<size_t>(std::upper_bound(t.begin(), t.end(), time) - t.begin()) - 1;
  key = static_cast<std::uint32_t>(k);
  float span = t[k + 1] - t[k];
  float u = span > 0 ? (time - t[k]) / span : 0;
  vec4 result;
  switch (c.interpolation) {
    case ModelInterpolation::Step: return value(k);
    case ModelInterpolation::CubicSpline: {
      float u2 = u * u, u3 = u2 * u;
      // A Hermite blend of both values, the outgoing tangent of key k and the incoming tangent of
      // the next. Tangents are per unit of time, hence the factor span. At u = 0.5 the weights are
      // 0.5, 0.125, 0.5 and -0.125.
      result = (2 * u3 - 3 * u2 + 1) * value(k) + (u3 - 2 * u2 + u) * span * c.values[k * 3 + 2] +
               (-2 * u3 + 3 * u2) * value(k + 1) + (u3 - u2) * span * c.values[(k + 1) * 3];
      break;
    }
    case ModelInterpolation::Linear:
      if (c.property == ModelProperty::Rotation) {
        // Without a stored arc, Slerp falls back to glm's own blend.
        quat q = Slerp(AsQuat(value(k)), AsQuat(value(k + 1)), u, k < c.arcs.size() ? &c.arcs[k] : nullptr);
        return {q.x, q.y, q.z, q.w};
      }
      result = glm::mix(value(k), value(k + 1), u);
      break;
  }
  // Only cubic rotations get this far; their blend does not keep unit length.
  if (c.property == ModelProperty::Rotation) result = glm::normalize(result);
  return result;
}

}  // namespace platform
