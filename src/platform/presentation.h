#pragma once
// What the renderer shows besides cameras: lights, particle effects (particle_system.h) and
// mesh renderers with their materials. Headless lights and meshes only keep their state.

#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/enum_names.h"
#include "platform/math.h"
#include "platform/model.h"
#include "platform/model_tree.h"
#include "platform/particle_system.h"

namespace platform {

enum class LightType { Directional, Point, Spot };

// On while its component is enabled.
class Light : public Behaviour {
 public:
  LightType type = LightType::Point;
  Color color = Color::White();
  float intensity = 1;
  float range = 10;
  float spotAngle = 30;
  bool shadows = false;
  static void Describe(TypeInfo<Light>& t);
};

enum class MeshShape { None, Box, Sphere, Capsule, Cylinder, Plane, Quad };

struct Material {
  Ref<Texture> mainTexture;
  Color color = Color::White();
  // Metres per repeat of mainTexture laid over each face of a shape by the shape's size; 0 stretches the
  // picture over each face once. Models keep their own texture coordinates.
  float tileSize = 0;
  static void Describe(TypeInfo<Material>& t);
};

// Draws a unit shape scaled by its transform, or a model, while its component is enabled. A model's
// nodes become child objects named as the nodes (its bones among them) when the renderer wakes; it is
// drawn with its own materials, tinted by `material.color`, and `material.mainTexture` in place of
// the model's textures when set.
class MeshRenderer : public Behaviour {
 public:
  MeshShape mesh = MeshShape::Box;
  Ref<Model> model;  // drawn in place of `mesh` when set
  Material material;
  bool castShadows = true;
  static void Describe(TypeInfo<MeshRenderer>& t);

  void Awake() override;
  // The objects of the model's nodes, made when missing; none without a model.
  const ModelTree* modelTree();
  // A node object of the model by its name ("Head"); none when the model has no such node.
  Transform* FindBone(std::string_view name);

 private:
  ModelTree tree_;
};

}  // namespace platform

PLATFORM_ENUM_NAMES(platform::LightType, "Directional", "Point", "Spot");
PLATFORM_ENUM_NAMES(platform::MeshShape, "None", "Box", "Sphere", "Capsule", "Cylinder", "Plane", "Quad");
