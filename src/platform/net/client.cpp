/*
 * Keeps one client's side of a networked session: its connection, room, properties, networked
 * objects and remote calls. Public calls check the state, encode a request and hand it to the
 * transport, while replies wait in one queue until Update delivers them. Offline, the same calls
 * put the server's answer on that queue themselves, so results come back by the same path. Update
 * has to run every frame: it polls the transport, delivers the queue, sends pings and object
 * streams, then flushes. The view table is shared by spawning, ownership, calls and streaming.
 */
#include "platform/net/client.h"

#include <algorithm>
#include <cmath>

#include "platform/net/template_names.h"

namespace platform::net {

namespace {
constexpr double kPingInterval = 1.0;
// A send with 130 changed views goes out as batches of 64, 64 and 2.
constexpr std::size_t kUpdatesPerBatch = 64;
}  // namespace

Client::Client(Log& log, Clock clock) : log_(log), clock_(std::move(clock)) {}

// No LinkDown is queued here, unlike in Disconnect, since no Update will come to deliver it.
Client::~Client() {
  if (transport_) {
    transport_->Disconnect();
    transport_->Flush();
  }
}

// ---- connection

void Client::Connect(std::unique_ptr<ClientTransport> transport, std::string region, std::string gameVersion) {
  if (offline_) return log_.Error("cannot connect in offline mode");
  if (transport_) return log_.Error("cannot connect: already connected to " + region_);
  // Nothing is sent yet: Pump sends the Hello once the transport reports that it is connected.
  transport_ = std::move(transport);
  region_ = std::move(region);
  gameVersion_ = std::move(gameVersion);
  // A reason left from an earlier attempt would otherwise be given as the cause when this link
  // drops.
  refusal_.clear();
}

// The loss is queued, so it is delivered by a later Update and not inside this call. With the
// transport gone Pump has nothing to poll, so the same link cannot queue a second LinkDown.
void Client::Disconnect() {
  if (!transport_) return;
  transport_->Disconnect();
  transport_->Flush();
  transport_.reset();
  incoming_.push_back(LinkDown{"disconnected by the client"});
}

void Client::SetOfflineMode(bool offline) {
  if (offline == offline_) return;
  if (offline) {
    Disconnect();
    offline_ = true;
    offlineEpoch_ = clock_();
    // Queued after the LinkDown that Disconnect may have left, so the old link ends before the
    // offline session begins.
    incoming_.push_back(ServerMessage(Welcome{}));
    return;
  }
  offline_ = false;
  // Answers not yet delivered belong to the offline session and are dropped, and the request state
  // goes with them, or a pending operation would block requests on the next connection.
  incoming_.clear();
  ClearRoom();
  welcomed_ = false;
  pending_.reset();
  leaving_ = false;
}

void Client::SetNickName(std::string name) {
  nickname_ = std::move(name);
  if (room_)
    if (auto it = room_->players.find(actor_); it != room_->players.end()) it->second.nickname = nickname_;
  // A name set before the link is up needs no message of its own, as the Hello carries it.
  if (Online() && welcomed_) SendToServer(SetNicknameRequest{nickname_});
}

// True means the message was encoded and handed to the transport, not that it arrived. The buffer
// is lent to Encode and taken back after the send, so its memory serves the next message.
bool Client::SendToServer(const ClientMessage& m, Delivery delivery) {
  if (!transport_) return false;
  std::string error;
  auto bytes = Encode(m, error, std::move(sendBuffer_));
  if (!bytes) {
    log_.Error(std::string("cannot send the ") + MessageName(m) + ": " + error);
    return false;
  }
  // Stream batches go unreliably whatever the caller asked for.
  transport_->Send(*bytes, std::holds_alternative<StreamBatch>(m) ? Delivery::Unreliable : delivery);
  sendBuffer_ = std::move(*bytes);
  return true;
}

bool Client::CanRequest(const char* what) const {
  if (offline_) return true;
  if (!welcomed_) {
    log_.Error(std::string("cannot ") + what + ": not connected");
    return false;
  }
  // Only one operation can be remembered in pending_, so a second request has to wait for the
  // first one's answer.
  if (pending_ || leaving_) {
    log_.Error(std::string("cannot ") + what + ": another room request is on its way");
    return false;
  }
  return true;
}

// ---- rooms

bool Client::CreateRoom(const std::string& name, const RoomOptions& options) {
  if (!CanRequest("create a room")) return false;
  if (room_) {
    log_.Error("cannot create room \"" + name + "\": already in a room");
    return false;
  }
  if (offline_) {
    // A maxPlayers of 0 stands for the largest room allowed. The local player is actor 1, the
    // number used elsewhere when there is no room.
    RoomInfo info{name, 1, options.maxPlayers == 0 ? kMaxPlayersPerRoom : options.maxPlayers, options.open,
                  options.visible, !options.password.empty(), options.customProperties};
    incoming_.push_back(ServerMessage(
        RoomJoined{true, info, options.lobbyKeys, {PlayerInfo{1, nickname_, userId_, false, {}}}, 1, 1}));
  } else if (!SendToServer(CreateRoomRequest{name, options})) {
    return false;
  }
  // Set only once the request is on its way; a message that failed to encode must not block later
  // requests.
  pending_ = Operation::CreateRoom;
  return true;
}

bool Client::JoinRoom(const std::string& name, const std::string& password) {
  if (!CanRequest("join a room")) return false;
  if (room_) {
    log_.Error("cannot join room \"" + name + "\": already in a room");
    return false;
  }
  // Offline there is no other room to find. The call still returns true, and the failure arrives
  // through the queue as a server's would.
  if (offline_)
    incoming_.push_back(ServerMessage(OperationFailed{Operation::JoinRoom, FailReason::NotFound}));
  else if (!SendToServer(JoinRoomRequest{name, password}))
    return false;
  pending_ = Operation::JoinRoom;
  return true;
}

bool Client::JoinRandomRoom(const Properties& expected, int expectedMaxPlayers) {
  if (!CanRequest("join a random room")) return false;
  if (room_) {
    log_.Error("cannot join a random room: already in a room");
    return false;
  }
  if (offline_)
    incoming_.push_back(ServerMessage(OperationFailed{Operation::JoinRandomRoom, FailReason::NoMatch}));
  else if (!SendToServer(JoinRandomRequest{expected, expectedMaxPlayers}))
    return false;
  pending_ = Operation::JoinRandomRoom;
  return true;
}

bool Client::LeaveRoom(bool becomeInactive) {
  if (!room_ || leaving_) {
    log_.Error("cannot leave: not in a room");
    return false;
  }
  if (offline_)
    incoming_.push_back(ServerMessage(LeftRoom{}));
  else if (!SendToServer(LeaveRoomRequest{becomeInactive}))
    return false;
  // The room stays in place until the answer is delivered; meanwhile this flag turns away a second
  // leave and, online, other room requests.
  leaving_ = true;
  return true;
}

void Client::SetRoomFlag(RoomFlag flag, bool value) {
  if (!room_) return log_.Error("cannot change a room flag: not in a room");
  (flag == RoomFlag::Visible ? room_->info.visible : room_->info.open) = value;
  if (Online()) SendToServer(SetRoomFlagRequest{flag, value});
}

// ---- properties

bool Client::SetRoomProperties(const Properties& values, const Properties& expected, WriteDone done) {
  return SetProperties(0, values, expected, std::move(done));
}

bool Client::SetLocalPlayerProperties(const Properties& values, const Properties& expected, WriteDone done) {
  return SetProperties(actor_, values, expected, std::move(done));
}

// Actor 0 means the room's own table; any other actor must be in the room, because at() throws for
// a missing one. A write with `expected` values is conditional: it takes effect only if the table
// still holds them.
bool Client::SetProperties(int actor, const Properties& values, const Properties& expected, WriteDone done) {
  if (!room_) {
    log_.Error("cannot write properties: not in a room");
    return false;
  }
  Properties& table = actor == 0 ? room_->info.properties : room_->players.at(actor).properties;
  // The answer carries this number back, which ties it to the callback kept in writes_.
  int request = nextRequest_++;
  if (offline_) {
    if (table.Matches(expected)) {
      incoming_.push_back(ServerMessage(PropertiesChanged{actor, values, actor_, request}));
    } else {
      PropertiesRefused refused{actor, request, {}};
      // The refusal reports what the table holds now for each expected key, with an empty Value
      // for a key it lacks.
      for (const auto& [key, value] : expected.entries()) refused.current.Set(key, table.Find(key) ? *table.Find(key) : Value{});
      incoming_.push_back(ServerMessage(std::move(refused)));
    }
  } else if (!SendToServer(SetPropertiesRequest{actor, values, expected, request})) {
    return false;
  }
  if (done) writes_[request] = std::move(done);
  // An unconditional write shows locally at once. A conditional one may be refused, so the table
  // is left alone until the answer comes.
  if (expected.empty()) table.Merge(values);
  return true;
}

// ---- views

bool Client::IsNetworkTemplate(const std::string& name) const { return IsRegisteredTemplate(templates_, name); }

// Each actor numbers its views in a block of its own, so clients can pick ids without asking the
// server. If a block were 1000 wide, actor 2 would use 2001 to 2999 and then start again at 2001,
// passing over ids still in use. Gives 0 when the whole block is taken.
int Client::AllocateView() {
  int block = room_ ? actor_ : 1;
  for (int tries = 1; tries < kViewsPerActor; ++tries) {
    int view = block * kViewsPerActor + nextViewIndex_;
    nextViewIndex_ = nextViewIndex_ % (kViewsPerActor - 1) + 1;
    if (!views_.Contains(view)) return view;
  }
  return 0;
}

int Client::Instantiate(const std::string& templateName, const glm::vec3& position, const glm::quat& rotation,
                        bool roomObject, bool transferable) {
  if (!IsNetworkTemplate(templateName)) {
    log_.Error("cannot instantiate \"" + templateName + "\": not a networked template");
    return 0;
  }
  if (roomObject && !LocalPlay() && !IsMasterClient()) {
    log_.Error("cannot instantiate \"" + templateName + "\" as a room object: not the master client");
    return 0;
  }
  int view = AllocateView();
  if (view == 0) {
    log_.Error("cannot instantiate \"" + templateName + "\": no free view id");
    return 0;
  }
  int owner = roomObject ? 0 : (room_ ? actor_ : 1);
  NetObject object{view, templateName, position, rotation, owner, owner, transferable, ServerTime()};
  if (!LocalPlay() && !SendToServer(InstantiateRequest{view, templateName, position, rotation, roomObject, transferable}))
    return 0;
  // The object appears here without waiting for the server, but only after the request was sent.
  // It enters the table before the listener is called, so the listener can already look it up.
  views_.Put(object);
  if (listener_) listener_->OnInstantiate(object);
  return view;
}

void Client::Destroy(int view) {
  if (!views_.Contains(view)) return log_.Error("cannot destroy view " + std::to_string(view) + ": not a networked object");
  if (!LocalPlay()) {
    if (!IsMine(view) && !IsMasterClient())
      return log_.Error("cannot destroy view " + std::to_string(view) + ": it is not this client's");
    SendToServer(DestroyRequest{view});
  }
  // Erased first, so the listener finds the view already gone when it is told.
  views_.Erase(view);
  if (listener_) listener_->OnDestroy(view);
}

// False only when the room has already removed this scene object. An id out of range is logged and
// not registered, yet gives true. Scene ids stay below kViewsPerActor, beneath the blocks
// AllocateView hands out.
bool Client::RegisterSceneView(int view) {
  if (view <= 0 || view >= kViewsPerActor) {
    log_.Error("scene view id " + std::to_string(view) + " is outside 1.." + std::to_string(kViewsPerActor - 1));
    return true;
  }
  if (room_ && removedSceneViews_.count(view)) return false;
  views_.Put(NetObject{view, {}, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), 0, 0, false, 0.0});
  return true;
}

