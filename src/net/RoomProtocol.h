#pragma once
// The room protocol: every room and player property key, remote call (name, argument types, target), local
// message and networked template name the game uses. Code names these here instead of writing the strings.
//
//   protocol::GameOverRMM.Send(view, network.client().ServerTime());
//   t.message(protocol::GameOverRMM.name, &RoomMultiplayerMenu::GameOverRMM);

#include <string>
#include <vector>

#include "platform/net/client.h"
#include "platform/net/network_view.h"
#include "platform/net/room_server_options.h"

namespace game::protocol {

using platform::PlayerId;
using platform::quat;
using platform::vec3;
using platform::net::Target;

// ---- remote calls: the argument types are the sender's, checked when it compiles

template <class... A>
struct Rpc {
  const char* name;
  Target target;
  // Lossy for a call a later one makes stale, whose loss a player would not miss (a shot's flash).
  platform::net::Delivery delivery = platform::net::Delivery::Reliable;
  bool Send(platform::net::NetworkView& view, const A&... args) const {
    return view.RPC(name, target, platform::MakeArgs(args...), delivery);
  }
};

// A call to one given player.
template <class... A>
struct RpcToPlayer {
  const char* name;
  bool Send(platform::net::NetworkView& view, PlayerId to, const A&... args) const {
    return view.RPC(name, to, platform::MakeArgs(args...));
  }
};

// The match manager's shared view (with the kill feed, the wave manager and the spectator managers).
inline constexpr Rpc<> NewGameOver{"NewGameOver", Target::All};
inline constexpr Rpc<double> GameOverRMM{"GameOverRMM", Target::AllBufferedViaServer};
inline constexpr Rpc<double, std::string> GameOverGunGameRPC{"GameOverGunGameRPC", Target::AllBufferedViaServer};
inline constexpr Rpc<double, std::string, std::string> GameOverFindObjectRPC{"GameOverFindObjectRPC",
                                                                             Target::AllBufferedViaServer};
inline constexpr Rpc<std::string, std::string, std::string, std::string> networkAddMessage{"networkAddMessage",
                                                                                          Target::All};
inline constexpr Rpc<int> AiSpawned{"AiSpawned", Target::AllBuffered};
inline constexpr Rpc<std::string> PlayerDied{"_pd", Target::All};
inline constexpr Rpc<int> SetMaxAi{"SetMaxAi", Target::AllBufferedViaServer};
inline constexpr Rpc<double> init{"init", Target::AllBuffered};
inline constexpr Rpc<int, double> SetCurrentWave{"SetCurrentWave", Target::AllBuffered};
inline constexpr Rpc<int> SetAiRemaining{"SetAiRemaining", Target::AllBuffered};
inline constexpr Rpc<int> WaveStarted{"WaveStarted", Target::AllBufferedViaServer};
inline constexpr Rpc<double> GameOver{"GameOver", Target::AllBuffered};  // stamped, so late joiners drop it
inline constexpr Rpc<> Respawn{"Respawn", Target::All};                  // at the start of wave 1
inline constexpr Rpc<> RespawnViaServer{"Respawn", Target::AllViaServer};  // after a cleared wave

// A bot's or wave zombie's view.
inline constexpr Rpc<int> SetAttackSound{"SetAttackSound", Target::AllBuffered};
inline constexpr Rpc<int> SetAggroSound{"SetAggroSound", Target::AllBuffered};
inline constexpr Rpc<std::string> PlaySoundBuffered{"PlaySound", Target::AllBuffered};  // "Aggro"
inline constexpr Rpc<std::string> PlaySound{"PlaySound", Target::All};                  // "Attack", "React"
inline constexpr Rpc<> GGO{"GGO", Target::All};
inline constexpr Rpc<int, PlayerId> ApplyDamage{"ApplyDamage", Target::AllBuffered};
inline constexpr Rpc<int> applyNewTexture{"applyNewTexture", Target::AllBuffered};

// A player character's view.
inline constexpr Rpc<float, PlayerId> DoDamage{"DoDamage", Target::All};
inline constexpr Rpc<float> DoDamageWithoutRagdoll{"DoDamageWithoutRagdoll", Target::All};  // nobody answers it
inline constexpr Rpc<float, PlayerId> DoDamageWithoutRagdollBy{"DoDamageWithoutRagdoll", Target::All};
inline constexpr Rpc<float> AiDoDamage{"AiDoDamage", Target::All};
inline constexpr Rpc<> DoSwapTeams{"DoSwapTeams", Target::All};
inline constexpr Rpc<int> ShieldDamage{"_DoDamage", Target::AllBuffered};
// Buffered, so that a player who joins later counts the characters already alive; a character's buffered
// calls go with it.
inline constexpr Rpc<> ISpawned{"ISpawned", Target::AllBufferedViaServer};
inline constexpr Rpc<std::string, float> SyncWeaponsRPC{"SyncWeaponsRPC", Target::Others};
// A gun's shot, fired many times a second: a lost one is a missing flash, the next shot follows.
inline constexpr Rpc<std::string, float> SyncRapidShotRPC{"SyncWeaponsRPC", Target::Others, platform::net::Delivery::Unreliable};
inline constexpr Rpc<int> SetOnVehicle{"SetOnVehicle", Target::AllViaServer};
inline constexpr Rpc<vec3> TeleportPosition{"TeleportPosition", Target::All};
inline constexpr Rpc<> HideBody{"HideBody", Target::All};

// Other views: the player table, the chat, vehicles.
inline constexpr RpcToPlayer<std::vector<int>> InitPlayersInVehicleList{"InitPlayersInVehicleList"};
inline constexpr Rpc<std::string, std::string> SendChatMessage{"SendChatMessage", Target::All};
inline constexpr Rpc<> NetStartEngine{"NetStartEngine", Target::AllBuffered};
inline constexpr Rpc<> NetStopEngine{"NetStopEngine", Target::AllBuffered};
inline constexpr Rpc<> StopAudios{"StopAudios", Target::All};
inline constexpr Rpc<> NotifyExitVehicle{"NotifyExitVehicle", Target::AllBuffered};
inline constexpr Rpc<float> GetVehicleDamage{"GetVehicleDamage", Target::AllBuffered};
inline constexpr Rpc<float, PlayerId> GetVehicleDamageBy{"GetVehicleDamage", Target::AllBuffered};
inline constexpr Rpc<vec3, vec3, float, int, int, std::string> AddSkidMark{"AddSkidMark", Target::All};
inline constexpr Rpc<> CrashCollisionSound{"CrashCollisionSound", Target::All};
inline constexpr Rpc<vec3> CrashCollisionParticles{"CrashCollisionParticles", Target::All};
// A ground weapon's claim: the first to come back through the server takes it; later joiners see it gone.
inline constexpr Rpc<> WeaponTaken{"WeaponTaken", Target::AllBufferedViaServer};
// A gun thrown out for a picked one: the thrower's push, then where it came to rest on the thrower's client.
inline constexpr Rpc<vec3> WeaponThrown{"WeaponThrown", Target::AllBuffered};
inline constexpr Rpc<vec3, quat> WeaponAtRest{"WeaponAtRest", Target::AllBuffered};

// What the room server refuses before it relays, as the receivers of these calls do: master-only calls from
// anyone else, and calls naming a player other than their sender (unless the sender runs the view). And what
// it keeps of damage buffered on scene views.
inline platform::net::RoomServerOptions RoomServerChecks() {
  using platform::net::CallRule;
  platform::net::RoomServerOptions options;
  for (const char* name : {GameOverRMM.name, SetMaxAi.name, init.name, SetCurrentWave.name, SetAiRemaining.name,
                           WaveStarted.name, AiSpawned.name, Respawn.name, GameOver.name, InitPlayersInVehicleList.name})
    options.callRules[name] = CallRule::MasterOnly;
  for (const char* name : {DoDamage.name, DoDamageWithoutRagdollBy.name, ApplyDamage.name, GetVehicleDamageBy.name})
    options.callRules[name] = CallRule::NamesSender;
  // Damage to a scene's shields and vehicles: a later joiner is told the total.
  options.summedCalls = {ShieldDamage.name, GetVehicleDamage.name};
  return options;
}

// ---- the views placed in every map scene, with the ids the scenes give them

inline constexpr int kMatchViewId = 1;        // RoomMultiplayerMenu, WhoKilledWho, the wave and spectator managers
inline constexpr int kChatViewId = 2;         // the in-match chat
inline constexpr int kPlayerTableViewId = 3;  // the table of players seated in vehicles

// ---- room properties

namespace room {
inline constexpr const char* MapName = "MapName";              // string, the map scene
inline constexpr const char* RoundDuration = "RoundDuration";  // int, minutes
inline constexpr const char* GameMode = "GameMode";            // string, one of the online modes
inline constexpr const char* Version = "Version";              // int, the game's version number
inline constexpr const char* ObjectsToSpawn = "ObjectsToSpawn";  // int
inline constexpr const char* MaxAiPerPlayer = "MaxAiPerPlayer";  // int
inline constexpr const char* MaxKills = "MaxKills";              // int
inline constexpr const char* RefTime = "RefTime";                // float, server time in seconds
inline constexpr const char* Team1Score = "Team1Score";          // int, raised with an expected old value
inline constexpr const char* Team2Score = "Team2Score";          // int, raised with an expected old value
}  // namespace room

// The properties the lobby lists, in this order. A room's password is kept by the server, never a property:
// the lobby only sees that the room is locked.
inline const std::vector<std::string> kLobbyProperties = {room::MapName, room::RoundDuration, room::GameMode,
                                                          room::Version};

// ---- player properties, each written only by its own player

namespace player {
inline constexpr const char* TeamName = "TeamName";  // string, one of the team names below
inline constexpr const char* Kills = "Kills";        // int
inline constexpr const char* Deaths = "Deaths";      // int
inline constexpr const char* level = "level";        // int, 1 to 50
inline constexpr const char* Ping = "Ping";          // int, milliseconds
}  // namespace player

// The only values of "TeamName".
inline constexpr const char* kSpectators = "Spectators";
inline constexpr const char* kTeam1Name = "Survival Woman";
inline constexpr const char* kTeam2Name = "Survival Man";
bool IsTeamName(const std::string& value);

// ---- game modes

namespace mode {
inline constexpr const char* TDM = "TDM";
inline constexpr const char* DM = "DM";
inline constexpr const char* GunGame = "GunGame";
inline constexpr const char* FindObject = "FindObject";
inline constexpr const char* YouVsBots = "YouVsBots";
inline constexpr const char* Survival = "Survival";
}  // namespace mode
inline const std::vector<std::string> kOnlineModes = {mode::TDM,        mode::DM,        mode::GunGame,
                                                      mode::FindObject, mode::YouVsBots, mode::Survival};

// ---- messages by method name inside one client (never sent over the network)

namespace message {
inline constexpr const char* ApplyDamage = "ApplyDamage";  // float, sent upwards to hit boxes
inline constexpr const char* selectWeapon = "selectWeapon";
inline constexpr const char* deselectWeapon = "deselectWeapon";
inline constexpr const char* RespawnAfter = "RespawnAfter";
inline constexpr const char* clearCamera = "clearCamera";
inline constexpr const char* AddKillNotification = "AddKillNotification";  // string victim
inline constexpr const char* PlayerFellDown = "PlayerFellDown";            // string own name
inline constexpr const char* PlayedDiedByAi = "PlayedDiedByAi";            // string own name
inline constexpr const char* PlayerJoinedTeam = "PlayerJoinedTeam";        // string team name
inline constexpr const char* PlayerLeftRoom = "PlayerLeftRoom";            // string player name
inline constexpr const char* SwapTeams = "SwapTeams";
inline constexpr const char* syncMachineGun = "syncMachineGun";  // float
inline constexpr const char* syncShotGun = "syncShotGun";        // float
inline constexpr const char* syncGrenadeLauncher = "syncGrenadeLauncher";  // float
inline constexpr const char* syncKnife = "syncKnife";                      // float
inline constexpr const char* OnLadder = "OnLadder";
inline constexpr const char* OffLadder = "OffLadder";  // vector
inline constexpr const char* ExitVehicle = "ExitVehicle";
}  // namespace message

// ---- templates instantiated over the network (Resources paths; the owner is the instantiating client)

inline constexpr const char* kTeam1Characters = "Characters/Team1/";  // + character name
inline constexpr const char* kTeam2Characters = "Characters/Team2/";
inline constexpr const char* kWaveAi = "WaveAI/";  // + folder + "/" + template
inline constexpr const char* kRagdolls = "Ragdolls/";  // the bots' ragdolls, which outlive them
inline constexpr const char* kPickups = "Pickups/";    // ground weapons a player throws out for a picked one
// The match's bot templates, grenades, vehicle projectiles, wrecks and vehicles are registered by name by the
// code that spawns them, from its content.
void RegisterNetworkedTemplates(platform::net::Client& client);

}  // namespace game::protocol
