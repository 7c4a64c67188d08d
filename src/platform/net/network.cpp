/*
 * Joins the room client to the game world. Requests from the game are checked here and passed to
 * the client, whose events come back through the listener methods and are applied to objects or
 * sent to the world as messages. FrameStart drives this once per call, while the client's own
 * instantiations and destructions call back inside the request. Two maps tie ids to the world:
 * views_ holds registered views, and copies_ the objects made for instantiated ones.
 */
#include "platform/net/network.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>

#include "platform/net/callbacks.h"
#include "platform/net/room_server.h"
#include "platform/net/udp_transport.h"
#include "platform/resources.h"

namespace platform::net {

namespace {

// The whole list of keys becomes a single argument. Values are left out: the client has merged
// them before the event, so a receiver can read them from the properties.
Args Keys(const Properties& changes) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : changes.entries()) keys.push_back(key);
  return MakeArgs(std::move(keys));
}

Args Failure(FailReason reason) { return MakeArgs(static_cast<int>(reason), std::string(FailReasonName(reason))); }

CallInfo ToCallInfo(const MessageInfo& m) { return CallInfo{m.sender, m.timestamp, m.view}; }

// A view by id without taking a handle to it, for the streams of every frame.
NetworkView* ViewOf(const std::map<int, Ref<NetworkView>>& views, int id) {
  auto it = views.find(id);
  return it == views.end() ? nullptr : it->second.get();
}

}  // namespace

Network::Network(World& world)
    : world_(world), client_(world.log(), [&world] { return world.time().realtimeSinceStartup(); }), localPort_(kDefaultPort) {
  // From here on the client calls into this object; the clock given to it also refers to the
  // world, which must outlive it.
  client_.SetListener(this);
}

Network::~Network() {
  // Detached first, so nothing the client does while members are being destroyed can call back
  // into this object.
  client_.SetListener(nullptr);
}

// ---- connecting

void Network::SetServer(const std::string& region, const std::string& host, std::uint16_t port) {
  servers_[region] = {host, port};
}

bool Network::ConnectToRegion(const std::string& region, const std::string& gameVersion) {
  if (client_.OfflineMode()) {
    world_.log().Error("cannot connect to " + region + " in offline mode");
    return false;
  }
  // A connector, when set, replaces the whole default choice, including the server table and the
  // embedded server.
  auto transport = connector_ ? connector_(region) : DefaultConnection(region);
  if (!transport) return false;
  client_.Connect(std::move(transport), region, gameVersion);
  return true;
}

// Picks the endpoint in order: the server set for the region, then the room server already running
// in this process, then a newly started one on localPort_.
std::unique_ptr<ClientTransport> Network::DefaultConnection(const std::string& region) {
  std::string error;
  Endpoint endpoint{"127.0.0.1", localPort_};
  if (auto it = servers_.find(region); it != servers_.end()) {
    endpoint = it->second;
  } else if (embeddedTransport_) {
    endpoint.port = embeddedTransport_->Port();
  } else {
    // Host the rooms here unless another game on this machine already does.
    embeddedTransport_ = UdpServerTransport::Listen(endpoint.host, endpoint.port, error);
    // If listening fails, the endpoint keeps localPort_ and the client tries whatever holds that
    // port. No embedded server is recorded, so a later connection tries to host again.
    if (embeddedTransport_) {
      endpoint.port = embeddedTransport_->Port();
      embeddedServer_ = std::make_unique<RoomServer>(*embeddedTransport_, world_.log(), hostOptions_);
      world_.log().Info("room server started on localhost port " + std::to_string(endpoint.port));
    }
  }
  auto transport = UdpClientTransport::Connect(endpoint.host, endpoint.port, error);
  if (!transport) world_.log().Error("cannot reach the " + region + " server: " + error);
  return transport;
}

// True when some interface other than loopback is up and has an address. Nothing is sent, so this
// speaks for the local machine only, not for any server. A failed query counts as unreachable.
bool Network::InternetReachable() const {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool reachable = false;
  for (ifaddrs* i = list; i && !reachable; i = i->ifa_next)
    reachable = i->ifa_addr && (i->ifa_flags & IFF_UP) && !(i->ifa_flags & IFF_LOOPBACK);
  freeifaddrs(list);
  return reachable;
}

