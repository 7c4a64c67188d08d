#pragma once
// The messages between a room client and the room server. The first byte of a message is its index in
// the variant; the fields follow in the order of each Fields().

#include <optional>
#include <span>
#include <string>
#include <variant>

#include "platform/net/types.h"
#include "platform/net/wire.h"

namespace platform::net {

inline constexpr int kProtocolVersion = 6;

// ---- client to server

struct Hello {
  int protocol = kProtocolVersion;
  std::string region, gameVersion, nickname;
  template <class A, class S>
  static void Fields(A& a, S& s) { a(s.protocol), a.name(s.region), a.name(s.gameVersion), a.name(s.nickname); }
};

struct CreateRoomRequest {
  std::string name;
  RoomOptions options;
  template <class A, class S>
  static void Fields(A& a, S& s) { a.name(s.name), a(s.options); }
};

struct JoinRoomRequest {
  std::string name, password;
  template <class A, class S>
  static void Fields(A& a, S& s) { a.name(s.name), a.name(s.password); }
};

struct JoinRandomRequest {
  Properties expected;
  int expectedMaxPlayers = 0;  // 0: any size
  template <class A, class S>
  static void Fields(A& a, S& s) { a(s.expected), a(s.expectedMaxPlayers); }
};

struct LeaveRoomRequest {
  bool inactive = false;
  template <class A, class S>
  static void Fields(A& a, S& s) { a(s.inactive); }
};

// A merge write to the room's table (actor 0) or to the sender's own player table; with expected values it
// only applies when they all hold on the server.
struct SetPropertiesRequest {
  int actor = 0;
  Properties values, expected;
  int requestId = 0;
  template <class A, class S>
  static void Fields(A& a, S& s) { a(s.actor), a(s.values), a(s.expected), a(s.requestId); }
};

struct SetRoomFlagRequest {
  RoomFlag flag = RoomFlag::Visible;
  bool value = false;
  template <class A, class S>
  static void Fields(A& a, S& s) { a.enumeration(s.flag, RoomFlag::Open), a(s.value); }
};

struct SetNicknameRequest {
  std::string nickname;
  template <class A, class S>
  static void Fields(A& a, S& s) { a.name(s.nickname); }
};

struct RpcRequest {
  int view = 0;
  std::string method;
  Target target = Target::All;
  int targetActor = 0;
  Args args;
  template <class A, class S>
  static void Fields(A& a, S& s) {
    a(s.view), a.name(s.method), a.enumeration(s.target, Target::Player), a(s.targetActor), a.list(s.args, kMaxArgs);
  }
};

struct InstantiateRequest {
  int view = 0;
  std::string templateName;
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool roomObject = false;
  bool transferable = false;
  template <class A, class S>
  static void Fields(A& a, S& s) {
    a(s.view), a.name(s.templateName), a(s.position), a(s.rotation), a(s.roomObject), a(s.transferable);
  }
};

struct DestroyRequest {
  int view = 0;
  template <class A, class S>
  static void Fields(A& a, S& s) { a(s.view); }
};

struct OwnershipRequest {
  int view = 0;
  template <class A, class S>
  static void Fields(A& a, S& s) { a(s.view); }
};

struct StreamBatch {
  std::vector<StreamUpdate> updates;
  // Where the sender's player is and which way he looks, so the server can send it less of what happens far
  // from there or behind him.
  bool hasFocus = false;
  glm::vec3 focus{0.0f};
  float heading = 0.0f;
  template <class A, class S>
  static void Fields(A& a, S& s) { a.list(s.updates, kMaxArrayLength), a(s.hasFocus), a(s.focus), a(s.heading); }
};

struct Ping {
  double clientTime = 0.0;
  template <class A, class S>
  static void Fields(A& a, S& s) { a(s.clientTime); }
};

using ClientMessage =
    std::variant<Hello, CreateRoomRequest, JoinRoomRequest, JoinRandomRequest, LeaveRoomRequest, SetPropertiesRequest,
                 SetRoomFlagRequest, SetNicknameRequest, RpcRequest, InstantiateRequest, DestroyRequest,
                 OwnershipRequest, StreamBatch, Ping>;

// ---- server to client

struct Welcome {
  std::string userId;
  double serverTime = 0.0;
  template <class A, class S>
  static void Fields(A& a, S& s) { a.name(s.userId), a(s.serverTime); }
};

struct Refused {
  std::string reason;
  template <class A, class S>
  static void Fields(A& a, S& s) { a(s.reason); }
};

struct LobbyJoined {
  template <class A, class S>
  static void Fields(A&, S&) {}
};

struct RoomListUpdate {
  std::vector<RoomInfo> rooms;
  int playersOnline = 0, playersInRooms = 0, roomCount = 0;
  template <class A, class S>
  static void Fields(A& a, S& s) { a.list(s.rooms, kMaxListedRooms), a(s.playersOnline), a(s.playersInRooms), a(s.roomCount); }
};

struct RoomJoined {
  bool created = false;
  RoomInfo room;
  std::vector<std::string> lobbyKeys;
  std::vector<PlayerInfo> players;
  int localActor = 0, masterActor = 0;
  template <class A, class S>
  static void Fields(A& a, S& s) {
    a(s.created), a(s.room), a.names(s.lobbyKeys, kMaxProperties), a.list(s.players, kMaxPlayersPerRoom);
    a(s.localActor), a(s.masterActor);
  }
};

struct OperationFailed {
  Operation operation = Operation::CreateRoom;
  FailReason reason = FailReason::NotFound;
  template <class A, class S>
  static void Fields(A& a, S& s) {
    a.enumeration(s.operation, Operation::JoinRandomRoom), a.enumeration(s.reason, FailReason::InvalidRequest);
  }
};

struct LeftRoom {
  template <class A, class S>
  static void Fields(A&, S&) {}
};

struct PlayerEntered {
  PlayerInfo player;
  template <class A, class S>
  static void Fields(A& a, S& s) { a(s.player); }
};

struct PlayerLeft {
  int actor = 0;
  bool inactive = false;
  template <class A, class S>
  static void Fields(A& a, S& s) { a(s.actor), a(s.inactive); }
};

struct MasterSwitched {
  int actor = 0;
  template <class A, class S>
  static void Fields(A& a, S& s) { a(s.actor); }
};

// Sent to every member, the writer included, in the server's order; requestId is the writer's own.
struct PropertiesChanged {
  int actor = 0;
  Properties changes;
  int sender = 0;
  int requestId = 0;
  template <class A, class S>
  static void Fields(A& a, S& s) { a(s.actor), a(s.changes), a(s.sender), a(s.requestId); }
};

// To the writer only: its expected values did not hold; current holds the server's values of the keys.
struct PropertiesRefused {
  int actor = 0;
  int requestId = 0;
  Properties current;
  template <class A, class S>
  static void Fields(A& a, S& s) { a(s.actor), a(s.requestId), a(s.current); }
};

struct RoomFlagChanged {
  RoomFlag flag = RoomFlag::Visible;
  bool value = false;
  template <class A, class S>
  static void Fields(A& a, S& s) { a.enumeration(s.flag, RoomFlag::Open), a(s.value); }
};

struct NicknameChanged {
  int actor = 0;
  std::string nickname;
  template <class A, class S>
  static void Fields(A& a, S& s) { a(s.actor), a.name(s.nickname); }
};

struct RpcEvent {
  int view = 0;
  std::string method;
  Args args;
  int sender = 0;
  double time = 0.0;
  template <class A, class S>
  static void Fields(A& a, S& s) { a(s.view), a.name(s.method), a.list(s.args, kMaxArgs), a(s.sender), a.millis(s.time); }
};

struct Instantiated {
  NetObject object;
  template <class A, class S>
  static void Fields(A& a, S& s) { a(s.object); }
};

struct Destroyed {
  int view = 0;
  template <class A, class S>
  static void Fields(A& a, S& s) { a(s.view); }
};

struct OwnershipRequested {
  int view = 0, requester = 0;
  template <class A, class S>
  static void Fields(A& a, S& s) { a(s.view), a(s.requester); }
};

struct OwnershipChanged {
  int view = 0, owner = 0, previous = 0;
  template <class A, class S>
  static void Fields(A& a, S& s) { a(s.view), a(s.owner), a(s.previous); }
};

struct StreamEvent {
  int sender = 0;
  double time = 0.0;
  std::vector<StreamUpdate> updates;
  template <class A, class S>
  static void Fields(A& a, S& s) { a(s.sender), a.millis(s.time), a.list(s.updates, kMaxArrayLength); }
};

struct Pong {
  double clientTime = 0.0, serverTime = 0.0;
  template <class A, class S>
  static void Fields(A& a, S& s) { a(s.clientTime), a(s.serverTime); }
};

using ServerMessage =
    std::variant<Welcome, Refused, LobbyJoined, RoomListUpdate, RoomJoined, OperationFailed, LeftRoom, PlayerEntered,
                 PlayerLeft, MasterSwitched, PropertiesChanged, PropertiesRefused, RoomFlagChanged, NicknameChanged,
                 RpcEvent, Instantiated, Destroyed, OwnershipRequested, OwnershipChanged, StreamEvent, Pong>;

// Encoding fails (with a reason) only for what may not travel: object handles, oversized strings or lists.
// Encoded into `reuse` when one is given, so a sender that hands back each message's bytes allocates none.
std::optional<Bytes> Encode(const ClientMessage& m, std::string& error, Bytes reuse = {});
std::optional<Bytes> Encode(const ServerMessage& m, std::string& error);
// Decoding fails with a reason for anything but one whole well-formed message.
std::optional<ClientMessage> DecodeClientMessage(std::span<const std::uint8_t> bytes, std::string& error);
std::optional<ServerMessage> DecodeServerMessage(std::span<const std::uint8_t> bytes, std::string& error);

const char* MessageName(const ClientMessage& m);

}  // namespace platform::net