const NetObject* Client::FindView(int view) const {
  const ViewTable::Entry* e = views_.Find(view);
  return e ? e->object.get() : nullptr;
}

// 0 stands both for an unknown view and for one that the room owns.
int Client::OwnerOf(int view) const {
  const ViewTable::Entry* e = views_.Find(view);
  return e ? e->owner : 0;
}

int Client::ControllerOf(int view) const { return LocalPlay() ? (room_ ? actor_ : 1) : Controller(OwnerOf(view)); }

// In local play every id counts as this client's, even one not in the table; otherwise an unknown
// view is nobody's.
bool Client::IsMine(int view) const {
  if (LocalPlay()) return true;
  const ViewTable::Entry* e = views_.Find(view);
  return e && Controller(e->owner) == actor_;
}

void Client::RequestOwnership(int view) {
  if (LocalPlay()) return;
  const NetObject* o = FindView(view);
  if (!o || !o->transferable)
    return log_.Error("cannot take over view " + std::to_string(view) + ": it cannot change hands");
  // This only asks; the recorded owner does not change here.
  if (o->owner != actor_) SendToServer(OwnershipRequest{view});
}

// ---- calls

void Client::RunLocally(int view, const std::string& method, const Args& args) {
  if (listener_) listener_->OnRpc(view, method, args, MessageInfo{PlayerId{room_ ? actor_ : 1}, ServerTime(), view});
}

