/*
 * Registers the fields of lights, materials and mesh renderers under their scene names, and ties a
 * renderer to the node objects of its model. Awake and FindBone both go through modelTree(), which
 * binds the tree before handing it out.
 */
#include "platform/presentation.h"

#include "platform/field_codec.h"

namespace platform {

void Light::Describe(TypeInfo<Light>& t) {
  // "type" names the component in a scene, so the light's kind is "lightType" there.
  t.field("lightType", &Light::type)
      .field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .field("range", &Light::range)
      .field("spotAngle", &Light::spotAngle)
      .field("shadows", &Light::shadows);
}

void Material::Describe(TypeInfo<Material>& t) {
  t.field("mainTexture", &Material::mainTexture).field("color", &Material::color).field("tileSize", &Material::tileSize);
}

void MeshRenderer::Describe(TypeInfo<MeshRenderer>& t) {
  t.field("mesh", &MeshRenderer::mesh)
      .field("model", &MeshRenderer::model)
      .field("material", &MeshRenderer::material)
      .field("castShadows", &MeshRenderer::castShadows);
}

// Called for its effect of binding the tree; the result is not needed.
void MeshRenderer::Awake() { modelTree(); }

const ModelTree* MeshRenderer::modelTree() {
  if (!model) return nullptr;
  tree_.Bind(transform(), *model);
  // Points into this renderer, so it must not be kept beyond the renderer's life.
  return &tree_;
}

Transform* MeshRenderer::FindBone(std::string_view name) {
  const ModelTree* tree = modelTree();
  return tree ? tree->Find(*model, name) : nullptr;
}

PLATFORM_COMPONENT(Light);
PLATFORM_COMPONENT(MeshRenderer);

}  // namespace platform
