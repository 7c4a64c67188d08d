#include "platform/terrain.h"

#include "platform/field_codec.h"

namespace platform {

void Terrain::Describe(TypeInfo<Terrain>& t) {
  t.field("detailObjectDensity", &Terrain::detailObjectDensity)
      .field("treeDistance", &Terrain::treeDistance)
      .field("detailObjectDistance", &Terrain::detailObjectDistance)
      .field("basemapDistance", &Terrain::basemapDistance);
}
PLATFORM_COMPONENT(Terrain);

Ref<Terrain> Terrain::activeTerrain(World& world) {
  for (const auto& terrain : world.FindObjectsOfType<Terrain>())
    if (terrain->enabled()) return terrain;
  return nullptr;
}

}  // namespace platform
