/*
 * Gives the weapon on the same object its offline aiming position, copied once at start; in a
 * room, or with no weapon there, nothing changes.
 */
#include "singleplayer/SingleplayerAimPosition.h"

#include "platform/field_codec.h"
#include "singleplayer/RoomPresence.h"
#include "weapons/WeaponScript.h"

namespace game {

void SingleplayerAimPosition::Describe(platform::TypeInfo<SingleplayerAimPosition>& t) {
  t.field("AimPosition", &SingleplayerAimPosition::AimPosition);
}
PLATFORM_COMPONENT(SingleplayerAimPosition);

void SingleplayerAimPosition::Start() {
  if (InRoom(world())) return;
  if (auto weapon = GetComponent<WeaponScript>()) weapon->Aim.aimPosition = AimPosition;
}

}  // namespace game
