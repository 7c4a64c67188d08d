#pragma once
// The kill feed of an online room: coloured one-line messages of kills, arrivals, team choices, leaves and
// falls that every client builds from the same call; the kill texts of the match panel; the round-end test
// for kills of players in "TDM" and "DM"; the local player's steps on the "GunGame" ladder; and a player name
// of its own for a player who enters under a name already taken.

#include <string>

#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/ui/graphic.h"
#include "platform/ui/scroll_rect.h"
#include "platform/world_local.h"

namespace game {

class RoomMultiplayerMenu;

class WhoKilledWho : public platform::Behaviour {
 public:
  static inline platform::WorldLocal<platform::Ref<WhoKilledWho>> instance;

  platform::Ref<platform::ui::ScrollRect> notificationsScrollRect;  // its content holds the lines
  platform::Ref<platform::Template> notificationMessageTemplate;    // one line: a text of a fixed height
  platform::Ref<platform::ui::Text> team1Kills;                     // "TDM" (written by the match manager)
  platform::Ref<platform::ui::Text> team2Kills;
  platform::Ref<platform::ui::Text> otherModKills;  // the local player's kills in the other modes
  platform::Ref<RoomMultiplayerMenu> rmm;           // taken on the first frame

  static void Describe(platform::TypeInfo<WhoKilledWho>& t);
  void Awake() override;
  void Start() override;

  // Messages from this client's player damage and match manager.
  void AddKillNotification(std::string killed);
  void PlayerJoinedRoom();
  void PlayerLeftRoom(std::string playerName);
  void PlayerJoinedTeam(std::string teamName);
  void PlayerFellDown(std::string playerName);
  void PlayedDiedByAi(std::string killer);
  // One line of the feed, on every client.
  void networkAddMessage(std::string killer, std::string killed, std::string middle, std::string team,
                         const platform::CallInfo& info);

  // One step up the "GunGame" ladder for a kill by the local player; past its end, the end of the round.
  void StepUp();

  // The network's events.
  void OnJoinedRoom();
  void OnLeftRoom();
  void OnPlayerLeftRoom(platform::PlayerId player);

 private:
  void Post(const std::string& killer, const std::string& killed, const std::string& middle, const std::string& team);
  void StepDown();
  void AddLine(const std::string& text);
};

}  // namespace game
