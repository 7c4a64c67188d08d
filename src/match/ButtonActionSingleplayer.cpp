// The offline actions: the set-up menu's enemy and mode choices, starting its map, and the campaign's
// next map from the end screen.

#include <algorithm>

#include "account/Authentication.h"
#include "core/Feedback.h"
#include "core/m_PrefsHandler.h"
#include "match/ConnectMenu.h"
#include "match/MenuButton.h"
#include "platform/scene.h"
#include "singleplayer/MissionHandler.h"
#include "singleplayer/Save.h"
#include "singleplayer/SinglePlayerGameManager.h"
#include "singleplayer/SingleplayerCreateMenu.h"

namespace game {

namespace {

constexpr const char* kSetUpScene = "Singleplayer menu";
constexpr const char* kFirstMode = "SpFind Object";

// A linear search, which suits the short lists the menu keeps; an empty list holds nothing, so
// each name then counts as locked.
bool Holds(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

// The pointer leads into m_missions itself, so it is good only while that list stays unchanged.
// With two equal ids the first one wins.
const MissionLight* FindMission(const std::string& id) {
  for (const auto& mission : MissionHandler::m_missions.get())
    if (mission.m_id == id) return &mission;
  return nullptr;
}

}  // namespace

void MenuButton::ChooseEnemy(const std::string& enemy, bool real) {
  auto* menu = SingleplayerCreateMenu::Instance();
  auto settings = ConnectMenu::instance.get();
  if (!menu || !settings) return world().log().Error("MenuButton: an enemy choice needs the set-up menu and ConnectMenu");
  // "Zombies" needs no unlocking, so it passes even when unlockedEnemys is empty.
  if (enemy != "Zombies" && !Holds(menu->unlockedEnemys, enemy))
    return Feedback::ShowPopup("To unlock this enemy type you need to complete all maps for all modes", 4);
  // Choosing the current enemy again ends here, so the remembered mode is not reset and the scene
  // does not load again.
  if (settings->enemyType == enemy) return;
  menu->SetEnemy(enemy);
  m_PrefsHandler::SetString("LastSpEnemy", enemy);
  // A new enemy goes back to the first mode, because the mode chosen before may not be open for
  // it.
  m_PrefsHandler::SetString("LastSpMode", kFirstMode);
  // The key is built after SetEnemy, from enemyType as it stands then: "Zombies" gives
  // "ZombiesUnlockedGameModes".
  std::string modes = settings->enemyType + "UnlockedGameModes";
  // Seeded as the menu seeds it, so a kind opens the same modes whichever way it is reached.
  if (!m_PrefsHandler::HasKey(modes)) m_PrefsHandler::SetString(modes, menu->defaultUnlockedMode);
  // With real false the choice is stored and set, but the set-up scene is not loaded again.
  if (real) world().scenes().LoadScene(kSetUpScene);
}

void MenuButton::ChooseMode(const std::string& mode, const char* lockedText, bool real) {
  auto* menu = SingleplayerCreateMenu::Instance();
  if (!menu) return world().log().Error("MenuButton: a mode choice needs the set-up menu");
  // A null lockedText marks a mode that has no lock, so the unlocked list is not consulted.
  if (lockedText && !Holds(menu->unlockedGameModes, mode)) return Feedback::ShowPopup(lockedText, 4);
  menu->SetGameMode(mode);
  m_PrefsHandler::SetString("LastSpMode", mode);
  if (real) world().scenes().LoadScene(kSetUpScene);
}

void MenuButton::LoadMapSp() {
  auto* menu = SingleplayerCreateMenu::Instance();
  if (!menu) return world().log().Error("MenuButton: no set-up menu names the map to load");
  Feedback::ShowPopup("LOADING", 1000);
  ShowLoadingOverlay();
  auto auth = Authentication::instance.get();
  // The match is counted when its load is requested, not when it ends. Without a signed-in account
  // nothing is counted.
  if (auth && auth->MyAccount) auth->MyAccount->gamesPlayedsP(auth->MyAccount->gamesPlayedsP() + 1);
  world().scenes().LoadSceneAsync(menu->selectedMap);
}

void MenuButton::ContinueToNextMap() {
  auto settings = ConnectMenu::instance.get();
  if (!settings) return world().log().Error("MenuButton: no ConnectMenu to continue the campaign with");
  // Looks the save up when called, so it does nothing if there is none.
  auto destroySave = [this] {
    if (auto save = Save::Instance.get()) world().Destroy(*save);
  };
  const std::string& nextId = MissionHandler::m_nextMissionID.get();
  if (const MissionLight* found = nextId.empty() ? nullptr : FindMission(nextId)) {
    // A copy, so the mission's values no longer depend on the list while the current and next ids
    // are replaced below.
    MissionLight mission = *found;
    MissionHandler::m_curMissionID = mission.m_id;
    MissionHandler::m_nextMissionID = mission.m_nextMissionId;
    mission.ApplyTo(*settings);
    destroySave();
    world().scenes().LoadScene(mission.m_sceneName);
    return;
  }
  // Without a next mission the settings come from the save, and they must be read before
  // destroySave removes it.
  if (auto save = Save::Instance.get()) {
    settings->zombiesToKill = save->aiToKill;
    // Seconds become whole minutes and the rest is dropped: 150 seconds give 2.
    settings->MatchTime = save->matchTimeInSeconds / 60;
    settings->maxAi = save->maxAi;
    settings->objectsToFind = save->numberOfCollectibleObjectsToSpawn;
    destroySave();
  }
  auto manager = SinglePlayerGameManager::Instance.get();
  if (!manager) world().log().Error("MenuButton: no single-player match manager names the next map");
  if (!manager || manager->nextMap.empty()) {
    world().scenes().LoadScene("CampaignMenu");
    return;
  }
  world().scenes().LoadScene(manager->nextMap);
}

}  // namespace game
