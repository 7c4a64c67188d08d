/*
 * Creates the offline player at the spawner's own position and rotation and asks for a locked
 * cursor, unless InRoom reports a room.
 */
#include "singleplayer/SingleplayerPlayerSpawner.h"

#include "core/GameResources.h"
#include "platform/field_codec.h"
#include "singleplayer/RoomPresence.h"

namespace game {

void SingleplayerPlayerSpawner::Describe(platform::TypeInfo<SingleplayerPlayerSpawner>& t) {
  t.field("m_template", &SingleplayerPlayerSpawner::m_template);
}
PLATFORM_COMPONENT(SingleplayerPlayerSpawner);

void SingleplayerPlayerSpawner::Start() {
  if (InRoom(world())) return;
  // Without a template no player is created, but the cursor is still locked below.
  if (m_template) world().Instantiate(*m_template, transform().position(), transform().rotation());
  if (auto resources = GameResources::instance.get()) resources->CursorLocked(true);
}

}  // namespace game