void Network::FrameStart() {
  // Served before the client updates, so replies sent now can be read in the same frame; what the
  // client sends in Update waits for the next call.
  if (embeddedServer_) embeddedServer_->Service();
  client_.Update();
}

// ---- players

const PlayerInfo* Network::Player(PlayerId id) const {
  // The room is asked first, then the players who left it for good, so an id in a late message
  // still finds its player. The pointer refers to the stored entry and lasts no longer than that
  // does.
  if (const RoomState* room = client_.CurrentRoom())
    if (const PlayerInfo* p = room->Player(id.actor)) return p;
  auto it = departed_.find(id.actor);
  return it == departed_.end() ? nullptr : &it->second;
}

// Inactive players are included, as the room keeps them. The pointers lead into the room state, so
// use them at once rather than keep them across updates.
std::vector<const PlayerInfo*> Network::Players() const {
  std::vector<const PlayerInfo*> players;
  if (const RoomState* room = client_.CurrentRoom())
    for (const auto& [actor, p] : room->players) players.push_back(&p);
  return players;
}

PlayerId Network::MasterClient() const {
  const RoomState* room = client_.CurrentRoom();
  return PlayerId{room ? room->master : 0};
}

Ref<GameObject> Network::TagObject(PlayerId id) const {
  auto it = tags_.find(id.actor);
  return it == tags_.end() ? nullptr : it->second;
}

// ---- networked objects

Ref<GameObject> Network::Instantiate(const std::string& templateName, vec3 position, quat rotation, bool roomObject) {
  auto original = world_.resources().Load<Template>(templateName);
  if (!original) {
    world_.log().Error("cannot instantiate \"" + templateName + "\": no such template");
    return nullptr;
  }
  // Checked before anything is requested: without a view the object could not be given an id.
  auto view = original->root().GetComponentInChildren<NetworkView>(true);
  if (!view) {
    world_.log().Error("cannot instantiate \"" + templateName + "\" over the network: it has no network view");
    return nullptr;
  }
  // The client calls OnInstantiate before its own call returns, and that leaves the new object in
  // lastCopy_. Emptying it first makes a failed request return null instead of an earlier object.
  lastCopy_ = nullptr;
  client_.Instantiate(templateName, position, rotation, roomObject, view->ownershipTransfer == OwnershipTransfer::Takeover);
  // The exchange hands the object over and leaves no handle to it behind.
  return std::exchange(lastCopy_, nullptr);
}

void Network::Destroy(GameObject& object) {
  // Only the instantiated object itself matches, not a child of it. The loop is left with the
  // call, which matters because OnDestroy may erase this very entry from copies_ before the call
  // returns.
  for (const auto& [view, copy] : copies_)
    if (copy.get() == &object) return client_.Destroy(view);
  world_.log().Error("cannot destroy \"" + object.name() + "\" over the network: it was not instantiated over it");
}

void Network::DestroySceneObject(GameObject& object) {
  // The scene view must sit on this very object; one on a child does not count.
  for (const auto& [id, view] : views_)
    if (view && view->isSceneView() && &view->gameObject() == &object) return client_.Destroy(id);
  world_.log().Error("cannot destroy \"" + object.name() + "\" over the network: it has no view of the scene");
}

Ref<NetworkView> Network::FindView(int viewId) const {
  auto it = views_.find(viewId);
  return it == views_.end() ? nullptr : it->second;
}

void Network::Register(NetworkView& view) {
  if (view.viewID <= 0) {
    // Offline games make local copies of networked templates, which never get an id.
    if (client_.InRoom()) world_.log().Error("the network view of \"" + view.name() + "\" has no view id");
    return;
  }
  // The first view to take an id keeps it, and registering the same view again is harmless. An
  // entry whose handle is empty does not count as taken and is overwritten below.
  if (auto other = FindView(view.viewID); other && other.get() != &view) {
    world_.log().Error("view id " + std::to_string(view.viewID) + " of \"" + view.name() + "\" is already \"" +
                       other->name() + "\"'s");
    return;
  }
  // The room may have destroyed this view before the scene was loaded here; the object then goes
  // too and is never entered.
  if (view.isSceneView() && !client_.RegisterSceneView(view.viewID)) return world_.Destroy(view.gameObject());
  views_[view.viewID] = Ref<NetworkView>(&view);
}

