#pragma once
// What the renderer shows besides cameras: lights, particle effects and
// mesh renderers with their materials. Headless they only keep their state.

#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/enum_names.h"
#include "platform/math.h"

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

class ParticleSystem : public Behaviour {
 public:
  bool playOnAwake = true;
  bool loop = true;
  float duration = 1;  // seconds of emission when not looping
  Color color = Color::White();

  static void Describe(TypeInfo<ParticleSystem>& t);
  void Play();
  void Stop();
  void Clear() { emitted_ = 0; }
  void Emit(int count) { emitted_ += count; }
  bool isPlaying() const;
  int emitted() const { return emitted_; }
  int playCount() const { return plays_; }

  void OnEnable() override;

 private:
  bool playing_ = false;
  double startedAt_ = 0;
  int emitted_ = 0;
  int plays_ = 0;
};

enum class MeshShape { None, Box, Sphere, Capsule, Cylinder, Plane, Quad };

struct Material {
  Ref<Texture> mainTexture;
  Color color = Color::White();
  static void Describe(TypeInfo<Material>& t);
};

// Draws a unit shape scaled by its transform, while its component is enabled.
class MeshRenderer : public Behaviour {
 public:
  MeshShape mesh = MeshShape::Box;
  Material material;
  bool castShadows = true;
  static void Describe(TypeInfo<MeshRenderer>& t);
};

}  // namespace platform

PLATFORM_ENUM_NAMES(platform::LightType, "Directional", "Point", "Spot");
PLATFORM_ENUM_NAMES(platform::MeshShape, "None", "Box", "Sphere", "Capsule", "Cylinder", "Plane", "Quad");
