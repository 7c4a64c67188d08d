/*
 * Registers the two members through which LoadField fills a saved enemy record.
 */
#include "singleplayer/XmlWaveAi.h"

#include "platform/field_codec.h"

namespace game {

void XmlWaveAi::Describe(platform::TypeInfo<XmlWaveAi>& t) {
  t.field("prefab", &XmlWaveAi::template_).field("numberToSpawn", &XmlWaveAi::numberToSpawn);
}

}  // namespace game
