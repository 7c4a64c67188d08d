/*
 * Runs the rooms of connected peers: Service polls the transport, Handle decodes each message and
 * passes it to the On overload for its type, which checks it, changes a lobby or room and relays
 * the result. A peer's Hello must come first, because it sets the lobby that later handlers use
 * unchecked. Peers, rooms and lobbies point at each other without owning, so a peer leaves its
 * room before it is deleted, and a lobby outlasts its peers and rooms. Joiners get the room's
 * present state replayed from its buffer, removed scene views and streams. Changes to listings
 * mark a lobby dirty, and the lists go out after the reads of a pass.
 */
#include "platform/net/room_server.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "platform/net/room_buffer.h"
#include "platform/net/room_streams.h"
#include "platform/net/send_budget.h"
#include "platform/net/stream_thinning.h"
#include "platform/net/template_names.h"

namespace platform::net {

namespace {

constexpr std::array<std::string_view, 6> kRegions = {"eu", "us", "asia", "jp", "au", "ru"};
// A client pings every second; one the server has heard nothing from for this long has lost its connection.
// It is well above the longest frame a client stalls for, a map's load on a slow device.
constexpr double kPeerTimeoutSeconds = 10;
constexpr double kMaxReadSeconds = 0.005;
constexpr double kSilenceCheckSeconds = 0.25;
// A thinned view heard nothing of for this long has come to rest: receivers spared its last updates get its state.
constexpr double kQuietStreamSeconds = 0.75;

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Writes the value out and counts the bytes, so limits apply to the encoded size and not to the
// size in memory.
template <class T>
std::size_t EncodedSize(const T& value) {
  Writer w;
  w(value);
  return w.Take().size();
}

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const glm::quat& q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

}  // namespace

// One connection's state. Lobby and room are borrowed pointers; outside a room, room is null and
// actor is 0, and LeaveRoom resets both together.
struct RoomServer::Peer {
  PeerId id = 0;
  std::string address;
  SendBudget budget{0.0};
  std::size_t overBudget = 0;  // messages dropped since it last kept to its budget
  std::optional<Focus> focus;  // where its player is, as its last stream batch said
  bool welcomed = false;
  std::string nickname, userId;
  Lobby* lobby = nullptr;
  Room* room = nullptr;
  int actor = 0;
  double lastHeard = 0;  // on the transport's clock
  // Stays set until the list bucket allows a send, so a change that comes too soon after the last
  // list is delayed and not lost.
  bool listDue = false;
  Bucket lists{kRoomListsPerSecond, kRoomListBurst, 0.0};

  std::string Label() const { return nickname.empty() ? "peer " + std::to_string(id) : nickname; }
};

// A room belongs to its lobby's map and lives while it has an active player. A player who left as
// inactive keeps its entry in players, with peer 0, so code that sends must skip such entries.
struct RoomServer::Room {
  struct Player {
    PeerId peer = 0;
    PlayerInfo info;
  };
  std::string name;
  Lobby* lobby = nullptr;
  std::string creatorAddress;
  // Grows with each room created, so it gives lists and random joins an oldest-first order that
  // the map, sorted by name, cannot.
  std::uint64_t seq = 0;
  int maxPlayers = kMaxPlayersPerRoom;
  bool visible = true, open = true;
  std::string password;
  Properties properties;
  std::vector<std::string> lobbyKeys;
  std::map<int, Player> players;
  // Counts up and is not reused within the room, so an actor number or a view range derived from
  // it cannot pass to a later player. Starting at 1 leaves 0 free to mean the room itself or
  // nobody.
  int nextActor = 1;
  int master = 0;
  // Each object here has a matching instantiation in buffer. The replay to a joiner looks objects
  // up by the buffer's views and would throw if one were missing, so add and remove them together.
  std::map<int, NetObject> objects;
  RoomBuffer buffer;
  std::set<int> removedSceneViews;  // objects of the scene the master destroyed, gone for joiners too
  RoomStreams streams;

