#pragma once
// What a room client reports. Everything arrives at the client's one delivery point per frame, except the
// sender's own run of an All call and its own instantiations and destructions, which happen inside the send.

#include <string>

#include "platform/net/types.h"

namespace platform::net {

class ClientListener {
 public:
  virtual ~ClientListener() = default;

  virtual void OnConnected() {}
  virtual void OnJoinedLobby() {}
  virtual void OnRoomListUpdate() {}
  virtual void OnCreatedRoom() {}
  virtual void OnJoinedRoom() {}
  virtual void OnLeftRoom() {}
  virtual void OnCreateRoomFailed(FailReason) {}
  virtual void OnJoinRoomFailed(FailReason) {}
  virtual void OnJoinRandomFailed() {}
  virtual void OnPlayerEntered(const PlayerInfo&) {}
  virtual void OnPlayerLeft(const PlayerInfo&) {}
  virtual void OnMasterClientSwitched(const PlayerInfo&) {}
  // While still in the room, when the client had one.
  virtual void OnDisconnected(const std::string& /*reason*/) {}
  virtual void OnRoomPropertiesChanged(const Properties& /*changes*/) {}
  virtual void OnPlayerPropertiesChanged(const PlayerInfo&, const Properties& /*changes*/) {}
  virtual void OnOwnershipRequest(int /*view*/, const PlayerInfo& /*requester*/) {}
  virtual void OnOwnershipTransferred(int /*view*/, int /*owner*/, int /*previous*/) {}

  virtual void OnInstantiate(const NetObject&) {}
  virtual void OnDestroy(int /*view*/) {}
  virtual void OnRpc(int /*view*/, const std::string& /*method*/, const Args&, const MessageInfo&) {}
  virtual void OnStream(int /*view*/, const Args& /*values*/, const MessageInfo&) {}
  // Asked at the send rate for every view this client runs; leaving values empty sends nothing.
  virtual void WriteStream(int /*view*/, Args& /*values*/) {}
};

}  // namespace platform::net
