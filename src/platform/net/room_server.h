#pragma once
// The room server: lobbies per region and game version, rooms with a master client, properties, remote
// calls, buffered replay, networked objects and state streams. It trusts nothing a client claims about
// itself: it stamps every sender, keeps room passwords, checks view ownership and drops malformed messages
// with an error line. Used in-process and by brackenfall-server.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/net/protocol.h"
#include "platform/net/room_server_options.h"
#include "platform/net/transport.h"

namespace platform::net {

class RoomServer {
 public:
  RoomServer(ServerTransport& transport, Log& log, RoomServerOptions options = {});
  ~RoomServer();
  RoomServer(const RoomServer&) = delete;
  RoomServer& operator=(const RoomServer&) = delete;

  // Handles what has arrived (reading for a few milliseconds at most), sends the room lists that changed and
  // flushes what it sent.
  void Service();

  // Seconds since the server started, shared by every room.
  double Time() const;
  std::size_t RoomCount() const;
  std::size_t PeerCount() const { return peers_.size(); }
  std::size_t LobbyCount() const { return lobbies_.size(); }
  // Remote calls and stream batches the server has passed on, for measurements.
  std::uint64_t RelayedCalls() const { return relayedCalls_; }

  struct Peer;
  struct Room;
  struct Lobby;

 private:
  void Handle(const TransportEvent& event);
  // Connects a peer unless its address holds all the connections it may; false after refusing it.
  bool Admit(const TransportEvent& event);
  // Lets go of what a peer or a room counted against its address.
  void ReleaseAddress(const std::string& address, int peers, int rooms);
  // Takes a peer that is gone out of its room and lobby.
  void Forget(Peer& peer);
  void DropSilentPeers();
  void Drop(const Peer& peer, std::string_view what, std::string_view reason);
  // Whether a message from the peer fits its send budget; the first one over it and the count of those
  // dropped get a line each.
  bool WithinBudget(Peer& peer, std::size_t bytes);
  void SendRoomLists();
  void DropEmptyLobbies();

  void On(Peer& p, const Hello& m);
  void On(Peer& p, const CreateRoomRequest& m);
  void On(Peer& p, const JoinRoomRequest& m);
  void On(Peer& p, const JoinRandomRequest& m);
  void On(Peer& p, const LeaveRoomRequest& m);
  void On(Peer& p, const SetPropertiesRequest& m);
  void On(Peer& p, const SetRoomFlagRequest& m);
  void On(Peer& p, const SetNicknameRequest& m);
  void On(Peer& p, const RpcRequest& m, Delivery delivery);
  void On(Peer& p, const InstantiateRequest& m);
  void On(Peer& p, const DestroyRequest& m);
  void On(Peer& p, const OwnershipRequest& m);
  void On(Peer& p, const StreamBatch& m);
  void On(Peer& p, const Ping& m);

  void EnterLobby(Peer& p);
  void EnterRoom(Peer& p, Room& room, bool created);
  // Takes a player out of its room; the room closes when no active player is left.
  void LeaveRoom(Peer& p, bool inactive);
  // After a player left for good: its objects go, those it had taken go back.
  void ReleaseObjects(Room& room, int actor);
  // A room whose every seat is taken by inactive players forgets the earliest of them.
  void MakeRoomForJoiner(Room& room);
  // The reason a merged table may not be stored, or empty.
  std::string TableTooBig(const Properties& table, const std::vector<std::string>& lobbyKeys, std::size_t max) const;
  // The reason a call breaks its rule, or empty.
  std::string BreaksRule(const Room& room, const Peer& p, const RpcRequest& m) const;
  void RemoveObject(Room& room, int view);
  void RelayStreams(Room& room, const StreamEvent& event, int senderActor);
  // Brings receivers spared the last updates of a view now at rest to where it stopped.
  void SendOwedStreams();
  int Controller(const Room& room, int owner) const;
  bool ViewKnown(const Room& room, int view) const;

  void Send(PeerId peer, const ServerMessage& m);
  void SendToRoom(const Room& room, const ServerMessage& m, int exceptActor = 0);
  void SendToRoom(const Room& room, const Bytes& bytes, Delivery delivery, int exceptActor = 0);
  void SendRoomList(const Lobby& lobby, const std::set<PeerId>& to);

  ServerTransport& transport_;
  Log& log_;
  RoomServerOptions options_;
  double start_;
  std::map<PeerId, std::unique_ptr<Peer>> peers_;
  std::map<std::string, std::unique_ptr<Lobby>> lobbies_;
  struct AddressHold {
    int peers = 0, rooms = 0;
  };
  std::map<std::string, AddressHold> addresses_;
  int nextUser_ = 1;
  std::uint64_t nextRoomSeq_ = 1;
  std::uint64_t relayedCalls_ = 0;
  double nextSilenceCheck_ = 0;
};

}  // namespace platform::net
