#pragma once
// A terrain's drawing distances and the density of its grass and details.
// Headless it only keeps them; the renderer applies them.

#include "platform/behaviour.h"

namespace platform {

class Terrain : public Behaviour {
 public:
  float detailObjectDensity = 1;     // 0..1 of the painted details drawn
  float treeDistance = 5000;         // metres
  float detailObjectDistance = 80;   // metres
  float basemapDistance = 1000;      // metres beyond which the low-detail texture is drawn

  static void Describe(TypeInfo<Terrain>& t);
  // The first enabled terrain on an active object, or none.
  static Ref<Terrain> activeTerrain(World& world);
};

}  // namespace platform
