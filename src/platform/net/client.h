#pragma once
// The client side of a room connection: requests to the room server, the room state as this client knows it,
// and a queue of everything incoming that is delivered to the listener only at Update() and only while the
// queue runs. Without a room (or in offline mode) calls, instantiation and ownership are local: every view is
// this client's.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "platform/log.h"
#include "platform/net/client_listener.h"
#include "platform/net/protocol.h"
#include "platform/net/room_state.h"
#include "platform/net/stream_delta.h"
#include "platform/net/stream_thinning.h"
#include "platform/net/transport.h"
#include "platform/net/view_table.h"

namespace platform::net {

class Client {
 public:
  using Clock = std::function<double()>;  // seconds
  using WriteDone = std::function<void(bool accepted)>;

  Client(Log& log, Clock clock);
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  void SetListener(ClientListener* listener) { listener_ = listener; }

  // ---- connection
  void Connect(std::unique_ptr<ClientTransport> transport, std::string region, std::string gameVersion);
  void Disconnect();
  bool IsConnected() const { return welcomed_; }
  bool IsConnectedAndReady() const { return welcomed_ && !pending_; }
  bool InLobby() const { return inLobby_; }
  bool InRoom() const { return room_.has_value(); }
  const std::string& Region() const { return region_; }
  const std::string& GameVersion() const { return gameVersion_; }
  void SetOfflineMode(bool offline);
  bool OfflineMode() const { return offline_; }

  // ---- the local player
  void SetNickName(std::string name);
  const std::string& NickName() const { return nickname_; }
  const std::string& UserId() const { return userId_; }
  int ActorNumber() const { return room_ ? actor_ : 0; }
  const PlayerInfo* LocalPlayer() const { return room_ ? room_->Player(actor_) : nullptr; }
  bool IsMasterClient() const { return room_ && room_->master == actor_; }

  // ---- the lobby
  const std::vector<RoomInfo>& RoomList() const { return roomList_; }
  int CountOfPlayers() const { return countOfPlayers_; }
  int CountOfPlayersInRooms() const { return countOfPlayersInRooms_; }
  int CountOfRooms() const { return countOfRooms_; }

  // ---- rooms; false when the request cannot be made now (a line in the log says why)
  bool CreateRoom(const std::string& name, const RoomOptions& options);
  bool JoinRoom(const std::string& name, const std::string& password = {});
  bool JoinRandomRoom(const Properties& expected = {}, int expectedMaxPlayers = 0);
  bool LeaveRoom(bool becomeInactive = false);
  const RoomState* CurrentRoom() const { return room_ ? &*room_ : nullptr; }
  void SetRoomVisible(bool visible) { SetRoomFlag(RoomFlag::Visible, visible); }
  void SetRoomOpen(bool open) { SetRoomFlag(RoomFlag::Open, open); }

  // ---- properties: merge writes; a value of none removes its key. A plain write changes this client's copy
  // at once; a write with expected values applies only if they all hold on the server, and done tells which.
  bool SetRoomProperties(const Properties& values, const Properties& expected = {}, WriteDone done = {});
  bool SetLocalPlayerProperties(const Properties& values, const Properties& expected = {}, WriteDone done = {});

  // ---- networked objects and views
  // A template name, or a folder ending in '/' whose templates (at any depth) may all be instantiated.
  void RegisterNetworkTemplate(const std::string& nameOrFolder) { templates_.insert(nameOrFolder); }
  bool IsNetworkTemplate(const std::string& name) const;
  // The new object's view id (0 on failure); the listener creates this client's copy before it returns.
  int Instantiate(const std::string& templateName, const glm::vec3& position, const glm::quat& rotation,
                  bool roomObject = false, bool transferable = false);
  void Destroy(int view);
  // Views placed in a scene: their ids are fixed by the scene and the room runs them through its master, who
  // may destroy them for the whole room. False for a view the room has destroyed.
  bool RegisterSceneView(int view);
  void ForgetView(int view) { views_.Erase(view); }
  const NetObject* FindView(int view) const;
  int OwnerOf(int view) const;      // 0: the room
  int ControllerOf(int view) const;  // who runs the view now
  bool IsMine(int view) const;
  void RequestOwnership(int view);

  // ---- remote calls; the listener runs All and AllBuffered for this client before Rpc returns. An unbuffered
  // call that a later one makes stale (a shot's effect) may be sent Unreliable: it may then be lost, and is not
  // ordered with the reliable calls. Buffered calls always travel reliably.
  bool Rpc(int view, const std::string& method, Target target, const Args& args, Delivery delivery = Delivery::Reliable);
  bool RpcTo(int view, const std::string& method, int actor, const Args& args);

