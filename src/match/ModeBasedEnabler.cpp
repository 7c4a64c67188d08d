/*
 * Looks up the current mode's name in one of two tables, one for rooms and one for offline play,
 * and applies the flag found there to the object once, in Start. The lookup hands back a pointer
 * instead of a bool, so a flag that is false (hide the object) stays distinct from a mode with no
 * entry (do not touch it).
 */
#include "match/ModeBasedEnabler.h"

#include "match/GameModeQuery.h"
#include "net/MultiplayerBuyGunMenu.h"
#include "net/RoomProtocol.h"
#include "platform/field_codec.h"

namespace game {

void ModeBasedEnabler::Describe(platform::TypeInfo<ModeBasedEnabler>& t) {
  t.field("activeInHumansVsZombiesMP", &ModeBasedEnabler::activeInHumansVsZombiesMP)
      .field("activeInWaveZombiesMP", &ModeBasedEnabler::activeInWaveZombiesMP)
      .field("activeInTDM", &ModeBasedEnabler::activeInTDM)
      .field("activeInDM", &ModeBasedEnabler::activeInDM)
      .field("activeInGunGame", &ModeBasedEnabler::activeInGunGame)
      .field("activeFindObject", &ModeBasedEnabler::activeFindObject)
      .field("ActiveSpFind", &ModeBasedEnabler::ActiveSpFind)
      .field("ActiveSpKill", &ModeBasedEnabler::ActiveSpKill)
      .field("ActiveSpTime", &ModeBasedEnabler::ActiveSpTime)
      .field("ActiveSpWave", &ModeBasedEnabler::ActiveSpWave);
}
PLATFORM_COMPONENT(ModeBasedEnabler);

// The pointer leads into this component, so it must not be kept beyond the component's life.
const bool* ModeBasedEnabler::FlagForMode() const {
  namespace mode = protocol::mode;
  auto q = GameModeQuery::Of(world());
  // A reference into the local q, which therefore has to stay alive until the comparisons below
  // are done.
  const std::string& m = q.inRoom ? q.roomMode : q.offlineMode;
  const std::pair<const char*, const bool*> room[] = {
      {"Zombies", &activeInHumansVsZombiesMP}, {"WaveZombies", &activeInWaveZombiesMP},
      {mode::TDM, &activeInTDM},               {mode::DM, &activeInDM},
      {mode::GunGame, &activeInGunGame},       {mode::FindObject, &activeFindObject}};
  // Names are compared whole and by content, spaces included. Offline "SpWave" with ActiveSpWave
  // false returns the address of ActiveSpWave, and Start then hides the object.
  const std::pair<const char*, const bool*> offline[] = {{"SpFind Object", &ActiveSpFind},
                                                         {"SpKill a number of zombies", &ActiveSpKill},
                                                         {"SpTime", &ActiveSpTime},
                                                         {"SpWave", &ActiveSpWave}};
  if (q.inRoom) {
    for (const auto& [name, flag] : room)
      if (m == name) return flag;
  } else {
    for (const auto& [name, flag] : offline)
      if (m == name) return flag;
  }
  return nullptr;
}

void ModeBasedEnabler::Start() {
  // The buy station on this object must take its panel even when the object is hidden here.
  if (auto station = GetComponent<MultiplayerBuyGunMenu>()) station->Start();
  // The condition tests whether the mode has a flag; the flag's value is only read in the call.
  if (const bool* flag = FlagForMode()) gameObject().SetActive(*flag);
}

}  // namespace game
