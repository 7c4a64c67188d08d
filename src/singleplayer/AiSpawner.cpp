/*
 * Sets up an offline match and steps it once a frame. SetGameMode merges the options, a save and
 * the menu's settings, picks the state and finally opens the gate that Update waits behind. Update
 * then refreshes the kill text and clock, tests the mode's goal and hands over to the spawning or
 * wave step. Progress rests on two shared values: refTime, from which the clock is measured, and
 * aiSpawned, which less the living enemies gives the kills.
 */
#include "singleplayer/AiSpawner.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "match/ConnectMenu.h"
#include "platform/field_codec.h"
#include "singleplayer/MissionHandler.h"
#include "singleplayer/RoomPresence.h"
#include "singleplayer/Save.h"
#include "singleplayer/SinglePlayerGameManager.h"
#include "singleplayer/WallClock.h"

namespace game {

namespace {

// A whole number from an option; the fallback, with an error line, for anything else.
int Number(const std::map<std::string, std::string>& options, const char* key, int fallback) {
  auto it = options.find(key);
  if (it == options.end()) return fallback;
  const std::string& text = it->second;
  int value = 0;
  // The parse must use up the whole text: "12x", an empty string or a leading space each give the
  // fallback.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    platform::World::Current().log().Error(std::string("AiSpawner: option ") + key + " \"" + text +
                                           "\" is not a whole number");
    return fallback;
  }
  return value;
}

std::string Text(const std::map<std::string, std::string>& options, const char* key, const std::string& fallback) {
  auto it = options.find(key);
  return it == options.end() ? fallback : it->second;
}

void Show(const platform::Ref<platform::GameObject>& object) {
  if (object) object->SetActive(true);
}

void Write(const platform::Ref<platform::ui::Text>& text, const std::string& line) {
  if (text) text->text = line;
}

// The text of an object's first child.
void WriteFirstChild(const platform::Ref<platform::GameObject>& panel, const std::string& line) {
  if (!panel || panel->transform().childCount() == 0) return;
  if (auto text = panel->transform().GetChild(0).gameObject().GetComponent<platform::ui::Text>()) text->text = line;
}

// "{0:00}:{1:00}": minutes within the hour and seconds, wrapping after 59:59.
std::string Clock(double seconds) {
  // The second modulo brings negative remainders back into range. 3725 s gives 62 minutes, wrapped
  // to 2, and 5 seconds: "02:05". For -5 s the floor gives minute -1, hence "59:55".
  auto wrap = [](double v, int m) { return ((static_cast<long long>(std::floor(v)) % m) + m) % m; };
  char line[16];
  std::snprintf(line, sizeof line, "%02lld:%02lld", wrap(seconds / 60, 60), wrap(seconds, 60));
  return line;
}

}  // namespace

void AiSpawner::Describe(platform::TypeInfo<AiSpawner>& t) {
  t.field("killsText", &AiSpawner::killsText)
      .field("findObjectModeUI", &AiSpawner::findObjectModeUI)
      .field("objectsRemainingText", &AiSpawner::objectsRemainingText)
      .field("timeModeUI", &AiSpawner::timeModeUI)
      .field("killNumberOfAiUI", &AiSpawner::killNumberOfAiUI)
      .field("killsToFinishText", &AiSpawner::killsToFinishText)
      .field("waveUI", &AiSpawner::waveUI)
      .field("currentWaveText", &AiSpawner::currentWaveText)
      .field("aiRemainingText", &AiSpawner::aiRemainingText)
      .field("waveMessagePopupText", &AiSpawner::waveMessagePopupText)
      .field("timeBetweenWavesCountdownText", &AiSpawner::timeBetweenWavesCountdownText)
      .field("startWaveSound", &AiSpawner::startWaveSound)
      .field("timeBetweenWaves", &AiSpawner::timeBetweenWaves)
      .field("matchTimeInSeconds", &AiSpawner::matchTimeInSeconds)
      .field("secondsInBetweenAiSpawn", &AiSpawner::secondsInBetweenAiSpawn)
      .field("zombieWaves", &AiSpawner::zombieWaves)
      .field("humanWaves", &AiSpawner::humanWaves)
      .field("waveSpawnPoints", &AiSpawner::waveSpawnPoints)
      .message("HideWavePopupMessage", &AiSpawner::HideWavePopupMessage);
}
PLATFORM_COMPONENT(AiSpawner);

