#pragma once
// The match manager of a map scene. In a room it reads the room's settings, gives the local player its
// starting properties, lets the master reset the room's reference time and team scores, and spawns the local
// player's networked character for a team; it ends rounds by the mode's rule, judges them for the local
// player and restarts the room; it ranks the players, writes the match texts, reports the ping, places the
// objects to find and, on the master, keeps the room's bots topped up. Offline it only registers itself and
// switches itself off; the single-player game still reads its scene references.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/PlayerData.h"
#include "core/Weapon.h"
#include "match/SpawnSpacing.h"
#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/net/types.h"
#include "platform/routine.h"
#include "platform/ui/graphic.h"
#include "platform/world_local.h"
#include "vehicles/VehicleKind.h"

namespace game {

class RoomMultiplayerMenu : public platform::Behaviour {
 public:
  struct AllTeams {
    std::string teamName;  // also the "TeamName" of its members
    std::vector<platform::Ref<platform::Transform>> spawnPoints;
    static void Describe(platform::TypeInfo<AllTeams>& t);
  };

  static inline platform::WorldLocal<platform::Ref<RoomMultiplayerMenu>> instance;

  AllTeams team_1;
  AllTeams team_2;
  platform::Color team_1_Color = platform::Color::Yellow();  // the kill feed's colours
  platform::Color team_2_Color = platform::Color::Red();
  std::vector<platform::Ref<platform::Transform>> allSpawnPoints;  // team 1's, then team 2's
  std::vector<platform::Ref<platform::Transform>> WaveSoldierSpawn;  // every player's in "Survival"
  std::string gameMode;  // the room's "GameMode"
  int numberOfCollectibleObjectsToSpawn = 0;
  int collectibleObjectsPickedup = 0;  // by the local player, this round
  std::vector<platform::Ref<platform::GameObject>> activeCollectibleObjects;  // "FindObject" pick-ups here
  float referenceTime = 0;  // the room's "RefTime"
  platform::Ref<platform::GameObject> roomCamera;  // shown while the local player has no character
  platform::Ref<platform::GameObject> enableHelper;
  bool isPaused = false;    // no character, or a menu holds the game
  bool roundEnded = false;  // no respawn until the restart
  int team1Score = 0;       // the room's "Team1Score" as last read
  int team2Score = 0;
  std::string leadingPlayer;  // the name of the player with the most kills
  platform::Ref<platform::GameObject> buyMenu;     // the ammunition-and-health buy menu panel
  platform::Ref<platform::GameObject> buyGunMenu;  // the weapon buy menu panel
  platform::Ref<platform::GameObject> rankUpText;  // shown on a level-up
  platform::Ref<platform::ui::Text> expText;       // a kill's experience gain
  platform::Ref<platform::ui::Text> healthText;
  platform::Ref<platform::ui::Text> ammoText;
  platform::Ref<platform::GameObject> weaponsAvailableGrid;
  platform::Ref<platform::ui::Text> objectsRemainingText;
  bool AllowVehicleStealing = true;
  std::vector<VehicleKind> ActiveVehicles;  // a kind listed here with another actor may not be entered
  std::map<std::string, PlayerData> playerData;  // never filled
  std::vector<platform::Ref<platform::Template>> aiPool;  // the bots the master spawns
  std::vector<platform::Ref<platform::Template>> gunGameAiPool;
  std::vector<int> gunGameWeapons{1};  // the "GunGame" ladder: catalogue indices
  int currentGun = 0;                  // the local player's step on the ladder
  bool gameOver = false;               // the round is over; cleared by the restart
  float currentRoundTime = 0;          // the clock the HUD shows; no online mode runs it

  std::vector<platform::net::PlayerInfo> allPlayers;  // the room's players, most "Kills" first
  float updateRate = 5;                                // seconds between ping reports
  float nextUpdateTime = 0;
  std::vector<platform::Ref<platform::Transform>> aiSpawnPoints;  // bots' points in every mode but "YouVsBots"
  int limitAiInYouVsBots = 5;
  int timeBetweenAiSpawns = 5;  // seconds a bot beyond the first batch waits below the map
  int aiSpawned = 0;            // bots spawned here since the map loaded
  std::vector<platform::Ref<platform::Template>> collectibleObjects;  // "FindObject": what there is to find
  std::vector<platform::Ref<platform::Transform>> collectibleObjectsSpawnPoints;
  bool isSpawningObject = false;
  int lastSpawnPoint = -1;

  platform::Ref<platform::GameObject> Player() const { return _Player; }
  void Player(platform::Ref<platform::GameObject> character);

  static void Describe(platform::TypeInfo<RoomMultiplayerMenu>& t);
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void OnGUI() override;

  void SpawnPlayer(std::string teamName);
  void SwapTeams(std::string teamName);
  bool IsDisbalanced(const std::string& teamName) const;
  int Team1Count() const;
  int Team2Count() const;
  void UnlockMovementResumeGame();
  void RemoveActiveVehicle(const std::string& kindName);
  // The local player found every object: the round's end to every client.
  void GameOverFindObject();
  // The "GunGame" loadout of a ladder step: knife, the second weapon (catalogue entry 11 after a step down,
  // else 1) and the step's gun.
  std::vector<Weapon> LadderLoadout(int step, bool afterStepDown) const;

  // Round ends, each announced to the room: the survival loss and the end of the weapon ladder.
  void GameOver();
  void GameOverGunGame();
  // Their receivers on every client, the sender's included.
  void NewGameOver();
  void GameOverRMM(double sentAt, const platform::CallInfo& info);
  void GameOverGunGameRPC(double sentAt, std::string winnerUID, const platform::CallInfo& info);
  void GameOverFindObjectRPC(double sentAt, std::string winnerUID, std::string winnerName,
                             const platform::CallInfo& info);
  // Starts the next round on this client after `seconds`.
  void Restart(int seconds);

  // Rebuilds `allPlayers` and `leadingPlayer` from the room's players.
  void RankPlayers();
  // Starts placing the next object to find unless one is present or on its way.
  void SpawnCollectibleObjects();
  // The master's spawn of one bot.
  platform::Routine Go();

  // The network's events.
  void OnLeftRoom();
  void OnDisconnected(std::string reason);

 private:
  int CountTeam(const std::string& teamName) const;

  platform::Routine EndKillLimitRound();
  void EndLadderOrFindRound(double sentAt, const std::string& winnerUID, const std::string& winnerName,
                            const platform::CallInfo& info, bool gunGame);
  platform::Routine NextRound(int seconds);
  platform::Routine FollowReferenceTime();
  // Zeroes this player's kills and deaths; the master also zeroes the team scores and starts the match
  // clock. False on the other clients, which take the clock from the room.
  bool StartRoundCounters();
  void RemoveVehicles();
  void CountOutcome(bool won, bool lossInMemory);
  void PlayOutcomeSound(const platform::Ref<platform::AudioClip>& clip);
  void DestroyOwnCharacter();

  void WriteMatchTexts();
  void WriteKillFeedTexts();
  void TopUpBots();
  void ReportPing();
  int BotCap() const;
  // A bot template's path under the resources folder, by which it travels; none for one kept elsewhere.
  static std::optional<std::string> BotPath(const platform::Ref<platform::Template>& bot);
  platform::Routine PlaceCollectible();

  platform::Ref<platform::GameObject> _Player;
  SpawnSpacing spawnSpacing_;
  int leaderActor_ = 0;  // the actor number of `leadingPlayer`
};

}  // namespace game
