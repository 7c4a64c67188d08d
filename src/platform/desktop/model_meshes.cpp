/*
 * Expands a renderer's model into one draw item per mesh of each node present in its tree. GPU
 * meshes are uploaded once per model and cached by its address. Joint matrices go into pooled
 * palettes that the items only point to, so BeginFrame must run before a frame's first Collect and
 * not again until its items are drawn.
 */
#include "platform/desktop/model_meshes.h"

#include "platform/log.h"
#include "platform/presentation.h"

namespace platform::desktop {

namespace {

// The joints the skinning shader takes (its uJoints array).
constexpr size_t kMaxJoints = 64;

}  // namespace

// The uploaded list keeps the order of model.meshes, so a node's mesh numbers index both. The
// joint limit is checked only on upload, which logs an oversized skin once instead of every frame.
const std::vector<std::unique_ptr<GlMesh>>& ModelMeshes::MeshesOf(const Model& model) {
  auto it = meshes_.find(&model);
  if (it == meshes_.end()) {
    std::vector<std::unique_ptr<GlMesh>> uploaded;
    for (const ModelMesh& m : model.meshes) uploaded.push_back(std::make_unique<GlMesh>(m));
    for (const ModelSkin& skin : model.skins)
      if (skin.joints.size() > kMaxJoints)
        log_.Error("model " + model.path() + ": a skin of " + std::to_string(skin.joints.size()) +
                   " joints is more than the " + std::to_string(kMaxJoints) + " the renderer moves; it is drawn unposed");
    it = meshes_.emplace(&model, std::move(uploaded)).first;
  }
  return it->second;
}

// Vectors are reused from frame to frame, so a returned palette may still hold old matrices until
// SkinMatrices fills it.
std::vector<glm::mat4>& ModelMeshes::NextPalette() {
  if (usedPalettes_ == palettes_.size()) palettes_.emplace_back();
  return palettes_[usedPalettes_++];
}

void ModelMeshes::Collect(MeshRenderer& renderer, glm::vec3 eye, std::vector<DrawItem>& opaque,
                          std::vector<DrawItem>& clear) {
  const ModelTree* tree = renderer.modelTree();
  if (!tree) return;
  const Model& model = *renderer.model;
  const auto& meshes = MeshesOf(model);
  const Material& tint = renderer.material;
  for (size_t n = 0; n < model.nodes.size(); ++n) {
    const ModelNode& node = model.nodes[n];
    const Transform* at = tree->node(static_cast<int>(n));
    if (node.meshes.empty() || !at) continue;
    const std::vector<glm::mat4>* joints = nullptr;
    // Without a usable skin, joints stays null and the mesh is placed by its node's matrix alone.
    if (node.skin >= 0 && model.skins[node.skin].joints.size() <= kMaxJoints) {
      std::vector<glm::mat4>& palette = NextPalette();
      tree->SkinMatrices(model, node.skin, palette);
      joints = &palette;
    }
    const glm::mat4& place = at->localToWorldMatrix();
    float distance = glm::length(glm::vec3(place[3]) - eye);
    for (int m : node.meshes) {
      const ModelMesh& mesh = model.meshes[m];
      const ModelMaterial* own = mesh.material >= 0 ? &model.materials[mesh.material] : nullptr;
      Color c = own ? own->color : Color::White();
      // The renderer's texture, when set, replaces the model's own on every mesh.
      Texture* texture = tint.mainTexture ? tint.mainTexture.get()
                         : own && own->texture >= 0 ? model.textures[own->texture].get()
                                                    : nullptr;
      // Colours multiply: an own alpha of 0.8 under a tint of 0.5 gives 0.4, which sends the item
      // to the clear list. A blending material goes there whatever its alpha.
      DrawItem item{meshes[m].get(), place, distance, texture,
                    {c.r * tint.color.r, c.g * tint.color.g, c.b * tint.color.b, c.a * tint.color.a},
                    renderer.castShadows, joints};
      (item.color.w < 1 || (own && own->blend) ? clear : opaque).push_back(item);
    }
  }
}

}  // namespace platform::desktop