  // ---- streams, time, queue
  void SetSendRate(int perSecond) { sendRate_ = perSecond > 0 ? perSecond : 1; }
  // Where this client's player is and which way he looks; the server sends it fewer updates of thinned views
  // far from there or behind him.
  void SetFocus(glm::vec3 at, glm::vec3 forward);
  // A view of ours whose first streamed value is its place, and that players far from it or turned away from it
  // may see less often.
  void ThinFarAway(int view) { thinnedViews_.insert(view); }
  int SendRate() const { return sendRate_; }
  // The room's shared clock in seconds; 0 until the first exchange with the server.
  double ServerTime() const;
  int Ping() const { return static_cast<int>(rtt_ * 1000.0 + 0.5); }
  void SetQueuePaused(bool paused) { paused_ = paused; }
  bool QueuePaused() const { return paused_; }
  std::uint64_t BytesReceived() const { return bytesReceived_; }

  // Reads the transport, pings, sends streams when due and, unless the queue is paused, delivers everything
  // that has arrived. Called once per frame.
  void Update();

 private:
  struct LinkDown {
    std::string reason;
  };
  using Incoming = std::variant<ServerMessage, LinkDown>;

  bool Online() const { return transport_ != nullptr && !offline_; }
  bool LocalPlay() const { return offline_ || !room_; }
  bool CanRequest(const char* what) const;
  // Who runs a view of this owner in the room.
  int Controller(int owner) const { return room_->IsActive(owner) ? owner : room_->master; }
  bool SendToServer(const ClientMessage& m, Delivery delivery = Delivery::Reliable);
  void SetRoomFlag(RoomFlag flag, bool value);
  bool SetProperties(int actor, const Properties& values, const Properties& expected, WriteDone done);
  int AllocateView();
  void RunLocally(int view, const std::string& method, const Args& args);
  void Pump();
  void SendStreams();
  void Deliver(Incoming& in);
  void ClearRoom();

  void Handle(Welcome& m);
  void Handle(Refused& m);
  void Handle(LobbyJoined& m);
  void Handle(RoomListUpdate& m);
  void Handle(RoomJoined& m);
  void Handle(OperationFailed& m);
  void Handle(LeftRoom& m);
  void Handle(PlayerEntered& m);
  void Handle(PlayerLeft& m);
  void Handle(MasterSwitched& m);
  void Handle(PropertiesChanged& m);
  void Handle(PropertiesRefused& m);
  void Handle(RoomFlagChanged& m);
  void Handle(NicknameChanged& m);
  void Handle(RpcEvent& m);
  void Handle(Instantiated& m);
  void Handle(Destroyed& m);
  void Handle(OwnershipRequested& m);
  void Handle(OwnershipChanged& m);
  void Handle(StreamEvent& m);
  void Handle(Pong& m);
  void Handle(LinkDown& m);

  Log& log_;
  Clock clock_;
  ClientListener* listener_ = nullptr;
  std::unique_ptr<ClientTransport> transport_;
  std::string region_, gameVersion_, nickname_, userId_;
  bool welcomed_ = false, inLobby_ = false, offline_ = false, paused_ = false;
  std::optional<Operation> pending_;
  bool leaving_ = false;
  std::string refusal_;

  std::vector<RoomInfo> roomList_;
  int countOfPlayers_ = 0, countOfPlayersInRooms_ = 0, countOfRooms_ = 0;

  std::optional<RoomState> room_;
  int actor_ = 0;
  ViewTable views_;  // instantiated and scene views this client knows
  std::set<int> removedSceneViews_;  // of the room, even before this client's scene is loaded
  std::set<std::string> templates_;
  int nextViewIndex_ = 1;

  int nextRequest_ = 1;
  std::map<int, WriteDone> writes_;

  StreamSender streamSender_;
  ClientMessage streamBatch_{StreamBatch{}};
  Args streamValues_;
  std::vector<int> streamed_;  // ascending, as views_ is
  Bytes sendBuffer_;
  std::optional<Focus> focus_, sentFocus_;
  std::set<int> thinnedViews_;
  StreamReceiver streamReceiver_;
  std::deque<Incoming> incoming_;
  int sendRate_ = 10;
  double nextStreamTime_ = 0.0;
  double nextPingTime_ = 0.0;
  double rtt_ = 0.0;
  bool timeSynced_ = false;
  double timeOffset_ = 0.0;
  double offlineEpoch_ = 0.0;
  std::uint64_t bytesReceived_ = 0;
};

}  // namespace platform::net