void Network::Unregister(NetworkView& view) {
  auto it = views_.find(view.viewID);
  // If two views carry id 12, the second was refused by Register, and its removal must not take
  // out the first one's entry. An entry with an empty handle belongs to nobody and may go.
  if (it == views_.end() || (it->second && it->second.get() != &view)) return;
  views_.erase(it);
  // Only scene views are registered with the client from here; instantiated ones stay in its table
  // until they are destroyed or the room is cleared.
  if (view.isSceneView()) client_.ForgetView(view.viewID);
}

void Network::OnInstantiate(const NetObject& o) {
  auto original = world_.resources().Load<Template>(o.templateName);
  if (!original) {
    world_.log().Error("cannot create \"" + o.templateName + "\" for view " + std::to_string(o.view) + ": no such template");
    return;
  }
  // The copy is made under an inactive parent, so it stays asleep until its view knows its id.
  if (!staging_) {
    // Made at first need and kept for later copies.
    GameObject& staging = world_.CreateObject("network staging");
    staging.SetActive(false);
    staging_ = Ref<GameObject>(&staging);
  }
  GameObject& copy = world_.Instantiate(*original, o.position, o.rotation, &staging_->transform());
  auto view = copy.GetComponentInChildren<NetworkView>(true);
  if (!view) {
    world_.log().Error("\"" + o.templateName + "\" has no network view; its copy is dropped");
    world_.DestroyImmediate(copy);
    return;
  }
  // The id must be set while the copy still sleeps, since Register turns away a view without one.
  view->viewID = o.view;
  // Entered before the copy wakes, so code that runs on waking can already have it destroyed
  // through Destroy, which searches copies_.
  copies_[o.view] = Ref<GameObject>(&copy);
  lastCopy_ = Ref<GameObject>(&copy);
  // Leaving the inactive parent is what wakes the copy, so this comes last.
  copy.transform().SetParent(nullptr, true);
}

void Network::OnDestroy(int view) {
  // Scene objects are found through their registered view, instantiated ones through copies_.
  if (auto placed = FindView(view); placed && placed->isSceneView()) return world_.Destroy(placed->gameObject());
  auto it = copies_.find(view);
  if (it == copies_.end()) return;
  // The object may already be gone from the world; the entry is removed either way.
  if (it->second) world_.Destroy(*it->second);
  copies_.erase(it);
}

// ---- calls and streams

void Network::OnRpc(int viewId, const std::string& method, const Args& args, const MessageInfo& info) {
  auto view = FindView(viewId);
  if (!view) {
    world_.log().Info("remote call \"" + method + "\" for view " + std::to_string(viewId) + ", which is not here");
    return;
  }
  CallInfo call = ToCallInfo(info);
  bool answered = false, fitted = false;
  // Receivers are collected before any is called, because a call may add or remove components and
  // upset the walk. Each handle is tested again below, as an earlier receiver may have destroyed a
  // later one.
  std::vector<Ref<Behaviour>> receivers;
  for (const auto& c : view->gameObject().components())
    if (c->alive() && c->type().Answers(method)) receivers.emplace_back(c.get());
  for (auto& r : receivers) {
    if (!r) continue;
    answered = true;
    // Deliver stands on the left so that it runs for each receiver; the other way round, the first
    // success would skip the rest.
    fitted = r->type().Deliver(*r, method, args, call) || fitted;
  }
  // One fitting receiver is enough to keep this quiet, and a method that no component answers is
  // not reported at all.
  if (answered && !fitted)
    world_.log().Error("remote call \"" + method + "\" on view " + std::to_string(viewId) + " from actor " +
                       std::to_string(info.sender.actor) + ": no receiver takes these arguments");
}

void Network::Serialize(NetworkView& view, bool writing, Args& values, const MessageInfo& info) {
  Stream stream(writing, values);
  CallInfo call = ToCallInfo(info);
  // The list is kept between calls for its room, and taken while in use: reading one view may lead to another.
  auto observers = std::move(observers_);
  // The list taken over still holds the previous call's entries; clearing drops them but keeps the
  // room.
  observers.clear();
  // Most of a view's components observe nothing: their type answers that without a cast.
  for (const auto& c : view.gameObject().components())
    if (auto* o = c->alive() ? detail::As<StreamObserver>(c.get()) : nullptr) observers.emplace_back(c.get(), o);
  // Observers run in component order on both sides, so values line up only if the reading object
  // has the same observers in the same order. The plain observer pointer is good only while its
  // component lives, hence the test of the handle.
  for (auto& [component, observer] : observers)
    if (component) observer->OnSerializeNetworkView(stream, call);
  observers_ = std::move(observers);
}

