#pragma once
// Several room clients and one room server on the loopback network, stepped frame by frame.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/client.h"
#include "platform/net/loopback.h"
#include "platform/net/room_server.h"

namespace platform::net::testing {

std::string Show(const Value& v);

// Writes what a client is told as short lines a test can compare.
class Recorder : public ClientListener {
 public:
  std::vector<std::string> events;
  std::function<void(int view, Args&)> stream;      // what WriteStream writes
  std::function<void(const std::string&)> onEvent;  // runs after each event is recorded

  std::vector<std::string> Take() { return std::exchange(events, {}); }
  // The events that start with prefix.
  std::vector<std::string> Only(const std::string& prefix) const;

  void OnConnected() override { Add("connected"); }
  void OnJoinedLobby() override { Add("joined lobby"); }
  void OnRoomListUpdate() override { Add("room list"); }
  void OnCreatedRoom() override { Add("created room"); }
  void OnJoinedRoom() override { Add("joined room"); }
  void OnLeftRoom() override { Add("left room"); }
  void OnCreateRoomFailed(FailReason r) override { Add(std::string("create failed: ") + FailReasonName(r)); }
  void OnJoinRoomFailed(FailReason r) override { Add(std::string("join failed: ") + FailReasonName(r)); }
  void OnJoinRandomFailed() override { Add("random join failed"); }
  void OnPlayerEntered(const PlayerInfo& p) override { Add("entered " + p.nickname); }
  void OnPlayerLeft(const PlayerInfo& p) override { Add("left " + p.nickname + (p.inactive ? " inactive" : "")); }
  void OnMasterClientSwitched(const PlayerInfo& p) override { Add("master " + p.nickname); }
  void OnDisconnected(const std::string& reason) override { Add("disconnected: " + reason); }
  void OnRoomPropertiesChanged(const Properties& c) override;
  void OnPlayerPropertiesChanged(const PlayerInfo& p, const Properties& c) override;
  void OnOwnershipRequest(int view, const PlayerInfo& p) override {
    Add("ownership request " + std::to_string(view) + " by " + p.nickname);
  }
  void OnOwnershipTransferred(int view, int owner, int previous) override {
    Add("owner " + std::to_string(view) + " " + std::to_string(previous) + "->" + std::to_string(owner));
  }
  void OnInstantiate(const NetObject& o) override {
    Add("instantiate " + o.templateName + " " + std::to_string(o.view) + " owner " + std::to_string(o.owner));
  }
  void OnDestroy(int view) override { Add("destroy " + std::to_string(view)); }
  void OnRpc(int view, const std::string& method, const Args& args, const MessageInfo& info) override;
  void OnStream(int view, const Args& values, const MessageInfo& info) override;
  void WriteStream(int view, Args& values) override {
    if (stream) stream(view, values);
  }

 private:
  void Add(std::string line);
};

// A peer that writes whatever bytes it likes, and reads what the server sends it.
struct RawPeer {
  std::unique_ptr<ClientTransport> link;
  void Send(const ClientMessage& m);
  void SendBytes(const Bytes& bytes) { link->Send(bytes, Delivery::Reliable); }
  // The messages that have arrived since the last call.
  std::vector<ServerMessage> Received();
};

class NetRig {
 public:
  struct Peer {
    Log log;
    Recorder events;
    std::unique_ptr<Client> client;
    Client* operator->() { return client.get(); }
  };

  explicit NetRig(RoomServerOptions options = {});

  LoopbackNetwork net;
  Log serverLog;
  std::unique_ptr<ServerTransport> serverTransport;
  std::unique_ptr<RoomServer> server;
  std::vector<std::unique_ptr<Peer>> peers;

  static constexpr double kFrame = 1.0 / 60.0;

  // A client with the given nickname that has connected and reached the lobby.
  Peer& Connect(const std::string& nickname, const std::string& region = "eu", const std::string& version = "1.0");
  // A client that is not connected.
  Peer& Add(const std::string& nickname);
  // A raw peer that has said hello as nickname (and is in the lobby once stepped).
  RawPeer ConnectRaw(const std::string& nickname, const std::string& region = "eu", const std::string& version = "1.0");
  void Step(int frames = 1);
  // Steps until done() holds; false after maxFrames.
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 600);
  // A room named name created by the given client, who is then in it (events taken).
  void CreateRoom(Peer& creator, const std::string& name, RoomOptions options = {});
  void Join(Peer& joiner, const std::string& name);
  void TakeAll();
};

}  // namespace platform::net::testing
