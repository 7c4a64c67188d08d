// How a client applies what the server (or, offline, the client itself) has sent, at its delivery point.

#include "platform/net/client.h"

namespace platform::net {

// Two visits pick the overload: the outer one separates LinkDown from a ServerMessage, the inner
// one opens the message itself. A message type without a fitting Handle therefore fails to compile
// here.
void Client::Deliver(Incoming& in) {
  std::visit(
      [this](auto& x) {
        if constexpr (std::is_same_v<std::decay_t<decltype(x)>, LinkDown>)
          Handle(x);
        else
          std::visit([this](auto& m) { Handle(m); }, x);
      },
      in);
}

// Only ids from kViewsPerActor up are destroyed: of views 7 and 1003, 7 belongs to the scene and
// stays in the table, 1003 goes.
void Client::ClearRoom() {
  if (!room_) return;
  // The ids are copied out first, because erasing would disturb the table while it is being
  // walked.
  std::vector<int> objects;
  for (const auto& e : views_)
    if (e.view >= kViewsPerActor) objects.push_back(e.view);
  for (int view : objects) {
    views_.Erase(view);
    if (listener_) listener_->OnDestroy(view);
  }
  // Reset only after the loop, so InRoom() still holds while the listener hears of each destroyed
  // object.
  room_.reset();
  removedSceneViews_.clear();
  streamSender_.KeepOnly({});
  streamReceiver_.Clear();
  focus_.reset();
  sentFocus_.reset();
  thinnedViews_.clear();
  actor_ = 0;
  leaving_ = false;
  // Writes still waiting for an answer are dropped without their done being called.
  writes_.clear();
}

void Client::Handle(Welcome& m) {
  welcomed_ = true;
  userId_ = m.userId;
  nextPingTime_ = 0.0;
  if (listener_) listener_->OnConnected();
}

// Deliver needs an overload for every message type; these two have nothing left to do at the
// delivery point.
void Client::Handle(Refused&) {}
void Client::Handle(Pong&) {}

void Client::Handle(LobbyJoined&) {
  inLobby_ = true;
  if (listener_) listener_->OnJoinedLobby();
}

void Client::Handle(RoomListUpdate& m) {
  roomList_ = std::move(m.rooms);
  countOfPlayers_ = m.playersOnline;
  countOfPlayersInRooms_ = m.playersInRooms;
  countOfRooms_ = m.roomCount;
  if (listener_) listener_->OnRoomListUpdate();
}

void Client::Handle(RoomJoined& m) {
  pending_.reset();
  inLobby_ = false;
  // Objects made outside the room were this client's alone; the room's arrive from the server.
  views_.EraseIf([](int view) { return view >= kViewsPerActor; });
  actor_ = m.localActor;
  room_ = RoomState{std::move(m.room), std::move(m.lobbyKeys), {}, m.masterActor};
  for (auto& p : m.players) room_->players.emplace(p.actor, std::move(p));
  nextStreamTime_ = clock_();
  if (!listener_) return;
  // The creator hears both events, creation first, and the room state is complete before either.
  if (m.created) listener_->OnCreatedRoom();
  listener_->OnJoinedRoom();
}

void Client::Handle(OperationFailed& m) {
  // Cleared before the listener is told, so it may start another request from inside the failure
  // event.
  pending_.reset();
  if (!listener_) return;
  switch (m.operation) {
    case Operation::CreateRoom: listener_->OnCreateRoomFailed(m.reason); break;
    case Operation::JoinRoom: listener_->OnJoinRoomFailed(m.reason); break;
    case Operation::JoinRandomRoom: listener_->OnJoinRandomFailed(); break;
  }
}

void Client::Handle(LeftRoom&) {
  // Cleared first, so OnLeftRoom runs with no room; a lost link does it the other way round.
  ClearRoom();
  if (listener_) listener_->OnLeftRoom();
}

void Client::Handle(PlayerEntered& m) {
  if (!room_) return;
  // An entry already held for this actor, such as one kept as inactive, is replaced whole.
  auto& player = room_->players[m.player.actor] = std::move(m.player);
  // The joiner has no whole update of anything yet: the next ones are whole.
  streamSender_.KeepOnly({});
  if (listener_) listener_->OnPlayerEntered(player);
}

void Client::Handle(PlayerLeft& m) {
  if (!room_) return;
  auto it = room_->players.find(m.actor);
  if (it == room_->players.end()) return;
  // The listener gets a copy, since the entry may be erased before it is called.
  PlayerInfo player = it->second;
  player.inactive = m.inactive;
  if (m.inactive)
    it->second.inactive = true;
  else
    room_->players.erase(it);
  if (listener_) listener_->OnPlayerLeft(player);
}

void Client::Handle(MasterSwitched& m) {
  if (!room_) return;
  // The new master is recorded even if its player is not known here; only the event needs the
  // player.
  room_->master = m.actor;
  if (const PlayerInfo* p = room_->Player(m.actor); p && listener_) listener_->OnMasterClientSwitched(*p);
}

void Client::Handle(PropertiesChanged& m) {
  if (!room_) return;
  PlayerInfo* player = nullptr;
  // Actor 0 stands for the room itself; any other number must be a player of the room, or the
  // change is dropped.
  if (m.actor != 0) {
    auto it = room_->players.find(m.actor);
    if (it == room_->players.end()) return;
    player = &it->second;
  }
  (player ? player->properties : room_->info.properties).Merge(m.changes);
  if (listener_) {
    if (player)
      listener_->OnPlayerPropertiesChanged(*player, m.changes);
    else
      listener_->OnRoomPropertiesChanged(m.changes);
  }
  // Each client counts its request ids from 1, so another sender's id 3 could match a write of
  // ours; the sender is compared first. Extracting the entry before calling done lets done start
  // new writes without disturbing this one.
  if (m.sender == actor_)
    if (auto node = writes_.extract(m.requestId)) node.mapped()(true);
}

// Merges the server's current values over the local copy, then answers the waiting write with
// false. The listener gets no event for it.
void Client::Handle(PropertiesRefused& m) {
  if (!room_) return;
  auto it = room_->players.find(m.actor);
  if (m.actor != 0 && it == room_->players.end()) return;
  (m.actor == 0 ? room_->info.properties : it->second.properties).Merge(m.current);
  if (auto node = writes_.extract(m.requestId)) node.mapped()(false);
}

void Client::Handle(RoomFlagChanged& m) {
  if (room_) (m.flag == RoomFlag::Visible ? room_->info.visible : room_->info.open) = m.value;
}

void Client::Handle(NicknameChanged& m) {
  if (!room_) return;
  if (auto it = room_->players.find(m.actor); it != room_->players.end()) it->second.nickname = m.nickname;
}

void Client::Handle(RpcEvent& m) {
  if (listener_) listener_->OnRpc(m.view, m.method, m.args, MessageInfo{PlayerId{m.sender}, m.time, m.view});
}

void Client::Handle(Instantiated& m) {
  NetObject& o = m.object;
  auto drop = [&](const std::string& why) {
    log_.Error("dropped the instantiation of \"" + o.templateName + "\" by actor " + std::to_string(o.creator) + ": " + why);
  };
  if (!IsNetworkTemplate(o.templateName)) return drop("not a networked template");
  if (o.view < kViewsPerActor || views_.Contains(o.view)) return drop("view " + std::to_string(o.view) + " is taken");
  // The object is moved into the table, so the checks, whose log line reads its fields, must come
  // before this, and the listener gets the stored one.
  const NetObject& object = views_.Put(std::move(o));
  if (listener_) listener_->OnInstantiate(object);
}

void Client::Handle(Destroyed& m) {
  // Noted even when the view is not registered yet: a scene loaded later must not bring back what
  // the room has destroyed.
  if (m.view < kViewsPerActor) removedSceneViews_.insert(m.view);
  streamReceiver_.Forget(m.view);
  thinnedViews_.erase(m.view);
  // A view the table did not hold, as on a repeated destruction, raises no event.
  if (views_.Erase(m.view) && listener_) listener_->OnDestroy(m.view);
}

void Client::Handle(OwnershipRequested& m) {
  if (!room_) return;
  if (const PlayerInfo* p = room_->Player(m.requester); p && listener_) listener_->OnOwnershipRequest(m.view, *p);
}

void Client::Handle(OwnershipChanged& m) {
  if (!views_.SetOwner(m.view, m.owner)) return;
  if (listener_) listener_->OnOwnershipTransferred(m.view, m.owner, m.previous);
}

void Client::Handle(StreamEvent& m) {
  if (!listener_) return;
  for (const auto& update : m.updates) {
    // Views unknown here are skipped before the receiver sees their update; Take may also yield
    // nothing, and then that update goes unreported.
    if (!views_.Contains(update.view)) continue;
    if (auto values = streamReceiver_.Take(update))
      listener_->OnStream(update.view, *values, MessageInfo{PlayerId{m.sender}, m.time, update.view});
  }
}

void Client::Handle(LinkDown& m) {
  // Told first, while the room and its players can still be read; the OnDestroy calls from
  // ClearRoom follow.
  if (listener_) listener_->OnDisconnected(m.reason);
  ClearRoom();
  welcomed_ = false;
  inLobby_ = false;
  pending_.reset();
  refusal_.clear();
  roomList_.clear();
  timeSynced_ = false;
}

}  // namespace platform::net