bool Client::Rpc(int view, const std::string& method, Target target, const Args& args, Delivery delivery) {
  if (target == Target::Player) {
    log_.Error("remote call \"" + method + "\": a call to one player names the player (RpcTo)");
    return false;
  }
  // With nobody else to reach, a call that goes via the server is queued and runs at delivery, one
  // for the others runs nowhere, and the rest run at once.
  if (LocalPlay()) {
    if (IsViaServer(target))
      incoming_.push_back(ServerMessage(RpcEvent{view, method, args, room_ ? actor_ : 1, ServerTime()}));
    else if (target != Target::Others)
      RunLocally(view, method, args);
    return true;
  }
  if (IsBuffered(target)) delivery = Delivery::Reliable;
  if (!SendToServer(RpcRequest{view, method, target, 0, args}, delivery)) return false;
  // Runs after the send, so a call that cannot be encoded runs nowhere. Targets that go via the
  // server are not run here.
  if (target == Target::All || target == Target::AllBuffered) RunLocally(view, method, args);
  return true;
}

bool Client::RpcTo(int view, const std::string& method, int actor, const Args& args) {
  if (LocalPlay()) {
    // Even a call to oneself waits in the queue. One to any other actor is dropped, and still
    // returns true.
    if (actor == (room_ ? actor_ : 1))
      incoming_.push_back(ServerMessage(RpcEvent{view, method, args, actor, ServerTime()}));
    return true;
  }
  return SendToServer(RpcRequest{view, method, Target::Player, actor, args});
}