  int ActiveCount() const {
    return static_cast<int>(std::count_if(players.begin(), players.end(), [](auto& p) { return !p.second.info.inactive; }));
  }
  bool IsActive(int actor) const {
    auto it = players.find(actor);
    return it != players.end() && !it->second.info.inactive;
  }
  // Inactive players do not count, so a room may hold more entries in players than maxPlayers;
  // MakeRoomForJoiner bounds the total.
  bool Full() const { return ActiveCount() >= maxPlayers; }
  // The map is ordered by actor number, so the first active entry is the lowest, which is also the
  // player who entered earliest. Gives 0 when nobody is active.
  int LowestActive() const {
    for (auto& [actor, p] : players)
      if (!p.info.inactive) return actor;
    return 0;
  }
  // The lobby sees just the properties named in lobbyKeys, while members get the whole table. The
  // password itself is not included, just whether there is one.
  RoomInfo Info(bool forLobby) const {
    return {name, ActiveCount(), maxPlayers, open, visible, !password.empty(),
            forLobby ? properties.Only(lobbyKeys) : properties};
  }
};

// Players meet only within one region and game version. The peers count includes those in rooms,
// whereas members holds those who should receive room lists.
struct RoomServer::Lobby {
  std::string region, version;
  std::map<std::string, std::unique_ptr<Room>> rooms;
  std::set<PeerId> members;  // in the lobby, not in a room
  int peers = 0;             // connected to this region and version
  bool dirty = false;
};

RoomServer::RoomServer(ServerTransport& transport, Log& log, RoomServerOptions options)
    : transport_(transport), log_(log), options_(std::move(options)), start_(transport.Now()) {}

RoomServer::~RoomServer() = default;

// Seconds since this server was constructed, the time put into messages and streams. Timeouts and
// budgets use the transport's own clock instead, so the two must not be compared.
double RoomServer::Time() const { return transport_.Now() - start_; }

std::size_t RoomServer::RoomCount() const {
  std::size_t n = 0;
  for (auto& [key, lobby] : lobbies_) n += lobby->rooms.size();
  return n;
}

void RoomServer::Service() {
  // A pass reads for a bounded time, so what it relays goes out even while more keeps arriving.
  TransportEvent event;
  double until = transport_.Now() + kMaxReadSeconds;
  while (transport_.Now() <= until && transport_.Poll(event)) Handle(event);
  if (double now = transport_.Now(); now >= nextSilenceCheck_) {
    // Peers are scanned at most four times a second, so a silent one can outlast the 10 s limit by
    // about a quarter second or a pass.
    nextSilenceCheck_ = now + kSilenceCheckSeconds;
    DropSilentPeers();
  }
  // These steps follow the reads, so many changes in one pass lead to one room list per member,
  // and the flush covers all that was queued.
  SendOwedStreams();
  SendRoomLists();
  DropEmptyLobbies();
  transport_.Flush();
}

// Each member gets the list when it enters the lobby and after changes, at the rate of its list bucket.
void RoomServer::SendRoomLists() {
  double now = transport_.Now();
  for (auto& [key, lobby] : lobbies_) {
    std::set<PeerId> to;
    for (PeerId member : lobby->members) {
      Peer& p = *peers_.at(member);
      // The lobby's flag is copied to each member before it is cleared below. Without that, a
      // member whose bucket is empty in this pass would miss the change altogether.
      p.listDue = p.listDue || lobby->dirty;
      if (!p.listDue || !p.lists.Fits(now, 1.0)) continue;
      p.listDue = false;
      p.lists.Take(1.0);
      to.insert(member);
    }
    lobby->dirty = false;
    SendRoomList(*lobby, to);
  }
}

void RoomServer::DropEmptyLobbies() {
  // Peers and rooms keep raw pointers to their lobby, so it may go only when it has neither.
  std::erase_if(lobbies_, [](const auto& entry) { return entry.second->peers == 0 && entry.second->rooms.empty(); });
}

void RoomServer::Handle(const TransportEvent& event) {
  using Kind = TransportEvent::Kind;
  if (event.kind == Kind::Connected) {
    // A refused peer gets no entry in peers_, so anything it still sends, and its disconnection,
    // is ignored by the lookup below and does not release a count it was not given.
    if (!Admit(event)) return;
    auto& peer = peers_[event.peer];
    peer = std::make_unique<Peer>();
    peer->id = event.peer;
    peer->address = event.address;
    peer->lastHeard = transport_.Now();
    peer->budget = SendBudget(peer->lastHeard);
    peer->lists = Bucket(kRoomListsPerSecond, kRoomListBurst, peer->lastHeard);
    return;
  }
  auto it = peers_.find(event.peer);
  if (it == peers_.end()) return;
  Peer& peer = *it->second;
  if (event.kind == Kind::Disconnected) return Forget(peer);
  // Set before the budget check, so a peer that sends too much is still heard from and does not
  // time out while its messages are dropped.
  peer.lastHeard = transport_.Now();
  // Checked on the raw size before decoding, so messages over the budget cost no parsing.
  if (!WithinBudget(peer, event.data.size())) return;
  std::string error;
  auto message = DecodeClientMessage(event.data, error);
  if (!message) return Drop(peer, "a malformed message", error);
  // The other handlers use the peer's lobby without a null check, and only Hello sets it.
  if (!peer.welcomed && !std::holds_alternative<Hello>(*message)) return Drop(peer, MessageName(*message), "no hello yet");
  std::visit(
      [&](const auto& m) {
        // Calls are relayed on the channel they arrived on, so this handler alone needs to know
        // the delivery.
        if constexpr (std::is_same_v<std::decay_t<decltype(m)>, RpcRequest>) On(peer, m, event.delivery);
        else On(peer, m);
      },
      *message);
}

bool RoomServer::Admit(const TransportEvent& event) {
  // Creates a zero count for a new address. With a limit of 2, the third connection finds 2 held
  // and is refused without being counted.
  AddressHold& hold = addresses_[event.address];
  if (hold.peers < options_.maxPeersPerAddress) {
    ++hold.peers;
    return true;
  }
  std::string refusal = event.address + " already holds " + std::to_string(options_.maxPeersPerAddress) + " connections";
  log_.Error("refused peer " + std::to_string(event.peer) + ": " + refusal);
  Send(event.peer, Refused{refusal});
  transport_.Disconnect(event.peer);
  return false;
}

// Gives back what Admit or a room creation counted. The entry stays while either count is above
// zero, since a room can outlive its creator's connection.
void RoomServer::ReleaseAddress(const std::string& address, int peers, int rooms) {
  auto it = addresses_.find(address);
  if (it == addresses_.end()) return;
  it->second.peers -= peers;
  it->second.rooms -= rooms;
  if (it->second.peers <= 0 && it->second.rooms <= 0) addresses_.erase(it);
}

void RoomServer::Forget(Peer& peer) {
  // Leaving comes first, while the peer's id, label and lobby still exist; it may also close the
  // room. The peer is destroyed on the last line, so callers must not touch it afterwards.
  if (peer.room) LeaveRoom(peer, false);
  if (peer.lobby) {
    peer.lobby->members.erase(peer.id);
    --peer.lobby->peers;
    peer.lobby->dirty = true;
  }
  ReleaseAddress(peer.address, 1, 0);
  peers_.erase(peer.id);
}

// A silent peer is gone (its game hangs, or its network went away) even if its transport has not noticed yet.
void RoomServer::DropSilentPeers() {
  double now = transport_.Now();
  // Collected first, because Forget erases from peers_ and would invalidate the loop over it.
  std::vector<Peer*> silent;
  for (auto& [id, peer] : peers_)
    if (now - peer->lastHeard > kPeerTimeoutSeconds) silent.push_back(peer.get());
  for (Peer* peer : silent) {
    log_.Info(peer->Label() + " timed out after " + std::to_string(static_cast<int>(kPeerTimeoutSeconds)) + " s of silence");
    // The entry is gone after Forget, so a disconnection the transport reports later finds no peer
    // and does nothing.
    transport_.Disconnect(peer->id);
    Forget(*peer);
  }
}

void RoomServer::Drop(const Peer& peer, std::string_view what, std::string_view reason) {
  log_.Error("dropped " + std::string(what) + " from " + peer.Label() + ": " + std::string(reason));
}

bool RoomServer::WithinBudget(Peer& peer, std::size_t bytes) {
  if (!peer.budget.Take(transport_.Now(), bytes)) {
    // Only the first drop of a run is logged. If 500 messages in a row are refused, the log gets
    // one line at the start and one with the total of 500 when a message next fits.
    if (peer.overBudget++ == 0)
      Drop(peer, "a message", "over the " + std::to_string(static_cast<int>(kPeerMessagesPerSecond)) + " messages or " +
                                  std::to_string(static_cast<int>(kPeerBytesPerSecond / 1024)) +
                                  " KB a peer may send a second; its messages are dropped until it slows down");
    return false;
  }
  if (peer.overBudget > 0)
    log_.Error("dropped " + std::to_string(peer.overBudget) + " messages from " + peer.Label() + " over its send budget");
  peer.overBudget = 0;
  return true;
}

// ---- sending

void RoomServer::Send(PeerId peer, const ServerMessage& m) {
  // Stream events go out unreliably, as a later update replaces a lost one; all other messages go
  // reliably. A stream that must arrive has to be encoded and sent by its caller, as the catch-up
  // and owed streams are.
  std::string error;
  auto bytes = Encode(m, error);
  if (!bytes) return log_.Error("could not encode a message: " + error);
  transport_.Send(peer, *bytes, std::holds_alternative<StreamEvent>(m) ? Delivery::Unreliable : Delivery::Reliable);
}

void RoomServer::SendToRoom(const Room& room, const ServerMessage& m, int exceptActor) {
  std::string error;
  // Encoded once and the same bytes sent to each receiver, so cost does not grow with the number
  // of players.
  auto bytes = Encode(m, error);
  if (!bytes) return log_.Error("could not encode a message: " + error);
  SendToRoom(room, *bytes, std::holds_alternative<StreamEvent>(m) ? Delivery::Unreliable : Delivery::Reliable, exceptActor);
}

void RoomServer::SendToRoom(const Room& room, const Bytes& bytes, Delivery delivery, int exceptActor) {
  for (auto& [actor, p] : room.players)
    if (actor != exceptActor && !p.info.inactive) transport_.Send(p.peer, bytes, delivery);
}

// Totals cover hidden rooms too, while the list shows visible ones: with three rooms, one of them
// hidden, roomCount is 3 and two are listed.
void RoomServer::SendRoomList(const Lobby& lobby, const std::set<PeerId>& to) {
  if (to.empty()) return;
  RoomListUpdate list;
  std::vector<const Room*> rooms;
  for (auto& [name, room] : lobby.rooms) {
    list.playersInRooms += room->ActiveCount();
    if (room->visible) rooms.push_back(room.get());
  }
  // Sorted before the cut, so when there are too many rooms the oldest stay in the list.
  std::sort(rooms.begin(), rooms.end(), [](const Room* a, const Room* b) { return a->seq < b->seq; });
  if (rooms.size() > kMaxListedRooms) rooms.resize(kMaxListedRooms);
  for (const Room* room : rooms) list.rooms.push_back(room->Info(true));
  list.playersOnline = lobby.peers;
  list.roomCount = static_cast<int>(lobby.rooms.size());
  std::string error;
  auto bytes = Encode(ServerMessage(std::move(list)), error);
  if (!bytes) return log_.Error("could not encode the room list: " + error);
  for (PeerId peer : to) transport_.Send(peer, *bytes, Delivery::Reliable);
}

// ---- lobby and rooms

void RoomServer::On(Peer& p, const Hello& m) {
  if (p.welcomed) return Drop(p, "a second hello", "already connected");
  std::string refusal;
  if (m.protocol != kProtocolVersion)
    refusal = "protocol version " + std::to_string(m.protocol) + " is not " + std::to_string(kProtocolVersion);
  else if (std::find(kRegions.begin(), kRegions.end(), m.region) == kRegions.end())
    refusal = "unknown region " + Quoted(m.region);
  if (!refusal.empty()) {
    log_.Error("refused peer " + std::to_string(p.id) + ": " + refusal);
    Send(p.id, Refused{refusal});
    transport_.Disconnect(p.id);
    // Returns the connection counted by Admit. No lobby has been entered yet, so there is nothing
    // else to undo; p is gone after the erase, hence the return.
    ReleaseAddress(p.address, 1, 0);
    peers_.erase(p.id);
    return;
  }
  p.welcomed = true;
  p.nickname = m.nickname;
  p.userId = "user-" + std::to_string(nextUser_++);
  // None of the accepted regions contains a newline, so two different pairs of region and version
  // cannot give the same key.
  auto& lobby = lobbies_[m.region + '\n' + m.gameVersion];
  if (!lobby) lobby = std::make_unique<Lobby>(Lobby{m.region, m.gameVersion, {}, {}, 0, false});
  p.lobby = lobby.get();
  ++lobby->peers;
  Send(p.id, Welcome{p.userId, Time()});
  EnterLobby(p);
}

void RoomServer::EnterLobby(Peer& p) {
  p.lobby->members.insert(p.id);
  // Marks the lobby for everyone: the new member is owed its first list, and the others' online
  // count has changed.
  p.lobby->dirty = true;
  Send(p.id, LobbyJoined{});
}

void RoomServer::On(Peer& p, const CreateRoomRequest& m) {
  // Refusals made through this are both logged and answered. A name in use is answered without a
  // log line. All checks come before the first change, so a refused creation leaves nothing
  // behind.
  auto fail = [&](FailReason reason, std::string_view why) {
    Drop(p, "a room creation", why);
    Send(p.id, OperationFailed{Operation::CreateRoom, reason});
  };
  if (p.room) return fail(FailReason::InvalidRequest, "already in a room");
  if (m.name.empty()) return fail(FailReason::InvalidRequest, "no room name");
  // Zero passes and is turned into kMaxPlayersPerRoom below.
  if (m.options.maxPlayers < 0 || m.options.maxPlayers > kMaxPlayersPerRoom)
    return fail(FailReason::InvalidRequest, "maximum of " + std::to_string(m.options.maxPlayers) + " players");
  if (p.lobby->rooms.count(m.name)) {
    Send(p.id, OperationFailed{Operation::CreateRoom, FailReason::NameInUse});
    return;
  }
  if (std::string why = TableTooBig(m.options.customProperties, m.options.lobbyKeys, kMaxRoomPropertyBytes); !why.empty())
    return fail(FailReason::InvalidRequest, why);
  // Many connections from one machine would otherwise make as many rooms, each at its own bounds.
  if (addresses_[p.address].rooms >= options_.maxRoomsPerAddress)
    return fail(FailReason::InvalidRequest, "its address already holds " + std::to_string(options_.maxRoomsPerAddress) + " rooms");
  // Charged to the creator's address, which the room copies. When the room closes, that copy tells
  // which count to lower, even if the creator left long before.
  ++addresses_[p.address].rooms;
  auto room = std::make_unique<Room>();
  room->name = m.name;
  room->lobby = p.lobby;
  room->creatorAddress = p.address;
  room->seq = nextRoomSeq_++;
  room->maxPlayers = m.options.maxPlayers == 0 ? kMaxPlayersPerRoom : m.options.maxPlayers;
  room->visible = m.options.visible;
  room->open = m.options.open;
  room->password = m.options.password;
  room->properties.Merge(m.options.customProperties);
  room->lobbyKeys = m.options.lobbyKeys;
  // The room stays where it is when its unique_ptr moves into the map, so this reference remains
  // good.
  Room& r = *room;
  p.lobby->rooms.emplace(m.name, std::move(room));
  log_.Info("room " + Quoted(r.name) + " created by " + p.Label() + " in " + p.lobby->region + " (version " +
            p.lobby->version + ", up to " + std::to_string(r.maxPlayers) + " players" + (r.password.empty() ? "" : ", locked") +
            ")");
  EnterRoom(p, r, true);
}

void RoomServer::On(Peer& p, const JoinRoomRequest& m) {
  auto fail = [&](FailReason reason) { Send(p.id, OperationFailed{Operation::JoinRoom, reason}); };
  if (p.room) return fail(FailReason::InvalidRequest);
  auto it = p.lobby->rooms.find(m.name);
  if (it == p.lobby->rooms.end()) return fail(FailReason::NotFound);
  Room& room = *it->second;
  // The order of the checks decides the answer: a wrong password for a full room is reported as
  // Full, and passwords are compared only when there is a seat.
  if (!room.open) return fail(FailReason::Closed);
  if (room.Full()) return fail(FailReason::Full);
  if (room.password != m.password) {
    log_.Info(p.Label() + " gave a wrong password for room " + Quoted(room.name));
    return fail(FailReason::WrongPassword);
  }
  EnterRoom(p, room, false);
}

// Bounds the player table, inactive entries included. Callers have checked that the active players
// are below maxPlayers, which is at most kMaxPlayersPerRoom, so a table at the bound has an
// inactive entry to give up. The one with the lowest actor number goes, with the objects it
// created.
void RoomServer::MakeRoomForJoiner(Room& room) {
  if (room.players.size() < static_cast<std::size_t>(kMaxPlayersPerRoom)) return;
  auto earliest = std::find_if(room.players.begin(), room.players.end(), [](auto& p) { return p.second.info.inactive; });
  if (earliest == room.players.end()) return;
  int actor = earliest->first;
  log_.Info("room " + Quoted(room.name) + " forgets inactive player " + earliest->second.info.nickname + " (actor " +
            std::to_string(actor) + ") to seat a joiner");
  room.players.erase(actor);
  SendToRoom(room, PlayerLeft{actor, false});
  ReleaseObjects(room, actor);
}

void RoomServer::On(Peer& p, const JoinRandomRequest& m) {
  if (p.room) return Send(p.id, OperationFailed{Operation::JoinRandomRoom, FailReason::InvalidRequest});
  Room* best = nullptr;
  for (auto& [name, room] : p.lobby->rooms) {
    // A random join carries no password, so locked rooms never match.
    if (!room->visible || !room->open || room->Full() || !room->password.empty()) continue;
    if (m.expectedMaxPlayers != 0 && room->maxPlayers != m.expectedMaxPlayers) continue;
    // Matched against the lobby's share of the properties alone, so a room cannot be picked by a
    // property it does not list there.
    if (!room->properties.Only(room->lobbyKeys).Matches(m.expected)) continue;
    // The oldest matching room wins, which fills existing rooms before newer ones.
    if (!best || room->seq < best->seq) best = room.get();
  }
  if (!best) return Send(p.id, OperationFailed{Operation::JoinRandomRoom, FailReason::NoMatch});
  EnterRoom(p, *best, false);
}

// Seats the peer, then sends it RoomJoined before any replayed object or call, so it knows its
// actor number and the players those refer to. The others hear of it before the replay starts, all
// within one call, so no other message is handled in between.
void RoomServer::EnterRoom(Peer& p, Room& room, bool created) {
  MakeRoomForJoiner(room);
  p.lobby->members.erase(p.id);
  p.lobby->dirty = true;
  p.room = &room;
  p.actor = room.nextActor++;
  auto& player = room.players[p.actor];
  player.peer = p.id;
  player.info = {p.actor, p.nickname, p.userId, false, {}};
  // Zero only in a room just created, so the creator becomes master.
  if (room.master == 0) room.master = p.actor;

  RoomJoined joined{created, room.Info(false), room.lobbyKeys, {}, p.actor, room.master};
  // The joiner is already in players, so it finds itself in the list too.
  for (auto& [actor, other] : room.players) joined.players.push_back(other.info);
  Send(p.id, joined);
  SendToRoom(room, PlayerEntered{player.info}, p.actor);
  if (!created)
    log_.Info(p.Label() + " joined room " + Quoted(room.name) + " as actor " + std::to_string(p.actor) + " (" +
              std::to_string(room.ActiveCount()) + " players)");

  // Replay what the room keeps, in the order it was sent, with the objects' current owners.
  for (const auto& entry : room.buffer.entries()) {
    if (entry.call) {
      Send(p.id, *entry.call);
      continue;
    }
    Send(p.id, Instantiated{room.objects.at(entry.view)});
  }
  // Calls buffered for these views were erased with them, and ViewKnown turns away new ones, so
  // nothing replayed above refers to a view destroyed here.
  for (int view : room.removedSceneViews) Send(p.id, Destroyed{view});
  // Where every view stands, reliably and after the objects, so loss never leaves the joiner without them.
  for (const auto& event : room.streams.CatchUp()) {
    std::string error;
    if (auto bytes = Encode(event, error)) transport_.Send(p.id, *bytes, Delivery::Reliable);
    else log_.Error("could not encode a message: " + error);
  }
}

void RoomServer::On(Peer& p, const LeaveRoomRequest& m) {
  if (!p.room) return Drop(p, "a leave request", "not in a room");
  LeaveRoom(p, m.inactive);
  Send(p.id, LeftRoom{});
  EnterLobby(p);
}

void RoomServer::LeaveRoom(Peer& p, bool inactive) {
  // The room and actor are kept in locals because the peer's own fields are cleared before the
  // rest of the work.
  Room& room = *p.room;
  int actor = p.actor;
  p.room = nullptr;
  p.actor = 0;
  room.lobby->dirty = true;
  room.streams.ForgetReceiver(actor);
  // An inactive player keeps its properties and its objects; Controller hands control of those to
  // the master meanwhile. A lost connection comes here through Forget with false, so that player
  // is removed outright.
  if (inactive) {
    auto& info = room.players.at(actor).info;
    info.inactive = true;
    room.players.at(actor).peer = 0;
  } else {
    room.players.erase(actor);
  }
  log_.Info(p.Label() + " left room " + Quoted(room.name) + (inactive ? " as inactive" : "") + " (" +
            std::to_string(room.ActiveCount()) + " players)");
  // Inactive players do not keep a room alive. The erase destroys the room, so nothing may use it
  // afterwards and no one is left to notify.
  if (room.ActiveCount() == 0) {
    log_.Info("room " + Quoted(room.name) + " closed");
    ReleaseAddress(room.creatorAddress, 0, 1);
    room.lobby->rooms.erase(room.name);
    return;
  }
  SendToRoom(room, PlayerLeft{actor, inactive});
  if (!inactive) ReleaseObjects(room, actor);
  if (room.master == actor) {
    // Someone is active at this point, so this is not 0. If actors 1, 2 and 3 are in the room and
    // master 1 leaves, actor 2 takes over.
    room.master = room.LowestActive();
    log_.Info("room " + Quoted(room.name) + " master is now actor " + std::to_string(room.master));
    SendToRoom(room, MasterSwitched{room.master});
  }
}

// ---- properties and flags

void RoomServer::On(Peer& p, const SetPropertiesRequest& m) {
  if (!p.room) return Drop(p, "a property write", "not in a room");
  Room& room = *p.room;
  if (m.actor != 0 && m.actor != p.actor) return Drop(p, "a property write", "players write only their own properties");
  // Actor 0 stands for the room's own table, which any player in the room may write.
  Properties& table = m.actor == 0 ? room.properties : room.players.at(p.actor).info.properties;

  // Merged into a copy, so the size is checked on the final result and a refusal leaves the real
  // table untouched.
  Properties after = table;
  after.Merge(m.values);
  // Lets writers compete without overwriting each other. Two players both expecting round 1 and
  // writing round 2 and round 3 get one success; the second no longer matches and receives the
  // round now stored.
  bool holds = table.Matches(m.expected);
  std::string tooBig = !holds ? std::string()
                       : m.actor == 0 ? TableTooBig(after, room.lobbyKeys, kMaxRoomPropertyBytes)
                                      : TableTooBig(after, {}, kMaxPlayerPropertyBytes);
  if (!holds || !tooBig.empty()) {
    if (holds) Drop(p, "a property write", tooBig);
    // The writer gets the server's values back so its own copy and its retry start from them.
    PropertiesRefused refused{m.actor, m.requestId, {}};
    for (const auto* keys : {&m.values, &m.expected})
      for (const auto& [key, value] : keys->entries()) {
        const Value* now = table.Find(key);
        // A key the table does not hold is answered with an empty Value, so the writer learns that
        // it is absent.
        refused.current.Set(key, now ? *now : Value{});
      }
    return Send(p.id, refused);
  }
  table = std::move(after);
  // Only a write to a key the lobby shows makes the room list outdated.
  if (m.actor == 0 && std::any_of(m.values.entries().begin(), m.values.entries().end(), [&](auto& e) {
        return std::find(room.lobbyKeys.begin(), room.lobbyKeys.end(), e.first) != room.lobbyKeys.end();
      }))
    room.lobby->dirty = true;
  // Goes to the writer as well, with its requestId, so it learns that its write was accepted. It
  // carries the written values and not the whole table.
  SendToRoom(room, PropertiesChanged{m.actor, m.values, p.actor, m.requestId});
}

// Returns why the table is refused, or an empty string when it fits. The lobby's share has its own
// limit because it is repeated in the list sent to each lobby member.
std::string RoomServer::TableTooBig(const Properties& table, const std::vector<std::string>& lobbyKeys,
                                    std::size_t max) const {
  if (table.size() > kMaxProperties) return "the table would exceed " + std::to_string(kMaxProperties) + " keys";
  if (std::size_t bytes = EncodedSize(table); bytes > max)
    return "the table would take " + std::to_string(bytes) + " bytes, over " + std::to_string(max);
  if (std::size_t bytes = EncodedSize(table.Only(lobbyKeys)); bytes > kMaxLobbyPropertyBytes)
    return "the lobby's properties would take " + std::to_string(bytes) + " bytes, over " +
           std::to_string(kMaxLobbyPropertyBytes);
  return {};
}

void RoomServer::On(Peer& p, const SetRoomFlagRequest& m) {
  if (!p.room) return Drop(p, "a room flag", "not in a room");
  Room& room = *p.room;
  if (p.actor != room.master) return Drop(p, "a room flag", "only the master opens, closes, shows or hides the room");
  (m.flag == RoomFlag::Visible ? room.visible : room.open) = m.value;
  room.lobby->dirty = true;
  log_.Info("room " + Quoted(room.name) + " is now " + (m.flag == RoomFlag::Visible ? (m.value ? "visible" : "hidden") : (m.value ? "open" : "closed to joiners")));
  SendToRoom(room, RoomFlagChanged{m.flag, m.value});
}

// Outside a room the name is just stored; EnterRoom copies it into the player's info on the next
// join.
void RoomServer::On(Peer& p, const SetNicknameRequest& m) {
  p.nickname = m.nickname;
  if (!p.room) return;
  p.room->players.at(p.actor).info.nickname = m.nickname;
  SendToRoom(*p.room, NicknameChanged{p.actor, m.nickname}, p.actor);
}

// ---- calls, objects and streams

bool RoomServer::ViewKnown(const Room& room, int view) const {
  // Views from 1 up to kViewsPerActor belong to the scene. The server is not told of them one by
  // one, so each number counts as existing until the master destroys it.
  if (view > 0 && view < kViewsPerActor) return !room.removedSceneViews.count(view);
  return room.objects.count(view) > 0;
}

// An object whose owner is 0 or inactive is controlled by the master. Actor numbers start at 1, so
// IsActive(0) is false.
int RoomServer::Controller(const Room& room, int owner) const { return room.IsActive(owner) ? owner : room.master; }

void RoomServer::On(Peer& p, const RpcRequest& m, Delivery delivery) {
  if (!p.room) return Drop(p, "a remote call", "not in a room");
  Room& room = *p.room;
  if (!ViewKnown(room, m.view)) return Drop(p, "remote call " + Quoted(m.method), "no view " + std::to_string(m.view));
  if (m.target == Target::Player && !room.IsActive(m.targetActor))
    return Drop(p, "remote call " + Quoted(m.method), "no player " + std::to_string(m.targetActor) + " in the room");
  if (std::string why = BreaksRule(room, p, m); !why.empty()) return Drop(p, "remote call " + Quoted(m.method), why);
  // The sender and time are filled in by the server, so a client cannot call in another player's
  // name.
  RpcEvent event{m.view, m.method, m.args, p.actor, Time()};
  std::string error;
  auto bytes = Encode(ServerMessage(event), error);
  if (!bytes) return Drop(p, "remote call " + Quoted(m.method), error);
  ++relayedCalls_;
  // A call that came on the lossy channel leaves on it; what is kept for joiners is never lossy.
  if (IsBuffered(m.target)) delivery = Delivery::Reliable;
  // A full buffer costs only later joiners the call; it is still relayed below to those present.
  if (IsBuffered(m.target) && !room.buffer.AddCall(event, bytes->size(), options_.summedCalls.count(m.method) > 0))
    Drop(p, "the buffering of " + Quoted(m.method),
         "the room keeps no more than " + std::to_string(kMaxBufferedPerRoom) + " calls or " +
             std::to_string(kMaxBufferedBytesPerRoom / 1024) + " KB for later joiners");
  switch (m.target) {
    case Target::All:
    case Target::AllBuffered:
    // The sender gets no copy for these three targets, while the ViaServer targets send the call
    // back to it too.
    case Target::Others: SendToRoom(room, *bytes, delivery, p.actor); break;
    case Target::AllViaServer:
    case Target::AllBufferedViaServer: SendToRoom(room, *bytes, delivery); break;
    // The target was checked to be active above, so the lookup succeeds and its peer is a real
    // connection.
    case Target::Player: transport_.Send(room.players.at(m.targetActor).peer, *bytes, delivery); break;
  }
}

// Returns the objection, or an empty string when the call may pass. Under a rule other than
// MasterOnly, the view's controller may name any player, and others only themselves: actor 3,
// calling on a view that actor 2 controls, may pass player 3 but not player 4.
std::string RoomServer::BreaksRule(const Room& room, const Peer& p, const RpcRequest& m) const {
  auto rule = options_.callRules.find(m.method);
  if (rule == options_.callRules.end()) return {};
  if (rule->second == CallRule::MasterOnly)
    return p.actor == room.master ? std::string() : "only the master sends it";
  auto object = room.objects.find(m.view);
  int controller = object != room.objects.end() ? Controller(room, object->second.owner) : room.master;
  if (controller == p.actor) return {};
  for (const Value& arg : m.args)
    if (auto named = std::get_if<PlayerId>(&arg); named && named->actor != p.actor)
      return "it names player " + std::to_string(named->actor) + ", not its sender";
  return {};
}

void RoomServer::On(Peer& p, const InstantiateRequest& m) {
  if (!p.room) return Drop(p, "an instantiation", "not in a room");
  Room& room = *p.room;
  std::string what = "instantiation of " + Quoted(m.templateName);
  // An empty template list turns this check off.
  if (!options_.networkTemplates.empty() && !IsRegisteredTemplate(options_.networkTemplates, m.templateName))
    return Drop(p, what, "not a networked template");
  // Ties view numbers to their creator, so clients can pick them without asking. If kViewsPerActor
  // were 1000, actor 2 could use 2001 to 2999; 2000 fails on its remainder, and 5 belongs to the
  // scene.
  if (m.view / kViewsPerActor != p.actor || m.view % kViewsPerActor == 0)
    return Drop(p, what, "view " + std::to_string(m.view) + " is outside the sender's range");
  if (room.objects.count(m.view)) return Drop(p, what, "view " + std::to_string(m.view) + " is in use");
  if (m.roomObject && p.actor != room.master) return Drop(p, what, "only the master creates room objects");
  if (!Finite(m.position) || !Finite(m.rotation)) return Drop(p, what, "its position or rotation is not finite");
  if (room.objects.size() >= kMaxObjectsPerRoom)
    return Drop(p, what, "the room holds " + std::to_string(kMaxObjectsPerRoom) + " networked objects");
  // A room object has 0 as creator and owner, so no player's leaving destroys it, and whoever is
  // master controls it.
  int owner = m.roomObject ? 0 : p.actor;
  const NetObject& object = room.objects[m.view] =
      NetObject{m.view, m.templateName, m.position, m.rotation, owner, owner, m.transferable, Time()};
  room.buffer.AddObject(m.view);
  SendToRoom(room, Instantiated{object}, p.actor);
}

// Objects the actor created are destroyed even if another player owns them now. When actor 2
// leaves, an object made by 2 and held by 3 goes, one made by 3 and held by 2 returns to 3, and a
// room object held by 2 returns to owner 0. Views are collected first because removal changes the
// map.
void RoomServer::ReleaseObjects(Room& room, int actor) {
  std::vector<int> created, taken;
  for (auto& [view, o] : room.objects) {
    if (o.creator == actor) created.push_back(view);
    else if (o.owner == actor) taken.push_back(view);
  }
  for (int view : created) {
    RemoveObject(room, view);
    SendToRoom(room, Destroyed{view});
  }
  // Objects it had taken over go back to their creator, or to the room.
  for (int view : taken) {
    auto& o = room.objects.at(view);
    o.owner = o.creator;
    SendToRoom(room, OwnershipChanged{view, o.owner, actor});
  }
}

// Also serves scene views, which have no entry in objects; that erase then does nothing, while
// their streams and buffered calls still go.
void RoomServer::RemoveObject(Room& room, int view) {
  room.objects.erase(view);
  room.streams.Forget(view);
  room.buffer.RemoveView(view);
}

void RoomServer::On(Peer& p, const DestroyRequest& m) {
  if (!p.room) return Drop(p, "a destruction", "not in a room");
  Room& room = *p.room;
  if (m.view > 0 && m.view < kViewsPerActor) {
    if (p.actor != room.master) return Drop(p, "a destruction", "only the master destroys objects of the scene");
    // A repeated destruction ends here, so the room hears of it once.
    if (!room.removedSceneViews.insert(m.view).second) return;
    RemoveObject(room, m.view);
    return SendToRoom(room, Destroyed{m.view}, p.actor);
  }
  auto it = room.objects.find(m.view);
  if (it == room.objects.end()) return Drop(p, "a destruction", "no networked object " + std::to_string(m.view));
  // The master may destroy any object, including one whose active owner is someone else.
  if (p.actor != Controller(room, it->second.owner) && p.actor != room.master)
    return Drop(p, "a destruction", "view " + std::to_string(m.view) + " is not the sender's");
  RemoveObject(room, m.view);
  SendToRoom(room, Destroyed{m.view}, p.actor);
}

void RoomServer::On(Peer& p, const OwnershipRequest& m) {
  if (!p.room) return Drop(p, "an ownership request", "not in a room");
  Room& room = *p.room;
  auto it = room.objects.find(m.view);
  if (it == room.objects.end() || !it->second.transferable)
    return Drop(p, "an ownership request", "view " + std::to_string(m.view) + " cannot change hands");
  auto& o = it->second;
  int previous = o.owner;
  int controller = Controller(room, previous);
  if (previous == p.actor) return;
  // A notice and not a question: ownership changes on the next line without waiting for an answer.
  // When the owner is inactive or the room, the notice goes to the master.
  if (controller != p.actor) Send(room.players.at(controller).peer, OwnershipRequested{m.view, p.actor});
  o.owner = p.actor;
  SendToRoom(room, OwnershipChanged{m.view, p.actor, previous});
}

void RoomServer::On(Peer& p, const StreamBatch& m) {
  if (!p.room) return;
  Room& room = *p.room;
  // A focus with a value that is not finite is ignored, and the last good one stays in use for
  // thinning.
  if (m.hasFocus && Finite(m.focus) && std::isfinite(m.heading)) p.focus = Focus{m.focus, m.heading};
  StreamEvent event{p.actor, Time(), {}};
  std::string foreign;
  for (const auto& update : m.updates) {
    auto it = room.objects.find(update.view);
    // An unknown view gets controller 0, which equals no sender's actor number, so its update is
    // refused.
    int controller = it != room.objects.end() ? Controller(room, it->second.owner)
                                              : (ViewKnown(room, update.view) ? room.master : 0);
    if (controller == p.actor) {
      event.updates.push_back(update);
      // Must come before RelayStreams, which reads the view's count, place and repeats from what
      // is recorded here.
      room.streams.Heard(p.actor, event.time, update);
    } else
      foreign += (foreign.empty() ? "" : ", ") + std::to_string(update.view);
  }
  // One on its way from a view's previous owner is outdated; anything else is a claim.
  if (!foreign.empty()) Drop(p, "streams of views " + foreign, "the sender does not control them");
  if (event.updates.empty()) return;
  ++relayedCalls_;
  RelayStreams(room, event, p.actor);
}

// Sends each receiver the event without the updates it can do without because its player is far
// from the view. When nothing can be thinned, one encoding serves all.
void RoomServer::RelayStreams(Room& room, const StreamEvent& event, int senderActor) {
  // Where the thinned views of this event are whose updates some receivers may skip; whole updates and the
  // repeats of a view that came to rest always go.
  std::map<int, glm::vec3> thinned;
  for (const auto& u : event.updates)
    if (u.thinnedFarAway && !u.whole && !room.streams.Repeated(u.view))
      if (auto at = room.streams.Place(u.view)) thinned.emplace(u.view, *at);
  if (thinned.empty()) return SendToRoom(room, event, senderActor);
  std::optional<Bytes> all;
  for (const auto& [actor, player] : room.players) {
    if (actor == senderActor || player.info.inactive) continue;
    auto peer = peers_.find(player.peer);
    const Peer* to = peer != peers_.end() ? peer->second.get() : nullptr;
    StreamEvent kept{event.sender, event.time, {}};
    for (const auto& u : event.updates) {
      auto at = thinned.find(u.view);
      // A receiver whose focus is unknown skips nothing. With a divider of 3, the view's counts 3
      // and 6 are sent while 4 and 5 are skipped; the count belongs to the view, so no counter per
      // receiver is needed.
      bool skip = at != thinned.end() && to && to->focus &&
                  room.streams.Count(u.view) % ThinningDivider(*to->focus, at->second) != 0;
      // Recorded per receiver, so that SendOwedStreams can later find who missed the last state of
      // a view that came to rest.
      if (at != thinned.end()) skip ? room.streams.Skipped(actor, u.view) : room.streams.Sent(actor, u.view);
      if (!skip) kept.updates.push_back(u);
    }
    // Only a shortened event needs its own encoding. Receivers of the full one share the bytes
    // encoded for the first of them.
    if (kept.updates.size() < event.updates.size()) {
      if (!kept.updates.empty()) Send(player.peer, kept);
      continue;
    }
    std::string error;
    if (!all && !(all = Encode(event, error))) return log_.Error("could not encode a message: " + error);
    transport_.Send(player.peer, *all, Delivery::Unreliable);
  }
}

void RoomServer::SendOwedStreams() {
  // Uses the server's time, not the transport's, because Heard was given times from the same
  // clock.
  double now = Time();
  for (auto& [key, lobby] : lobbies_)
    for (auto& [name, room] : lobby->rooms)
      for (auto& [actor, event] : room->streams.TakeOwed(now, kQuietStreamSeconds)) {
        auto player = room->players.find(actor);
        if (player == room->players.end() || player->second.info.inactive || event.updates.empty()) continue;
        // Reliably: a view at rest sends nothing more that could mend its loss.
        std::string error;
        if (auto bytes = Encode(event, error)) transport_.Send(player->second.peer, *bytes, Delivery::Reliable);
        else log_.Error("could not encode a message: " + error);
      }
}

// Returns the client's own time unchanged, so the client can work out the round trip and the
// server need not remember the ping.
void RoomServer::On(Peer& p, const Ping& m) { Send(p.id, Pong{m.clientTime, Time()}); }

}  // namespace platform::net
