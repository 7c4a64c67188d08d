/*
 * Picks the ground under a wheel by walking a list of materials in order and comparing each tag
 * with the collider's object.
 */
#include "platform/vehicles/ground_material.h"

#include "platform/field_codec.h"
#include "platform/physics/collider.h"

namespace platform::vehicles {

void GroundMaterial::Describe(TypeInfo<GroundMaterial>& t) {
  t.field("tag", &GroundMaterial::tag)
      .field("grip", &GroundMaterial::grip)
      .field("slip", &GroundMaterial::slip)
      .field("skidMarks", &GroundMaterial::skidMarks)
      .field("smokeColor", &GroundMaterial::smokeColor);
}

// With duplicate tags the first entry wins. A result of 0 does not tell a match from a miss, and
// an empty list gives 0 too, so check the size before indexing with it.
int GroundIndex(const std::vector<GroundMaterial>& materials, const Collider* ground) {
  if (!ground) return 0;
  for (size_t i = 0; i < materials.size(); ++i)
    if (ground->CompareTag(materials[i].tag)) return static_cast<int>(i);
  return 0;
}

}  // namespace platform::vehicles