// ---- time, streams and the frame's update

double Client::ServerTime() const {
  if (offline_) return clock_() - offlineEpoch_;
  // Reads 0 until a Welcome or Pong has set the offset.
  return timeSynced_ ? clock_() + timeOffset_ : 0.0;
}

void Client::Update() {
  Pump();
  while (!paused_ && !incoming_.empty()) {
    // Taken off the queue before delivery, because a handler may add to the queue or clear it. A
    // handler that pauses the client leaves the remaining messages waiting in order.
    Incoming in = std::move(incoming_.front());
    incoming_.pop_front();
    Deliver(in);
  }
  if (Online() && welcomed_) {
    double now = clock_();
    if (now >= nextPingTime_) {
      SendToServer(net::Ping{now});
      nextPingTime_ = now + kPingInterval;
    }
    if (room_ && now >= nextStreamTime_) {
      double interval = 1.0 / sendRate_;
      // At 10 sends a second, one due at 5.00 but made at 5.03 sets the next for 5.10, which keeps
      // the average rate. After a stall until 5.25 the next is at 5.35, so missed sends do not
      // come in a burst.
      nextStreamTime_ = now - nextStreamTime_ < interval ? nextStreamTime_ + interval : now + interval;
      SendStreams();
    }
  }
  if (transport_) transport_->Flush();
}

void Client::SetFocus(glm::vec3 at, glm::vec3 forward) {
  // To a hundredth of a radian, so a still player's batches stay as they were.
  float heading = std::round(std::atan2(forward.x, forward.z) * 100.0f) / 100.0f;
  // A heading that is NaN would never equal the one last sent, and so would look like a change at
  // every send.
  focus_ = Focus{at, std::isfinite(heading) ? heading : 0.0f};
}

