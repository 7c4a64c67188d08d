// The match manager's recurring work in a room: the ranking by kills, the match texts of the HUD and of the
// kill feed's panel, the clock, the enabler and the ping report.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "core/GameResources.h"
#include "hud/IngameInterface.h"
#include "match/ConnectMenu.h"
#include "match/RoomMultiplayerMenu.h"
#include "match/WhoKilledWho.h"
#include "net/MultiplayerWaveManager.h"
#include "net/RoomProtocol.h"
#include "platform/net/network.h"
#include "platform/text_format.h"
#include "platform/ui/rich_text.h"

namespace game {

namespace {

namespace mode = protocol::mode;
using platform::net::Network;

// Unset texts are skipped, so callers pass HUD fields without checking each one.
void SetText(const platform::Ref<platform::ui::Text>& text, const std::string& value) {
  if (text) text->text = value;
}

int MaxKills() {
  auto settings = ConnectMenu::instance.get();
  return settings ? settings->maxKills : 0;
}

// Empty while the player has no "Kills" property, which is not the same as a stored 0; each caller
// picks its own fallback.
std::optional<int> Kills(const platform::net::PlayerInfo& player) {
  return player.properties.Get<int>(protocol::player::Kills);
}

}  // namespace

// ---- every physics step

void RoomMultiplayerMenu::FixedUpdate() {
  // Writes the current lock state back through its setter, so whatever the setter applies is
  // applied again on each step.
  if (auto resources = GameResources::instance.get()) resources->CursorLocked(resources->CursorLocked());
  if (gameMode == mode::FindObject) {
    // Fit to be called on each step: it returns at once while an object is still present or one is
    // being placed.
    SpawnCollectibleObjects();
    SetText(objectsRemainingText, "Object#: " + std::to_string(collectibleObjectsPickedup) + "/" +
                                      std::to_string(numberOfCollectibleObjectsToSpawn));
  }
  // In "TDM" the leader is only looked for while the local player is out of the fight.
  if (isPaused || (gameMode != mode::TDM && std::ranges::find(protocol::kOnlineModes, gameMode) !=
                                                   protocol::kOnlineModes.end()))
    RankPlayers();
  // Comes after the ranking, because it reads leadingPlayer and the front of allPlayers.
  WriteMatchTexts();
  if (const auto* room = Network::Of(world()).client().CurrentRoom()) {
    // A property the room does not hold yet leaves the last known score in place. The kill feed
    // below and the verdict in EndKillLimitRound read these two fields.
    team1Score = room->info.properties.Get<int>(protocol::room::Team1Score).value_or(team1Score);
    team2Score = room->info.properties.Get<int>(protocol::room::Team2Score).value_or(team2Score);
  }
  WriteKillFeedTexts();
}

// Rebuilds allPlayers from copies, best first. Kills of 3, unknown, 7 and 3 come out as 7, 3, 3,
// unknown, with the two threes in the room's order.
void RoomMultiplayerMenu::RankPlayers() {
  allPlayers.clear();
  for (const auto* player : Network::Of(world()).Players()) allPlayers.push_back(*player);
  // Equal kills keep the room's order; kills not known yet count as none.
  std::ranges::stable_sort(allPlayers, std::greater<>{}, [](const auto& player) { return Kills(player).value_or(0); });
  leadingPlayer = allPlayers.empty() ? "" : allPlayers.front().nickname;
  // Actor 0 stands for "no leader". EndKillLimitRound compares this number, not the nickname, to
  // decide whether the local player won.
  leaderActor_ = allPlayers.empty() ? 0 : allPlayers.front().actor;
}

void RoomMultiplayerMenu::WriteMatchTexts() {
  auto hud = IngameInterface::instance.get();
  bool freeForAll = gameMode == mode::DM || gameMode == mode::YouVsBots;
  // "TDM" stops here, so its best player's name is written by EndKillLimitRound instead.
  if (!hud || !(freeForAll || gameMode == mode::Survival || gameMode == mode::FindObject || gameMode == mode::GunGame))
    return;
  SetText(hud->BestPlayerScore, platform::ui::rich::EscapeUserText(leadingPlayer));
  // With 7 kills and a limit of 30 the text is "Kills: 7/30" in the free-for-all modes and "Kills:
  // 7" in the others.
  std::optional<int> leaderKills = allPlayers.empty() ? std::nullopt : Kills(allPlayers.front());
  std::string kills = "Kills: " + std::to_string(leaderKills.value_or(0));
  if (freeForAll) {
    kills += "/" + std::to_string(MaxKills());
    SetText(hud->TDMBestTeamKills, kills);
  }
  SetText(hud->BestPlayerKills, kills);
}

// FixedUpdate calls this in all modes, and OnGUI calls it again in "TDM".
void RoomMultiplayerMenu::WriteKillFeedTexts() {
  auto feed = WhoKilledWho::instance.get();
  if (!feed) return;
  if (gameMode == mode::TDM) {
    std::string limit = "/" + std::to_string(MaxKills());
    SetText(feed->team1Kills, team_1.teamName + "  " + std::to_string(team1Score) + limit);
    SetText(feed->team2Kills, team_2.teamName + "  " + std::to_string(team2Score) + limit);
    return;
  }
  const auto* local = Network::Of(world()).client().LocalPlayer();
  std::string kills = "Your kills: " + std::to_string(local ? Kills(*local).value_or(0) : 0);
  if (gameMode == mode::Survival) {
    // Until the first wave is known there is nothing to count against.
    auto waves = MultiplayerWaveManager::instance.get();
    // Waves count from 1 and the list from 0, so wave 1 reads entry 0. Wave 0 or a missing manager
    // gives -1, which returns before `waves` is dereferenced; past the last entry the text stays
    // as it was.
    int wave = waves ? waves->currentWave - 1 : -1;
    if (wave < 0 || wave >= static_cast<int>(waves->BackUpListZombie.size())) return;
    SetText(feed->otherModKills, kills + "/" + std::to_string(waves->BackUpListZombie[wave].numberToSpawn));
  } else if (gameMode == mode::GunGame || gameMode == mode::FindObject || gameMode == mode::YouVsBots ||
             gameMode == mode::DM) {
    SetText(feed->otherModKills, kills);
  }
}

// ---- every GUI pass

void RoomMultiplayerMenu::OnGUI() {
  auto hud = IngameInterface::instance.get();
  if (hud) {
    // Rounded up, so 61.2 seconds show as 1 minute and 2 seconds, and 0.3 still shows one second.
    // At 0 the clock goes blank.
    double t = std::ceil(currentRoundTime);
    int minutes = static_cast<int>(std::fmod(t / 60, 60));
    int seconds = static_cast<int>(std::fmod(t, 60));
    std::string clock = minutes == 0 && seconds == 0 ? "" : platform::text::Clock(minutes, seconds);
    SetText(hud->Time, clock);
    SetText(hud->TimeDM, clock);
  }
  if (gameMode == mode::TDM) return WriteKillFeedTexts();
  if (hud) {
    SetText(hud->TeamAScore, team_1.teamName + " : " + std::to_string(team1Score));
    SetText(hud->TeamBScore, team_2.teamName + " : " + std::to_string(team2Score));
  }
}

// ---- every frame

void RoomMultiplayerMenu::Update() {
  TopUpBots();
  spawnSpacing_.Watch(world(), world().time().time());
  // The helper is active exactly when the game is not paused. Equal flags mean it is out of step,
  // so SetActive is called only on a change.
  if (enableHelper && enableHelper->activeSelf() == isPaused) enableHelper->SetActive(!isPaused);
  ReportPing();
}

void RoomMultiplayerMenu::ReportPing() {
  // A rate of 0 or less turns the reports off; the loop below would never get past `now` with it.
  if (updateRate <= 0) return;
  float now = world().time().time();
  // After a long stall the reports start again from now instead of catching up on every one missed.
  if (nextUpdateTime < now - updateRate) nextUpdateTime = now - world().time().deltaTime();
  // Stepping by updateRate instead of restarting from `now` keeps the spacing from drifting. With
  // a rate of 5 and a next time of 10, a frame at 10.02 sends once and moves the next time to 15.
  auto& client = Network::Of(world()).client();
  for (; nextUpdateTime < now; nextUpdateTime += updateRate)
    client.SetLocalPlayerProperties({{protocol::player::Ping, client.Ping()}});
}

}  // namespace game
