/*
 * Runs a room server and its clients in one process over a simulated network whose time moves on
 * with each Step. Recorder turns client callbacks into lines of text that tests compare, with Show
 * fixing how values are written. Connect, CreateRoom and Join step until the state they need is
 * reached and then clear the recorded lines, so a test starts from silence. RawPeer goes round
 * Client and exchanges encoded messages with the server.
 */
#include "platform/net/net_rig.h"

#include <gtest/gtest.h>

#include <sstream>

namespace platform::net::testing {

// Quotes set strings apart from numbers: the text 3 shows as "3" in quotes and the number as 3.
// Kinds without a branch of their own show only the name of their kind.
std::string Show(const Value& v) {
  std::ostringstream out;
  std::visit(
      [&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::monostate>) out << "none";
        else if constexpr (std::is_same_v<T, bool>) out << (x ? "true" : "false");
        else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, double>) out << x;
        else if constexpr (std::is_same_v<T, std::string>) out << '"' << x << '"';
        else if constexpr (std::is_same_v<T, PlayerId>) out << "player " << x.actor;
        else if constexpr (std::is_same_v<T, glm::vec3>) out << '(' << x.x << ',' << x.y << ',' << x.z << ')';
        else out << ValueKindName(v);
      },
      v);
  return out.str();
}

namespace {
// Each value brings its own leading space, so an empty list adds nothing: "rpc 3 ExitVehicle from
// 1".
std::string ShowArgs(const Args& args) {
  std::string s;
  for (const auto& a : args) s += " " + Show(a);
  return s;
}
std::string ShowTable(const Properties& p) {
  std::string s;
  for (const auto& [k, v] : p.entries()) s += " " + k + "=" + Show(v);
  return s;
}
}  // namespace

// Searching backwards from position 0 can match only at the start of a line. "join" thus takes
// both "joined room" and "join failed: full".
std::vector<std::string> Recorder::Only(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const auto& e : events)
    if (e.rfind(prefix, 0) == 0) out.push_back(e);
  return out;
}

void Recorder::Add(std::string line) {
  events.push_back(std::move(line));
  // Runs after the line is stored, so a hook already finds it in events.
  if (onEvent) onEvent(events.back());
}

void Recorder::OnRoomPropertiesChanged(const Properties& c) { Add("room props" + ShowTable(c)); }

void Recorder::OnPlayerPropertiesChanged(const PlayerInfo& p, const Properties& c) {
  Add("player props " + p.nickname + ShowTable(c));
}

void Recorder::OnRpc(int view, const std::string& method, const Args& args, const MessageInfo& info) {
  Add("rpc " + std::to_string(view) + " " + method + ShowArgs(args) + " from " + std::to_string(info.sender.actor));
}

void Recorder::OnStream(int view, const Args& values, const MessageInfo& info) {
  Add("stream " + std::to_string(view) + ShowArgs(values) + " from " + std::to_string(info.sender.actor));
}

void RawPeer::Send(const ClientMessage& m) {
  std::string error;
  auto bytes = Encode(m, error);
  ASSERT_TRUE(bytes) << error;
  link->Send(*bytes, Delivery::Reliable);
}

std::vector<ServerMessage> RawPeer::Received() {
  std::vector<ServerMessage> out;
  TransportEvent e;
  while (link->Poll(e)) {
    std::string error;
    // Other transport events are passed over; only data is decoded. A message that does not decode
    // fails the test, but the loop goes on to drain the rest.
    if (e.kind != TransportEvent::Kind::Received) continue;
    if (auto m = DecodeServerMessage(e.data, error)) out.push_back(std::move(*m));
    else ADD_FAILURE() << "the server sent a malformed message: " << error;
  }
  return out;
}

RawPeer NetRig::ConnectRaw(const std::string& nickname, const std::string& region, const std::string& version) {
  RawPeer peer{net.Connect()};
  // Only sends the greeting. The answer needs a Step before Received can return it.
  peer.Send(Hello{kProtocolVersion, region, version, nickname});
  return peer;
}

NetRig::NetRig(RoomServerOptions options) : serverTransport(net.Listen()) {
  serverLog.SetEcho(false);
  server = std::make_unique<RoomServer>(*serverTransport, serverLog, std::move(options));
}

NetRig::Peer& NetRig::Add(const std::string& nickname) {
  // Held by pointer, so references given out earlier survive the growth of the vector.
  auto& peer = *peers.emplace_back(std::make_unique<Peer>());
  peer.log.SetEcho(false);
  // Clients read the simulated clock, so their timing follows the steps and not real time.
  peer.client = std::make_unique<Client>(peer.log, [this] { return net.Now(); });
  peer.client->SetListener(&peer.events);
  peer.client->SetNickName(nickname);
  return peer;
}

NetRig::Peer& NetRig::Connect(const std::string& nickname, const std::string& region, const std::string& version) {
  Peer& peer = Add(nickname);
  peer->Connect(net.Connect(), region, version);
  EXPECT_TRUE(StepUntil([&] { return peer->InLobby(); })) << nickname << " never reached the lobby";
  Step();
  peer.events.Take();
  return peer;
}

void NetRig::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    // The server is served before the clients update, so what a client sends in its Update is
    // handled in the next frame at the earliest.
    net.Advance(kFrame);
    server->Service();
    for (auto& peer : peers) peer->client->Update();
  }
}

bool NetRig::StepUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Step();
  }
  // One last look, for a condition that the final step made true.
  return done();
}

void NetRig::CreateRoom(Peer& creator, const std::string& name, RoomOptions options) {
  ASSERT_TRUE(creator->CreateRoom(name, options));
  ASSERT_TRUE(StepUntil([&] { return creator->InRoom(); }));
  Step();
  // Clears the lines of every peer, not just the creator's, so take earlier ones that matter
  // before calling this.
  TakeAll();
}

void NetRig::Join(Peer& joiner, const std::string& name) {
  ASSERT_TRUE(joiner->JoinRoom(name));
  ASSERT_TRUE(StepUntil([&] { return joiner->InRoom(); }));
  Step();
  TakeAll();
}

void NetRig::TakeAll() {
  for (auto& peer : peers) peer->events.Take();
}

}  // namespace platform::net::testing
