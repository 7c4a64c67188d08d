/*
 * Runs the offline match: Awake publishes the manager unless the world is in a room, Start takes
 * over the money and the mode, and Update handles collectibles, the Tab key and the object
 * counter. HandOverMode() passes the mode to the spawner as a map of strings. upgradePoints(int)
 * stores the money and writes its lines on the screen. SpawnCollectibleObjects() and
 * PlaceCollectible() share isSpawningObject and activeCollectibleObjects, which hold back a new
 * object while another is present or being placed.
 */
#include "singleplayer/SinglePlayerGameManager.h"

#include <algorithm>
#include <map>

#include "account/Authentication.h"
#include "core/Feedback.h"
#include "core/GameResources.h"
#include "match/ConnectMenu.h"
#include "platform/field_codec.h"
#include "platform/scene.h"
#include "singleplayer/AiSpawner.h"
#include "singleplayer/BuyMenus.h"
#include "singleplayer/MissionHandler.h"
#include "singleplayer/RoomPresence.h"
#include "singleplayer/Save.h"
#include "singleplayer/ShownObjects.h"
#include "singleplayer/tabmenusp.h"

namespace game {

namespace {

constexpr float kGainLineSeconds = 2;

}  // namespace

void SinglePlayerGameManager::Describe(platform::TypeInfo<SinglePlayerGameManager>& t) {
  t.field("firstMapName", &SinglePlayerGameManager::firstMapName)
      .field("nextMap", &SinglePlayerGameManager::nextMap)
      .field("unlockedMessage", &SinglePlayerGameManager::unlockedMessage)
      .field("buttonContinue", &SinglePlayerGameManager::buttonContinue)
      .field("buttonExit", &SinglePlayerGameManager::buttonExit)
      .field("buttonRestart", &SinglePlayerGameManager::buttonRestart)
      .field("healthRegenCountdown", &SinglePlayerGameManager::healthRegenCountdown)
      .field("roomCam", &SinglePlayerGameManager::roomCam)
      .field("roomAL", &SinglePlayerGameManager::roomAL)
      .field("settingsMenu", &SinglePlayerGameManager::settingsMenu)
      .field("weaponsAvailableGrid", &SinglePlayerGameManager::weaponsAvailableGrid)
      .field("interactionText", &SinglePlayerGameManager::interactionText)
      .field("hpText", &SinglePlayerGameManager::hpText)
      .field("killingSpreeText", &SinglePlayerGameManager::killingSpreeText)
      .field("winSound", &SinglePlayerGameManager::winSound)
      .field("looseSound", &SinglePlayerGameManager::looseSound)
      .field("expForKillText", &SinglePlayerGameManager::expForKillText)
      .field("upgradePointsText", &SinglePlayerGameManager::upgradePointsText)
      .field("_upgradePoints", &SinglePlayerGameManager::_upgradePoints)
      .field("winScreen", &SinglePlayerGameManager::winScreen)
      .field("timeText", &SinglePlayerGameManager::timeText)
      .field("collectibleObjects", &SinglePlayerGameManager::collectibleObjects)
      .field("collectibleObjectsSpawnPoints", &SinglePlayerGameManager::collectibleObjectsSpawnPoints)
      .field("VehicleCrosshair", &SinglePlayerGameManager::VehicleCrosshair)
      .message("Restart", &SinglePlayerGameManager::Restart)
      .message("BackToPauseMenu", &SinglePlayerGameManager::BackToPauseMenu)
      .message("HideExpForKillPopup", &SinglePlayerGameManager::HideExpForKillPopup);
}
PLATFORM_COMPONENT(SinglePlayerGameManager);

void SinglePlayerGameManager::Awake() {
  // In a room Instance is not set here, which is why users such as SinglePlayerDamage test it
  // before use.
  if (InRoom(world())) {
    SetEnabled(false);
    return;
  }
  Instance = Self<SinglePlayerGameManager>();
}

void SinglePlayerGameManager::Start() {
  // An empty current id means no campaign, and nextMap keeps the value set in the scene. In a
  // campaign the last node's empty next id clears it.
  if (!MissionHandler::m_curMissionID.get().empty()) nextMap = MissionHandler::m_nextMissionID.get();
  // Written to the field directly, so that the call below sees a gain of 0. Going from 2500 to a
  // saved 4000 through the setter would show a "+$1500" line.
  if (auto save = Save::Instance.get()) _upgradePoints = save->upgradePoints;
  if (auto resources = GameResources::instance.get()) resources->CursorLocked(true);
  upgradePoints(_upgradePoints);
  HandOverMode();
}

// Needs both the settings and a spawner; without either the spawner is given no mode. The mode
// strings must match those that Mission.cpp produces.
void SinglePlayerGameManager::HandOverMode() {
  auto settings = ConnectMenu::instance.get();
  auto* spawner = AiSpawner::Instance();
  if (!settings || !spawner) return;
  const std::string& mode = settings->gameMode;
  // Options travel as text, so numbers are converted here. The kill mode adds its target, and the
  // time mode adds the match time multiplied by 60: a MatchTime of 5 is passed as "300".
  std::map<std::string, std::string> options{{"MaxAi", std::to_string(settings->maxAi)},
                                             {"EnemyType", settings->enemyType}};
  if (mode == "SpKill a number of zombies") options["AiToKill"] = std::to_string(settings->zombiesToKill);
  else if (mode == "SpTime") options["Match time"] = std::to_string(settings->MatchTime * 60);
  else if (mode != "SpFind Object" && mode != "SpWave") return;
  spawner->SetGameMode(mode, options);
  if (mode == "SpFind Object") {
    // The count has to be set before ShowFindObjectGoal(), which builds both of its texts from it.
    numberOfCollectibleObjectsToSpawn = settings->objectsToFind;
    ShowFindObjectGoal();
  }
}

// Uses the spawner without a null test, so it may be called only after a check such as the one in
// HandOverMode().
void SinglePlayerGameManager::ShowFindObjectGoal() {
  auto* spawner = AiSpawner::Instance();
  std::string n = std::to_string(numberOfCollectibleObjectsToSpawn);
  // The goal text is expected on the panel's second child; a panel with fewer children is shown
  // without it.
  if (auto& panel = spawner->findObjectModeUI) {
    panel->SetActive(true);
    if (panel->transform().childCount() > 1)
      if (auto goal = panel->transform().GetChild(1).gameObject().GetComponent<platform::ui::Text>())
        goal->text = "Find " + n + " Objects Hidded In Map To Complete Mission.";
  }
  if (spawner->objectsRemainingText) spawner->objectsRemainingText->text = "Object#: 0/" + n;
}

void SinglePlayerGameManager::upgradePoints(int value) {
  // The gain is measured against the old amount, so _upgradePoints is assigned last. From 2500 to
  // 2600 the line reads "+$100"; from 2600 to 2100 the gain is negative and only the money line
  // changes.
  int gain = value - _upgradePoints;
  if (gain > 0 && expForKillText) {
    std::string line = "+$" + std::to_string(gain);
    // The flag is used up by the first gain shown, so the next ordinary kill does not carry the
    // headshot text.
    if (headshot) {
      line += "<color=red> HEADSHOT !!!</color>";
      headshot = false;
    }
    expForKillText->text = line;
    expForKillText->gameObject().SetActive(true);
    // The wait can outlast the manager, so the lambda holds a reference it can test instead of a
    // bare this.
    platform::Ref<SinglePlayerGameManager> self = Self<SinglePlayerGameManager>();
    StartRoutine(AiSpawner::WaitForSecondsRealtime(kGainLineSeconds, [self] {
      if (self) self->HideExpForKillPopup();
    }));
  }
  if (upgradePointsText) upgradePointsText->text = "$ " + std::to_string(value);
  _upgradePoints = value;
}

void SinglePlayerGameManager::HideExpForKillPopup() {
  if (expForKillText) expForKillText->gameObject().SetActive(false);
}

void SinglePlayerGameManager::ShowCrosshair(platform::ui::Sprite crosshairSprite) {
  if (!VehicleCrosshair) return;
  VehicleCrosshair->sprite = crosshairSprite;
  VehicleCrosshair->gameObject().SetActive(true);
}

void SinglePlayerGameManager::HideCrosshair() {
  if (VehicleCrosshair) VehicleCrosshair->gameObject().SetActive(false);
}

void SinglePlayerGameManager::Update() {
  auto settings = ConnectMenu::instance.get();
  if (settings && settings->gameMode == "SpFind Object") SpawnCollectibleObjects();
  // Uses the value from the previous frame: a Tab press that closes a buy menu in this frame does
  // not also open the pause menu. For that reason blockMe is renewed after this call, at the end
  // of Update().
  if (!blockMe) TabKey();
  if (auto* spawner = AiSpawner::Instance(); spawner && spawner->objectsRemainingText)
    spawner->objectsRemainingText->text = "Object#: " + std::to_string(collectibleObjectSspnawed) + "/" +
                                          std::to_string(numberOfCollectibleObjectsToSpawn);
  blockMe = AnyBuyMenuOpen();
}

// Tab opens the pause menu, or steps back to it from the settings page; never on the end screen.
void SinglePlayerGameManager::TabKey() {
  if (!world().input().GetKeyDown("Tab") || gameOver || Shown(winScreen)) return;
  auto* pause = tabmenusp::Instance();
  // Comes before the pause menu tests, so Tab on the settings page goes back and does nothing
  // else.
  if (Shown(settingsMenu)) return BackToPauseMenu();
  // The pause menu's own Tab closes it.
  if (!pause || pause->gameObject().activeSelf() || pause->ToggledThisFrame()) return;
  auto settings = ConnectMenu::instance.get();
  bool zombiePlayer = settings && settings->enemyType == "ImZombie";
  // Catches a buy menu opened since blockMe was last taken. A player in the zombie role is exempt
  // from this test.
  if (!zombiePlayer && AnyBuyMenuOpen()) return;
  SetShown(weaponsAvailableGrid, false);
  pause->Show();
}

void SinglePlayerGameManager::BackToPauseMenu() {
  SetShown(settingsMenu, false);
  if (auto* pause = tabmenusp::Instance()) pause->Show();
}

void SinglePlayerGameManager::SpawnCollectibleObjects() {
  // References to destroyed objects test false and drop out here, which makes room for the next
  // collectible.
  std::erase_if(activeCollectibleObjects, [](const auto& object) { return !object; });
  if (isSpawningObject || !activeCollectibleObjects.empty()) return;
  if (collectibleObjectsSpawnPoints.empty() || collectibleObjects.empty()) {
    // Update() comes here every frame in the find-object mode, so the error is logged just once.
    if (!reportedNoCollectibles_)
      world().log().Error("SinglePlayerGameManager: no collectible templates or spawn points to place objects with");
    reportedNoCollectibles_ = true;
    return;
  }
  // Set before the routine starts, because placing can take several frames and Update() would
  // otherwise start a second one meanwhile.
  isSpawningObject = true;
  StartRoutine(PlaceCollectible());
}

// Draws a spawn point other than the last one, trying again a frame later on a repeat. With 3
// points and the last at index 1, a draw of 1 is repeated until 0 or 2 comes up. lastSpawnPoint
// starts at -1, so the first draw is accepted at once.
platform::Routine SinglePlayerGameManager::PlaceCollectible() {
  int count = static_cast<int>(collectibleObjectsSpawnPoints.size());
  int index = world().random().Range(0, count);
  // With a single point the next object has to use it again.
  while (index == lastSpawnPoint && count > 1) {
    co_await platform::NextFrame{};
    index = world().random().Range(0, count);
  }
  lastSpawnPoint = index;
  const auto& point = collectibleObjectsSpawnPoints[static_cast<size_t>(index)];
  const auto& original = world().random().Pick(collectibleObjects);
  // An empty entry in either list places nothing and is logged; the list of active objects stays
  // empty, so a later Update() draws again.
  if (point && original)
    activeCollectibleObjects.emplace_back(
        &world().Instantiate(*original, point->position(), platform::kIdentity));
  else
    world().log().Error("SinglePlayerGameManager: a collectible template or spawn point is missing");
  // Cleared after a failed placement too, or no further collectible would ever be tried.
  isSpawningObject = false;
}

void SinglePlayerGameManager::EndGame(bool Won) { StartRoutine(IeEndGame(Won)); }

void SinglePlayerGameManager::Restart() {
  Feedback::ClosePopup();
  if (auto settings = ConnectMenu::instance.get()) {
    settings->isRoomRestarting = true;
    // The wave is copied into the settings before the scene is loaded again, while the running
    // spawner can still be asked for it.
    if (auto* spawner = AiSpawner::Instance())
      settings->lastSpMatchDetail["CurrentWave"] = std::to_string(spawner->currentWave);
  }
  Feedback::ShowPopup("Loading...", 10);
  // A restart counts as one more game played, but only with an account present.
  if (auto auth = Authentication::instance.get(); auth && auth->MyAccount)
    auth->MyAccount->gamesPlayedsP(auth->MyAccount->gamesPlayedsP() + 1);
  // Loading the active scene by its own name starts the same map afresh.
  world().scenes().LoadScene(world().scenes().activeScene().name());
  // The time scale is set on the world, not on the scene being loaded, so it is put back to normal
  // explicitly.
  world().time().SetTimeScale(1);
}

}  // namespace game
