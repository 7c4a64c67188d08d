// The end of an offline match: outcome sounds and counters, the custom progression's unlocks, best times,
// campaign mission states and the end screen.

#include <algorithm>
#include <cstdio>

#include "account/Authentication.h"
#include "core/Audio.h"
#include "core/GameResources.h"
#include "core/m_PrefsHandler.h"
#include "hud/AmmoDisplay.h"
#include "match/ConnectMenu.h"
#include "match/RoomMultiplayerMenu.h"
#include "singleplayer/AiSpawner.h"
#include "singleplayer/LeaveMatch.h"
#include "singleplayer/Mission.h"
#include "singleplayer/MissionHandler.h"
#include "singleplayer/ShownObjects.h"
#include "singleplayer/SinglePlayerGameManager.h"
#include "singleplayer/SingleplayerWinScreen.h"
#include "singleplayer/UnlockLists.h"
#include "singleplayer/WallClock.h"
#include "singleplayer/tabmenusp.h"

namespace game {

namespace {

constexpr float kLossCameraDelay = 4;
constexpr float kLastMapLeaveDelay = 10;

// One link of the mode chain: a win on the last map of `mode` opens `next` and shows `message`,
// for one enemy kind at a time.
struct ModeStep {
  const char* mode;
  const char* next;
  const char* message;
};
// SpWave has no row because nothing follows it within an enemy kind; a win on its last map goes to
// UnlockNextEnemy instead.
constexpr ModeStep kModeSteps[] = {
    {"SpFind Object", "SpKill a number of zombies",
     "Congratulations you have completed every map for find object mode and have unlocked the number survival mode!"},
    {"SpKill a number of zombies", "SpTime",
     "Congratulations you have completed every map for the number survival mode and have unlocked the time survival "
     "mode!"},
    {"SpTime", "SpWave",
     "Congratulations you have completed every map for the time survival mode and have unlocked the wave survival "
     "mode!"},
};

void ShowWinScreen() {
  if (auto* screen = SingleplayerWinScreen::Instance()) screen->gameObject().SetActive(true);
}

void WriteLine(const platform::Ref<platform::GameObject>& holder, const std::string& line) {
  if (!holder) return;
  holder->SetActive(true);
  if (auto text = holder->GetComponentInChildren<platform::ui::Text>(true)) text->text = line;
}

}  // namespace

// Before the first wait it fixes the outcome, counts it on the account and, on a win, stores the
// unlocks. A loss then lingers for four seconds while a win clears the map at once, and from there
// both fill the end screen the same way.
platform::Routine SinglePlayerGameManager::IeEndGame(bool Won) {
  // A second ending keeps the outcome of the first.
  if (gameOver) {
    ShowWinScreen();
    co_return;
  }
  ending_ = true;
  wonGame = Won;
  auto* spawner = AiSpawner::Instance();
  // Copied now, so the kills line shows the count at the moment the match ended, even after the
  // four seconds of a loss.
  int kills = spawner ? spawner->Killed() : 0;
  if (Won) ShowWinScreen();
  SetShown(weaponsAvailableGrid, false);

  Account* account = Authentication::ActiveAccount();
  auto audio = Audio::instance.get();
  if (Won) {
    if (audio) audio->PlaySound(winSound, 1, transform().position());
    if (account) account->spWin(account->spWin() + 1);
    ExitCurrentVehicle();
    Unlock();
  } else {
    HideCrosshair();
    if (audio) audio->PlaySound(looseSound, 1, transform().position());
    if (account) account->spLose(account->spLose() + 1);
  }
  // This has to come before the waits: a second ending that arrives during the four seconds of a
  // loss then takes the early exit above and neither counts nor plays a sound again.
  gameOver = true;

  if (!Won) {
    co_await platform::WaitForSeconds(kLossCameraDelay);
    if (roomCam) roomCam->SetEnabled(true);
  } else {
    // The topmost object above the ammo display goes, and with it everything below that object,
    // not the display alone.
    if (auto ammo = AmmoDisplay::instance.get()) world().Destroy(ammo->transform().root().gameObject());
    if (auto room = RoomMultiplayerMenu::instance.get(); room && room->roomCamera) room->roomCamera->SetActive(true);
    if (spawner)
      for (auto& enemy : spawner->aiAlive)
        if (enemy) world().Destroy(*enemy);
  }

  SetShown(winScreen, true);
  if (auto* pause = tabmenusp::Instance()) pause->gameObject().SetActive(false);
  // Nor does the settings page the pause menu led to stay over the end screen.
  SetShown(settingsMenu, false);
  auto settings = ConnectMenu::instance.get();
  RecordBestTime(settings ? settings->gameMode : std::string());
  auto* screen = SingleplayerWinScreen::Instance();
  if (screen) WriteLine(screen->killsText, "Kills: " + std::to_string(kills));
  if (spawner) spawner->SetEnabled(false);
  if (auto resources = GameResources::instance.get()) resources->CursorLocked(false);

  if (screen) {
    SetShown(screen->winIon, Won);
    SetShown(screen->looseIcon, !Won);
  }
  // A lost map opens nothing to go on to; the player restarts or leaves.
  if (!Won) SetShown(buttonContinue, false);
  const std::string& mission = MissionHandler::m_curMissionID.get();
  // Only a campaign win writes mission states: 2 for the mission just won and 0 for the one after
  // it, when there is one.
  if (Won && !mission.empty()) {
    m_PrefsHandler::SetInt(Mission::StateKey(mission), 2);
    if (const std::string& next = MissionHandler::m_nextMissionID.get(); !next.empty())
      m_PrefsHandler::SetInt(Mission::StateKey(next), 0);
    m_PrefsHandler::Save();
  }

  // With no next map there is nothing to go on to, so a win shows the end screen for ten seconds
  // and then leaves. The leaving runs as its own routine, and this one carries on without waiting
  // for it.
  if (Won && nextMap.empty()) {
    co_await platform::WaitForSeconds(kLastMapLeaveDelay);
    StartRoutine(tabmenusp::IngameDisconnect(world()));
  }
  co_await platform::WaitForEndOfFrame{};
  ShowWinScreen();
}

// A shorter time is better. The record is kept per mode only, under a key such as "SpWave best
// time", so maps and enemy kinds share it.
void SinglePlayerGameManager::RecordBestTime(const std::string& mode) {
  auto* screen = SingleplayerWinScreen::Instance();
  auto* spawner = AiSpawner::Instance();
  platform::GameObject* line = screen && screen->bestTimeText ? screen->bestTimeText.get() : nullptr;
  bool timed = mode == "SpFind Object" || mode == "SpKill a number of zombies" || mode == "SpWave";
  if (!timed || !spawner) {
    if (line) line->SetActive(false);
    return;
  }
  // The clock's origin is rounded, so a match ended within its first half second reads slightly below it.
  int duration = std::max(0, static_cast<int>(WallClockSeconds(world()) - spawner->refTime));
  std::string key = mode + " best time";
  int best = duration;
  // With 90 stored, a match of 75 seconds replaces it, and one of 100 leaves it and shows 90. The
  // record is written before the check for a text line, so it is kept even without one.
  if (m_PrefsHandler::HasKey(key) && m_PrefsHandler::GetInt(key, m_PrefsHandler::kNoDefault) <= duration)
    best = m_PrefsHandler::GetInt(key, m_PrefsHandler::kNoDefault);
  else
    m_PrefsHandler::SetInt(key, duration);
  if (!line) return;
  if (best == 0) {
    line->SetActive(false);
    return;
  }
  char clock[16];
  // 125 seconds read as "02:05".
  std::snprintf(clock, sizeof clock, "%02d:%02d", (best / 60) % 60, best % 60);
  WriteLine(screen->bestTimeText, std::string("Your best time: ") + clock);
}

// Progress in a custom match goes through the maps first, then the modes, then the enemy kinds,
// and one win moves at most one of them. A campaign win touches none of these lists; its mission
// states are written by IeEndGame.
void SinglePlayerGameManager::Unlock() {
  if (!MissionHandler::m_curMissionID.get().empty()) {
    if (!MissionHandler::m_nextMissionID.get().empty()) return;
    ShowUnlocked("Congratulations you have completed the campagin!");
    if (buttonContinue)
      if (auto label = buttonContinue->GetComponentInChildren<platform::ui::Text>(true)) label->text = "Continue";
    SetShown(buttonExit, false);
    SetShown(buttonRestart, false);
    return;
  }
  auto settings = ConnectMenu::instance.get();
  if (!settings) return;
  const std::string& enemy = settings->enemyType;
  const std::string& mode = settings->gameMode;
  if (!nextMap.empty()) {
    // A map won again is listed once.
    std::string key = unlocks::MapsKey(enemy, mode);
    std::string maps = unlocks::Stored(key);
    // The separator in front is needed because a seeded list can be a bare map name: "Map1"
    // becomes "Map1;Map2;".
    if (!unlocks::Contains(maps, nextMap)) m_PrefsHandler::SetString(key, maps + ";" + nextMap + ";");
  } else if (mode == "SpWave") {
    UnlockNextEnemy(enemy);
  } else {
    UnlockNextMode(enemy, mode);
  }
}

void SinglePlayerGameManager::UnlockNextMode(const std::string& enemy, const std::string& mode) {
  for (const ModeStep& step : kModeSteps) {
    if (mode != step.mode) continue;
    std::string key = unlocks::ModesKey(enemy);
    std::string modes = unlocks::Stored(key);
    if (unlocks::Contains(modes, step.next)) return;
    ShowUnlocked(step.message);
    // Only a closing separator is added, so the stored list must be empty or already end in one:
    // "SpFind Object;" becomes "SpFind Object;SpKill a number of zombies;".
    std::string updated = modes + step.next + ";";
    world().log().Info("Enemy type: " + enemy);
    world().log().Info(std::string("Next mod: ") + step.next);
    world().log().Info("String to set: " + updated);
    m_PrefsHandler::SetString(key, updated);
    // The new mode starts with the first map alone. The return above for a mode already listed
    // keeps later wins from cutting this list back.
    m_PrefsHandler::SetString(unlocks::MapsKey(enemy, step.next), ";" + firstMapName + ";");
    return;
  }
}

// A repeated win finds the next kind already listed and shows nothing. After ImZombie nothing is
// stored, so its message returns with each such win.
void SinglePlayerGameManager::UnlockNextEnemy(const std::string& enemy) {
  auto unlock = [&](const std::string& next, const char* message) {
    std::string enemies = unlocks::Stored(unlocks::kEnemies);
    if (unlocks::Contains(enemies, next)) return;
    m_PrefsHandler::SetString(unlocks::kEnemies, enemies + next + ";");
    ShowUnlocked(message);
  };
  if (enemy == "Zombies")
    unlock("Humans", "Congratulations you have completed every map for every mode of the zombies enemy type!");
  else if (enemy == "Humans")
    unlock("ImZombie", "Congratulations you have completed every map for every mode of the zombie vs human enemy type!");
  else if (enemy == "ImZombie")
    ShowUnlocked("Congratulations you have completed every map for every game mode!");
}

void SinglePlayerGameManager::ShowUnlocked(const std::string& message) {
  if (!unlockedMessage) return;
  unlockedMessage->text = message;
  unlockedMessage->gameObject().SetActive(true);
}

}  // namespace game
