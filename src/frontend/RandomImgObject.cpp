/*
 * Draws one texture in Start and makes it the main texture of the renderer's material; without a
 * renderer or any pictures, the surface stays as it is.
 */
#include "frontend/RandomImgObject.h"

#include "frontend/DressingRandom.h"
#include "platform/field_codec.h"

namespace game {

void RandomImgObject::Describe(platform::TypeInfo<RandomImgObject>& t) {
  t.field("_BackgroundImages", &RandomImgObject::_BackgroundImages).field("_Object", &RandomImgObject::_Object);
}
PLATFORM_COMPONENT(RandomImgObject);

void RandomImgObject::Start() {
  if (_Object && !_BackgroundImages.empty()) _Object->material.mainTexture = DressingRandom().Pick(_BackgroundImages);
}

}  // namespace game
