#pragma once
// The match settings that outlive every scene, the player's loadout, and the connection side of online play:
// rooms made from the settings, the network's room events, the lobby and map scene loads.

#include <map>
#include <string>
#include <vector>

#include "core/Weapon.h"
#include "match/AllMaps.h"
#include "platform/behaviour.h"
#include "platform/net/types.h"
#include "platform/world_local.h"

namespace platform {
class Scene;
}

namespace game {

class ConnectMenu : public platform::Behaviour {
 public:
  static inline platform::WorldLocal<platform::Ref<ConnectMenu>> instance;
  // Set when a map's match manager starts; a later start of this object then keeps its own GamePlays.
  static inline platform::WorldLocal<bool> playerdgameonce;

  std::string gameMode;
  std::string defaultGameMode = "GunGame";
  std::string enemyType;
  std::string aiFolders;  // ','-separated folders under "WaveAI/"
  int maxAi = 0;
  int maxKills = 0;
  int objectsToSpawn = 0;
  int objectsToFind = 0;
  int zombiesToKill = 0;
  int MatchTime = 0;  // minutes
  bool isRoomRestarting = false;
  std::map<std::string, std::string> lastSpMatchDetail;
  int maxLoadout = 4;
  std::vector<Weapon> Loadout;
  std::vector<Weapon> oldLoadout;
  std::vector<AllMaps> allMaps;
  int selectedMap = 0;
  std::vector<int> maxPlayersOptions;
  int maxPlayers = 2;  // an index into maxPlayersOptions
  std::vector<int> timeOptions;
  int roundDuration = 0;  // an index into timeOptions
  std::string newRoomName;
  std::string playerName;
  std::string regionConnected;
  std::string GameVersion = "1.0";
  std::vector<platform::net::RoomInfo> allRooms;
  int GamePlays = 0;

  static void Describe(platform::TypeInfo<ConnectMenu>& t);
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The enemy kind of a custom offline match, with the template folders its enemies come from.
  void SetEnemyType(const std::string& kind);
  void LoadScene(std::string sceneName);
  void CreateRoom();
  bool CheckRoomName(const std::string& name);
  void CheckPlayerNameAndRoom();

  // The network's events.
  void OnConnected();
  void OnJoinedLobby();
  void OnRoomListUpdate();
  void OnJoinedRoom();
  void OnLeftRoom();
  void OnJoinRoomFailed(int reason, std::string text);
  void OnCreateRoomFailed(int reason, std::string text);
  void OnPlayerEnteredRoom(platform::PlayerId player);
  void OnDisconnected(std::string reason);

 private:
  void OnSceneLoaded(platform::Scene& scene);
  void RestoreLoadout();
  void RestoreStoredLoadout();
  // A room that could not be entered: the waiting popups go, the player is told, the loadout comes back.
  void Refused(const std::string& message);

  int sceneLoadedCallback_ = 0;
};

}  // namespace game
