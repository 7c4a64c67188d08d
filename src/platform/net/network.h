#pragma once
// The world's room connection: one client per world, networked objects made from templates by name, remote
// calls delivered to the components of a view's object, and the client's events sent by method name to the
// world's components (see callbacks.h). Everything incoming arrives in FrameStart, the frame's one delivery
// point, and waits there while the message queue is paused.
//
// Without a configured server for a region the world hosts the room server itself on localhost (or joins the
// one another game on this machine already hosts), so one machine can play online at once.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/client.h"
#include "platform/net/network_view.h"
#include "platform/net/room_server_options.h"
#include "platform/world.h"

namespace platform::net {

class RoomServer;
class UdpServerTransport;

class Network : public WorldSystem, private ClientListener {
 public:
  explicit Network(World& world);
  ~Network() override;

  static Network& Of(World& world) { return world.system<Network>(); }
  static Network& Current() { return Of(World::Current()); }

  // The session: rooms, lobby, properties, players, calls by view id, time, the message queue.
  Client& client() { return client_; }
  const Client& client() const { return client_; }

  // ---- connecting
  using Connector = std::function<std::unique_ptr<ClientTransport>(const std::string& region)>;
  // Connects to a region's server ("eu", "us", "asia", "jp", "au", "ru"); only the same game version meets.
  bool ConnectToRegion(const std::string& region, const std::string& gameVersion);
  void SetServer(const std::string& region, const std::string& host, std::uint16_t port);
  // The localhost port of the server hosted when a region has none configured (0: any free one).
  void SetLocalPort(std::uint16_t port) { localPort_ = port; }
  // What that hosted server checks (set before connecting).
  void SetHostOptions(RoomServerOptions options) { hostOptions_ = std::move(options); }
  // Replaces how regions are reached (tests: a loopback network).
  void SetConnector(Connector connector) { connector_ = std::move(connector); }
  // Whether the machine has a network interface other than loopback that is up.
  bool InternetReachable() const;

  // ---- players, as the room knows them; a player who just left is still found during its callback
  const PlayerInfo* Player(PlayerId id) const;
  std::vector<const PlayerInfo*> Players() const;  // by actor number
  PlayerId LocalPlayer() const { return PlayerId{client_.ActorNumber()}; }
  PlayerId MasterClient() const;
  bool IsLocal(PlayerId id) const { return id.actor != 0 && id.actor == client_.ActorNumber(); }
  bool IsMaster(PlayerId id) const { return id.actor != 0 && id == MasterClient(); }
  // An object the game ties to a player (its character), on this client only.
  void SetTagObject(PlayerId id, Ref<GameObject> object) { tags_[id.actor] = object; }
  Ref<GameObject> TagObject(PlayerId id) const;

  // ---- networked objects
  // Instantiates the template at a Resources path on every client of the room (or locally without one),
  // owned by this client or, as a room object, by the room; the copy's view id and owner are set before its
  // Awake. Only names given to client().RegisterNetworkTemplate travel.
  Ref<GameObject> Instantiate(const std::string& templateName, vec3 position, quat rotation, bool roomObject = false);
  // Destroys a networked object on every client.
  void Destroy(GameObject& object);
  // The master's removal of an object placed in the scene with a view, on every client; players who join
  // later never see it.
  void DestroySceneObject(GameObject& object);
  Ref<NetworkView> FindView(int viewId) const;

  // ---- the world's side
  void FrameStart() override;
  void Register(NetworkView& view);
  void Unregister(NetworkView& view);

 private:
  void OnConnected() override;
  void OnJoinedLobby() override;
  void OnRoomListUpdate() override;
  void OnCreatedRoom() override;
  void OnJoinedRoom() override;
  void OnLeftRoom() override;
  void OnCreateRoomFailed(FailReason reason) override;
  void OnJoinRoomFailed(FailReason reason) override;
  void OnJoinRandomFailed() override;
  void OnPlayerEntered(const PlayerInfo& player) override;
  void OnPlayerLeft(const PlayerInfo& player) override;
  void OnMasterClientSwitched(const PlayerInfo& player) override;
  void OnDisconnected(const std::string& reason) override;
  void OnRoomPropertiesChanged(const Properties& changes) override;
  void OnPlayerPropertiesChanged(const PlayerInfo& player, const Properties& changes) override;
  void OnOwnershipRequest(int view, const PlayerInfo& requester) override;
  void OnOwnershipTransferred(int view, int owner, int previous) override;
  void OnInstantiate(const NetObject& object) override;
  void OnDestroy(int view) override;
  void OnRpc(int view, const std::string& method, const Args& args, const MessageInfo& info) override;
  void OnStream(int view, const Args& values, const MessageInfo& info) override;
  void WriteStream(int view, Args& values) override;

  void Notify(const char* message, const Args& args = {});
  void Serialize(NetworkView& view, bool writing, Args& values, const MessageInfo& info);
  std::unique_ptr<ClientTransport> DefaultConnection(const std::string& region);

  World& world_;
  Client client_;
  Connector connector_;
  struct Endpoint {
    std::string host;
    std::uint16_t port = 0;
  };
  std::map<std::string, Endpoint> servers_;
  std::uint16_t localPort_;
  RoomServerOptions hostOptions_;
  std::unique_ptr<UdpServerTransport> embeddedTransport_;
  std::unique_ptr<RoomServer> embeddedServer_;

  std::map<int, Ref<NetworkView>> views_;
  std::map<int, Ref<GameObject>> copies_;  // the networked objects made here, by view id
  std::map<int, PlayerInfo> departed_;     // players who left during this stay in the room
  std::map<int, Ref<GameObject>> tags_;
  Ref<GameObject> staging_;  // an inactive parent under which copies wait for their view id
  Ref<GameObject> lastCopy_;
  std::vector<std::pair<Ref<Behaviour>, StreamObserver*>> observers_;  // of the view being serialized
};

}  // namespace platform::net