void Network::WriteStream(int viewId, Args& values) {
  // For a view not registered here the values stay empty, and so nothing is sent.
  if (NetworkView* view = ViewOf(views_, viewId))
    Serialize(*view, true, values, MessageInfo{LocalPlayer(), client_.ServerTime(), viewId});
}

void Network::OnStream(int viewId, const Args& values, const MessageInfo& info) {
  if (NetworkView* view = ViewOf(views_, viewId)) {
    // A stream works on a list it may change, while the received one is const.
    Args copy = values;
    Serialize(*view, false, copy, info);
  }
}

// ---- the client's events, as messages to the world

void Network::Notify(const char* message, const Args& args) { world_.SendToAll(message, args); }

void Network::OnConnected() { Notify(kOnConnected); }
void Network::OnJoinedLobby() { Notify(kOnJoinedLobby); }
void Network::OnRoomListUpdate() { Notify(kOnRoomListUpdate); }
void Network::OnCreatedRoom() { Notify(kOnCreatedRoom); }

void Network::OnJoinedRoom() {
  // Players who left an earlier room must not answer for actor numbers of this one.
  departed_.clear();
  Notify(kOnJoinedRoom);
}

void Network::OnLeftRoom() {
  // Both are emptied before the message, so its receivers can no longer look up the old room's
  // departed players or tags.
  departed_.clear();
  tags_.clear();
  Notify(kOnLeftRoom);
}

void Network::OnCreateRoomFailed(FailReason reason) { Notify(kOnCreateRoomFailed, Failure(reason)); }
void Network::OnJoinRoomFailed(FailReason reason) { Notify(kOnJoinRoomFailed, Failure(reason)); }
// The client's event carries no reason, so receivers get a fixed one in the same form as the other
// failures.
void Network::OnJoinRandomFailed() { Notify(kOnJoinRandomFailed, Failure(FailReason::NoMatch)); }
void Network::OnPlayerEntered(const PlayerInfo& p) { Notify(kOnPlayerEnteredRoom, MakeArgs(PlayerId{p.actor})); }

void Network::OnPlayerLeft(const PlayerInfo& p) {
  // The client has already removed a player who left for good, so he is kept here first and
  // receivers of the message can still look him up. His tag goes only after the message for the
  // same reason. An inactive player stays in the room and needs neither.
  if (!p.inactive) departed_[p.actor] = p;
  Notify(kOnPlayerLeftRoom, MakeArgs(PlayerId{p.actor}));
  if (!p.inactive) tags_.erase(p.actor);
}

void Network::OnMasterClientSwitched(const PlayerInfo& p) { Notify(kOnMasterClientSwitched, MakeArgs(PlayerId{p.actor})); }
void Network::OnDisconnected(const std::string& reason) { Notify(kOnDisconnected, MakeArgs(reason)); }
void Network::OnRoomPropertiesChanged(const Properties& changes) { Notify(kOnRoomPropertiesUpdate, Keys(changes)); }

void Network::OnPlayerPropertiesChanged(const PlayerInfo& p, const Properties& changes) {
  Args args = Keys(changes);
  // The player goes in front of the key list: actor 3 changing "score" and "team" gives two
  // arguments, the player and a list of both keys.
  args.insert(args.begin(), PlayerId{p.actor});
  Notify(kOnPlayerPropertiesUpdate, args);
}

void Network::OnOwnershipRequest(int view, const PlayerInfo& requester) {
  Notify(kOnOwnershipRequest, MakeArgs(view, PlayerId{requester.actor}));
}

void Network::OnOwnershipTransferred(int view, int owner, int previous) {
  // An owner of 0 means the room, and it is passed on as a player id of 0, which names no player.
  Notify(kOnOwnershipTransferred, MakeArgs(view, PlayerId{owner}, PlayerId{previous}));
}

}  // namespace platform::net