void Client::SendStreams() {
  if (!listener_) return;
  // The batch, its updates and their values are written over at every send, so they keep their room.
  auto& batch = std::get<StreamBatch>(streamBatch_);
  batch.hasFocus = focus_.has_value();
  batch.focus = focus_ ? focus_->at : glm::vec3(0.0f);
  batch.heading = focus_ ? focus_->heading : 0.0f;
  std::size_t used = 0;
  auto send = [&] {
    // Cuts off slots left from an earlier, longer batch, which would otherwise be sent again.
    batch.updates.resize(used);
    SendToServer(streamBatch_);
    used = 0;
  };
  streamed_.clear();
  for (std::size_t i = 0, next = 0; i < views_.size(); i = next) {
    next = i + 1;
    int view = views_[i].view;
    if (!LocalPlay() && Controller(views_[i].owner) != actor_) continue;
    streamValues_.clear();
    auto changes = views_.Changes();
    listener_->WriteStream(view, streamValues_);
    // The game may make or remove objects while it writes: the walk goes on after this view.
    if (views_.Changes() != changes) next = views_.IndexAfter(view);
    // A view that skips an update (its owner sends it less often) keeps its place in the sequence.
    if (streamSender_.Knows(view) || !streamValues_.empty()) streamed_.push_back(view);
    if (streamValues_.empty()) continue;
    if (used == batch.updates.size()) batch.updates.emplace_back();
    StreamUpdate& update = batch.updates[used];
    // A view with nothing to send leaves `used` as it is, so the next view writes over the same
    // slot.
    if (!streamSender_.Next(view, streamValues_, update)) continue;
    update.thinnedFarAway = thinnedViews_.count(view) > 0;
    if (++used == kUpdatesPerBatch) send();
  }
  // With nothing changed an empty batch still goes, a few bytes that tell the server this client is there as
  // often as its streams did, or where its player has gone.
  if (used > 0 || !streamed_.empty() || focus_ != sentFocus_) send();
  sentFocus_ = focus_;
  // Forgets the sequences of views that are no longer streamed from here.
  streamSender_.KeepOnly(streamed_);
}

void Client::Pump() {
  TransportEvent event;
  while (transport_ && transport_->Poll(event)) {
    switch (event.kind) {
      case TransportEvent::Kind::Connected:
        SendToServer(Hello{kProtocolVersion, region_, gameVersion_, nickname_});
        break;
      case TransportEvent::Kind::Disconnected:
        transport_.reset();
        // A refusal received earlier explains the drop better than a plain lost connection.
        incoming_.push_back(LinkDown{refusal_.empty() ? "connection lost" : refusal_});
        return;
      case TransportEvent::Kind::Received: {
        bytesReceived_ += event.data.size();
        std::string error;
        auto message = DecodeServerMessage(event.data, error);
        if (!message) {
          log_.Error("dropped a malformed message from the server: " + error);
          // Leaves only the switch: one unreadable message is skipped and polling goes on.
          break;
        }
        double now = clock_();
        // The clock is kept up to date as messages arrive, paused queue or not.
        if (auto* pong = std::get_if<Pong>(&*message)) {
          double sample = std::max(0.0, now - pong->clientTime);
          rtt_ = timeSynced_ && rtt_ > 0.0 ? 0.8 * rtt_ + 0.2 * sample : sample;
          // Takes the reply to have spent half the round trip on its way. A ping sent at 10.0 and
          // answered at 10.2 with server time 50.0 gives an offset of 50.0 + 0.1 - 10.2 = 39.9, so
          // the server's clock now reads 50.1.
          timeOffset_ = pong->serverTime + sample / 2.0 - now;
          timeSynced_ = true;
        } else if (auto* refused = std::get_if<Refused>(&*message)) {
          refusal_ = refused->reason;
          log_.Error("the server refused the connection: " + refusal_);
        } else {
          if (auto* welcome = std::get_if<Welcome>(&*message); welcome && !timeSynced_) {
            // A first estimate that leaves out the travel time; the next Pong replaces it.
            timeOffset_ = welcome->serverTime - now;
            timeSynced_ = true;
          }
          incoming_.push_back(std::move(*message));
        }
        break;
      }
    }
  }
}

}  // namespace platform::net
