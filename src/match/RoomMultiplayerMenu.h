#pragma once
// The per-map match manager; here only what the progression code, the player, the bullets and the HUD read.

#include <string>
#include <utility>

#include "platform/behaviour.h"
#include "platform/world_local.h"

namespace game {

class RoomMultiplayerMenu : public platform::Behaviour {
 public:
  struct AllTeams {
    std::string teamName;  // also the "TeamName" of its members
    static void Describe(platform::TypeInfo<AllTeams>& t);
  };

  static inline platform::WorldLocal<platform::Ref<RoomMultiplayerMenu>> instance;

  std::string gameMode;                      // the room's "GameMode"
  platform::Ref<platform::GameObject> rankUpText;  // shown on a level-up
  platform::Ref<platform::GameObject> buyMenu;     // the ammunition-and-health buy menu panel
  platform::Ref<platform::GameObject> buyGunMenu;  // the weapon buy menu panel
  AllTeams team_1;
  AllTeams team_2;
  int team1Score = 0;  // the room's "Team1Score" as last read
  int team2Score = 0;
  std::string leadingPlayer;  // the name of the player with the most kills
  bool isPaused = false;      // no character, or a menu holds the game
  bool roundEnded = false;
  platform::Ref<platform::GameObject> roomCamera;           // the overview camera
  platform::Ref<platform::GameObject> weaponsAvailableGrid;  // shown while the local player has a character

  // The players whose "TeamName" is the first (second) team's name.
  int Team1Count() const;
  int Team2Count() const;
  void UnlockMovementResumeGame();

  // The local player's character in this map.
  platform::Ref<platform::GameObject> Player() const { return _Player; }
  void Player(platform::Ref<platform::GameObject> character) { _Player = std::move(character); }

  static void Describe(platform::TypeInfo<RoomMultiplayerMenu>& t);
  void Awake() override;

 private:
  platform::Ref<platform::GameObject> _Player;
};

}  // namespace game