void AiSpawner::Start() {
  // In a network room the component switches itself off before it touches the waves or the clock
  // text.
  if (InRoom(world())) {
    SetEnabled(false);
    return;
  }
  // The map's shared points are added to the ones each wave already has, in both lists.
  for (auto* waves : {&zombieWaves, &humanWaves})
    for (Wave& wave : *waves) wave.spawnPoints.insert(wave.spawnPoints.end(), waveSpawnPoints.begin(), waveSpawnPoints.end());
  if (auto manager = SinglePlayerGameManager::Instance.get(); manager && manager->timeText)
    manager->timeText->gameObject().SetActive(true);
}

// Every type other than "Zombies" uses the human list.
std::vector<Wave>& AiSpawner::Waves() { return enemyType == "Zombies" ? zombieWaves : humanWaves; }

void AiSpawner::SetGameMode(const std::string& gameMode, const std::map<std::string, std::string>& options) {
  auto settings = ConnectMenu::instance.get();
  auto save = Save::Instance.get();
  refTime = Whole(WallClockSeconds(world()));
  // Moving the origin back by the saved span resumes the clock: a span of 90 at wall second 1000
  // gives origin 910, so the clock starts at 01:30.
  if (save) refTime -= save->spanTime;

  maxAi = Number(options, "MaxAi", maxAi);
  enemyType = Text(options, "EnemyType", enemyType);
  if (gameMode == "SpFind Object") {
    _state = AiSpawnerStates::SpFindObject;
  } else if (gameMode == "SpKill a number of zombies") {
    if (save) {
      aiToKill = save->aiToKill;
      // Kills are counted as spawned less alive, so earlier kills come back as spawned enemies
      // with no living counterpart. With 30 to kill and 12 remaining this is 18, and the line
      // below asks for 12.
      aiSpawned = aiToKill - save->killRemain;
    } else if (!MissionHandler::m_curMissionID.get().empty() && settings) {
      // In a mission the goal comes from the menu's settings, and the "AiToKill" option is not
      // read.
      aiToKill = settings->maxKills;
    } else {
      aiToKill = Number(options, "AiToKill", aiToKill);
    }
    Show(killNumberOfAiUI);
    Write(killsToFinishText, "Kill " + std::to_string(aiToKill - aiSpawned) + " AI to finish this mission!");
    _state = AiSpawnerStates::SpKillANumberOfZombies;
  } else if (gameMode == "SpTime") {
    matchTimeInSeconds = Number(options, "Match time", matchTimeInSeconds);
    int goal = matchTimeInSeconds;
    if (save) {
      matchTimeInSeconds = save->matchTimeInSeconds;
      // The full duration stays the limit, since refTime already includes the saved span; only the
      // message shows what is left. 300 s with 120 s played reads "3 minutes", and the division
      // drops any part of a minute.
      goal = matchTimeInSeconds - static_cast<int>(Whole(save->spanTime));
    }
    Show(timeModeUI);
    WriteFirstChild(timeModeUI, "Try to survive " + std::to_string(goal / 60) + " minutes");
    _state = AiSpawnerStates::SpTime;
  } else if (gameMode == "SpWave") {
    // Counting the start as the end of a wave gives the first wave its pause too.
    lastTimeWaveEnded = refTime;
    std::vector<Wave>& waves = Waves();
    if (settings && settings->isRoomRestarting) {
      // The wave number must be read here, because the details are cleared at the end of this
      // method. A missing entry reads as empty text, which logs an error and keeps currentWave.
      std::map<std::string, std::string> detail{{"CurrentWave", settings->lastSpMatchDetail["CurrentWave"]}};
      currentWave = std::max(1, Number(detail, "CurrentWave", currentWave));
      // Restarting at wave 3 drops the first two waves, so the front of the list is the current
      // wave. The lower bound of 1 keeps the count from going negative, and the size caps it.
      waves.erase(waves.begin(), waves.begin() + std::min<size_t>(static_cast<size_t>(currentWave - 1), waves.size()));
    }
    WriteWaveNumber();
    Show(waveUI);
    if (!waves.empty()) Write(aiRemainingText, "Ai remaining: " + std::to_string(waves.front().numberToSpawn));
    _state = AiSpawnerStates::SpWave;
  }

  // Saved values win over the options. Without a save the menu's maxAi replaces the option's,
  // which therefore counts only when neither object exists.
  if (save) {
    enemyType = save->enemyType;
    maxAi = save->maxAi;
    kills = save->kills;
  } else if (settings) {
    maxAi = settings->maxAi;
  }
  if (settings) {
    settings->lastSpMatchDetail.clear();
    settings->isRoomRestarting = false;
  }
  // Set last, so that Update never runs on a half-configured match.
  initalized = true;
}

