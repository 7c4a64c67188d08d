/*
 * Small components that read the current mode once, in Awake or Start, and then switch, remove or
 * play something on their own object. They ask GameModeQuery, except for the last, which reads the
 * match manager's gameMode. Some of them only ever pass false to SetActive, so an object that the
 * scene keeps hidden stays hidden; others write both states and override the scene.
 */
#include "match/ModeSwitches.h"

#include "match/GameModeQuery.h"
#include "match/RoomMultiplayerMenu.h"
#include "net/RoomProtocol.h"
#include "platform/field_codec.h"

namespace game {

namespace {
constexpr const char* kOfflineWaves = "SpWave";
}  // namespace

void DisableIfGame::Describe(platform::TypeInfo<DisableIfGame>& t) {
  t.field("gameMode", &DisableIfGame::gameMode).field("invert", &DisableIfGame::invert);
}
void DisableIfNotSurvival::Describe(platform::TypeInfo<DisableIfNotSurvival>& t) {
  t.field("m_override", &DisableIfNotSurvival::m_override);
}
PLATFORM_COMPONENT(DisableIfOffline);
PLATFORM_COMPONENT(PlayIfOfflineAndNotWave);
PLATFORM_COMPONENT(DisableAsTDMAndDM);
PLATFORM_COMPONENT(DisableIfNotTDMOrDM);
PLATFORM_COMPONENT(DisableIfGame);
PLATFORM_COMPONENT(DisableIfNotGameMode);
PLATFORM_COMPONENT(DisableIfNotSurvival);
PLATFORM_COMPONENT(DisableIfNewMod);

void DisableIfOffline::Awake() {
  if (GameModeQuery::Of(world()).offlineNetwork) gameObject().SetActive(false);
}

void PlayIfOfflineAndNotWave::Start() {
  auto q = GameModeQuery::Of(world());
  // Offline waves remove the whole object as well, so other components on it go with the music.
  if (q.inRoom || q.offlineMode == kOfflineWaves) {
    world().Destroy(gameObject());
  } else if (audioSource) {
    audioSource->Play();
  }
}

void DisableAsTDMAndDM::Start() {
  if (GameModeQuery::Of(world()).InKillScoringRoom()) gameObject().SetActive(false);
}

void DisableIfNotTDMOrDM::Start() { gameObject().SetActive(GameModeQuery::Of(world()).InKillScoringRoom()); }

void DisableIfGame::Awake() {
  auto q = GameModeQuery::Of(world());
  // Comparing with invert flips the match. With gameMode "TDM" in a "DM" room, false != false
  // leaves the object alone; with invert set, false != true hides it.
  if (!q.inRoom || (q.roomMode == gameMode) != invert) gameObject().SetActive(false);
}

void DisableIfNotGameMode::Start() {
  auto q = GameModeQuery::Of(world());
  gameObject().SetActive(!q.inRoom || q.roomMode == protocol::mode::Survival);
}

void DisableIfNotSurvival::Start() {
  auto q = GameModeQuery::Of(world());
  bool survivalRoom = q.inRoom && q.roomMode == protocol::mode::Survival;
  gameObject().SetActive(survivalRoom || (m_override && q.offlineMode == kOfflineWaves));
}

void DisableIfNewMod::Start() {
  // Outside a room the manager's Awake returns before it reads a mode, so its own code leaves
  // gameMode empty and neither comparison holds.
  auto manager = RoomMultiplayerMenu::instance.get();
  if (manager && (manager->gameMode == protocol::mode::GunGame || manager->gameMode == protocol::mode::FindObject))
    gameObject().SetActive(false);
}

}  // namespace game