void AiSpawner::WriteWaveNumber() {
  int left = static_cast<int>(Waves().size());
  // The front wave is the current one, so it is counted on both sides: wave 3 with three waves
  // left reads "3/5". The total holds as waves are removed, because currentWave rises by one for
  // each.
  Write(currentWaveText, "Wave#: " + std::to_string(currentWave) + "/" + std::to_string(currentWave + left - 1));
}

void AiSpawner::Update() {
  if (!initalized) return;
  auto manager = SinglePlayerGameManager::Instance.get();
  // With a match manager present, kills is not recomputed here.
  if (!manager) kills = Killed();
  if (kills < 0) kills = 0;
  Write(killsText, "Kills: " + std::to_string(kills));

  double now = WallClockSeconds(world());
  // Time mode counts down and writes the clock in its own step.
  if (_state != AiSpawnerStates::SpTime) ShowClock(Whole(now) - refTime);
  switch (_state) {
    case AiSpawnerStates::SpFindObject:
      if (manager && manager->collectibleObjectSspnawed >= manager->numberOfCollectibleObjectsToSpawn) {
        Win();
        return;
      }
      SpawningStep();
      break;
    case AiSpawnerStates::SpKillANumberOfZombies: {
      // This rises only when an enemy leaves aiAlive; a new spawn adds one to both sides and
      // changes nothing.
      int killed = Killed();
      if (killed >= aiToKill) {
        Win();
        return;
      }
      WriteFirstChild(killNumberOfAiUI, "Ai remaining: " + std::to_string(killed) + "/" + std::to_string(aiToKill));
      SpawningStep();
      break;
    }
    case AiSpawnerStates::SpTime:
      TimeModeStep(now);
      SpawningStep();
      break;
    case AiSpawnerStates::SpWave:
      WaveStep(now);
      break;
  }
}

void AiSpawner::TimeModeStep(double now) {
  if (world().time().timeScale() == 0) {
    // The origin follows the wall clock, so the clock shows what it showed when the pause began.
    refTime = Whole(now - elapsed_);
    return;
  }
  elapsed_ = Whole(now - refTime);
  // At 45 s of 120 the clock shows 01:15. The last frame writes 0 explicitly, since a late frame
  // could overshoot and wrap to 59 minutes.
  if (elapsed_ >= matchTimeInSeconds) {
    ShowClock(0);
    Win();
  } else {
    ShowClock(matchTimeInSeconds - elapsed_);
  }
}

void AiSpawner::ShowClock(double seconds) {
  auto manager = SinglePlayerGameManager::Instance.get();
  if (manager && manager->timeText) manager->timeText->text = Clock(seconds);
}

void AiSpawner::Win() {
  // Without a match manager reaching the goal has no effect.
  if (auto manager = SinglePlayerGameManager::Instance.get()) manager->EndGame(true);
}

void AiSpawner::HideWavePopupMessage() {
  if (waveMessagePopupText) waveMessagePopupText->gameObject().SetActive(false);
}

platform::Routine AiSpawner::WaitForSecondsRealtime(float seconds, std::function<void()> callback) {
  // Real time keeps running at time scale 0, so a pause does not hold up the callback. Zero or
  // less calls back without waiting.
  for (int waited = 0; static_cast<float>(waited) < seconds; ++waited) co_await platform::WaitForSecondsRealtime(1);
  if (callback) callback();
}

}  // namespace game
