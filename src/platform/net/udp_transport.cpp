/*
 * Carries messages between a room server and its clients over ENet. Send only gathers messages in
 * the link's outbox; Flush turns them into ENet packets and pushes those to the socket. Packets
 * that come in are unpacked into messages and queued in arrived_, from which Poll hands out one
 * event at a time. ENet is serviced only from Poll, and on the server also from Wait, so
 * connections, arrivals and timeouts are noticed only while these are being called.
 */
#include "platform/net/udp_transport.h"

#include <enet/enet.h>

#include <chrono>
#include <optional>

#include "platform/net/limits.h"

namespace platform::net {

namespace {

constexpr std::size_t kChannels = 2;
// The most ENet supports; enet_host_create fails above it.
constexpr std::size_t kMaxPeers = 4095;
constexpr int kServerSocketBufferBytes = 4 * 1024 * 1024;
// A peer whose reliable data goes unacknowledged this long is gone; as long as the room's own silence timeout.
constexpr enet_uint32 kTimeoutMinimumMs = 10000;
constexpr enet_uint32 kTimeoutMaximumMs = 30000;

// No packet beyond the message limit (and its framing) is reassembled, and a peer's unfinished packets hold
// at most two of them.
void LimitPackets(ENetHost* host) {
  host->maximumPacketSize = kMaxMessageBytes + 8;
  host->maximumWaitingData = 2 * (kMaxMessageBytes + 8);
}

// ENet's throttle drops unreliable packets whenever round trips vary; the state streams are already sent at
// their own rate and what is stale is dropped before sending, so every packet handed to ENet goes out.
void Configure(ENetPeer* peer) {
  // With a deceleration of 0 the throttle never falls from its full value. ENet passes these
  // settings on to the other end as well.
  enet_peer_throttle_configure(peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_SCALE, 0);
  // The 0 keeps ENet's default retry limit: unacknowledged reliable data ends the connection after
  // 10 s if that limit is passed too, and after 30 s regardless.
  enet_peer_timeout(peer, 0, kTimeoutMinimumMs, kTimeoutMaximumMs);
}

// With a channel of their own, unreliable packets do not wait behind a lost reliable one. Arrive
// tells the delivery from the same numbers, so the two must change together.
enet_uint8 Channel(Delivery d) { return d == Delivery::Reliable ? 0 : 1; }

void SendPacket(ENetPeer* peer, const Packet& data, Delivery delivery) {
  // Flags of 0 still mean sequenced: ENet discards a packet that arrives after a newer one on its
  // channel.
  enet_uint32 flags = delivery == Delivery::Reliable ? ENET_PACKET_FLAG_RELIABLE
                      // A lossy message too long for one datagram is lost whole rather than resent in parts.
                      : data.size() > kPacketPayloadBytes ? ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT
                                                          : 0;
  ENetPacket* packet = enet_packet_create(data.data(), data.size(), flags);
  // ENet owns the packet only once the send succeeds, so a refused one is freed here.
  if (packet && enet_peer_send(peer, Channel(delivery), packet) < 0) enet_packet_destroy(packet);
}

// The messages of a received packet as events; a packet whose framing is broken arrives as one message, which
// the reader then refuses.
void Arrive(const ENetEvent& e, PeerId peer, std::deque<TransportEvent>& out) {
  Delivery delivery = e.channelID == 0 ? Delivery::Reliable : Delivery::Unreliable;
  std::span<const std::uint8_t> bytes(e.packet->data, e.packet->dataLength);
  std::vector<Packet> messages;
  // assign also clears any messages Unpack may have added before it failed.
  if (!Unpack(bytes, messages)) messages.assign(1, Packet(bytes.begin(), bytes.end()));
  for (auto& m : messages) out.push_back({TransportEvent::Kind::Received, peer, std::move(m), delivery});
}

// Starts ENet once per process and resolves host.
std::optional<ENetAddress> Address(const std::string& host, std::uint16_t port, std::string& error) {
  // The static runs enet_initialize on the first call only, and a failure then refuses every later
  // Listen and Connect.
  static const bool started = enet_initialize() == 0;
  if (!started) {
    error = "ENet failed to start";
    return std::nullopt;
  }
  ENetAddress address{};
  address.port = port;
  // Resolving a name can block the calling thread.
  if (enet_address_set_host(&address, host.c_str()) != 0) {
    error = "cannot resolve " + host;
    return std::nullopt;
  }
  return address;
}

std::string HostOf(const ENetAddress& address) {
  char text[64] = {};
  if (enet_address_get_host_ip(&address, text, sizeof text) != 0) return "unknown address";
  return text;
}

}  // namespace

// ---- server

std::unique_ptr<UdpServerTransport> UdpServerTransport::Listen(const std::string& host, std::uint16_t port,
                                                               std::string& error) {
  auto address = Address(host, port, error);
  if (!address) return nullptr;
  // The two zeros leave the bandwidth unlimited both ways.
  ENetHost* h = enet_host_create(&*address, kMaxPeers, kChannels, 0, 0);
  if (!h) {
    error = "cannot listen on UDP " + host + ":" + std::to_string(port);
    return nullptr;
  }
  LimitPackets(h);
  // Room for bursts from many peers between two reads.
  enet_socket_set_option(h->socket, ENET_SOCKOPT_RCVBUF, kServerSocketBufferBytes);
  enet_socket_set_option(h->socket, ENET_SOCKOPT_SNDBUF, kServerSocketBufferBytes);
  return std::unique_ptr<UdpServerTransport>(new UdpServerTransport(h));
}

// Tells the linked peers at once and waits for no answer. Messages still in an outbox are not
// sent.
UdpServerTransport::~UdpServerTransport() {
  for (auto& [id, link] : links_) enet_peer_disconnect_now(link.peer, 0);
  enet_host_destroy(host_);
}

bool UdpServerTransport::Take(int timeoutMs) {
  ENetEvent e;
  while (enet_host_service(host_, &e, static_cast<enet_uint32>(timeoutMs)) > 0) {
    // Only the first service call may sleep; after it, the loop just empties what is already
    // there.
    timeoutMs = 0;
    // The id travels in ENet's user pointer. Real ids start at 1, so 0 marks a peer that
    // Disconnect has let go.
    PeerId id = static_cast<PeerId>(reinterpret_cast<std::uintptr_t>(e.peer->data));
    switch (e.type) {
      case ENET_EVENT_TYPE_CONNECT:
        // A new id even when ENet reuses the peer slot, so a late Send to the old id finds no
        // link.
        id = nextPeer_++;
        e.peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
        Configure(e.peer);
        links_[id].peer = e.peer;
        arrived_.push_back({TransportEvent::Kind::Connected, id, {}, Delivery::Reliable, HostOf(e.peer->address)});
        return true;
      case ENET_EVENT_TYPE_RECEIVE:
        if (id != 0) Arrive(e, id, arrived_);
        // The queued events hold their own copies of the bytes.
        enet_packet_destroy(e.packet);
        if (!arrived_.empty()) return true;
        break;
      case ENET_EVENT_TYPE_DISCONNECT:
        // Peers the server let go of itself are no longer known.
        if (id != 0 && links_.erase(id)) {
          arrived_.push_back({TransportEvent::Kind::Disconnected, id, {}});
          return true;
        }
        break;
      case ENET_EVENT_TYPE_NONE: break;
    }
  }
  return false;
}

bool UdpServerTransport::Poll(TransportEvent& event) {
  if (arrived_.empty() && !Take(0)) return false;
  event = std::move(arrived_.front());
  arrived_.pop_front();
  return true;
}

void UdpServerTransport::Wait(int milliseconds) {
  if (arrived_.empty()) Take(milliseconds);
}

void UdpServerTransport::Send(PeerId peer, std::span<const std::uint8_t> data, Delivery delivery) {
  auto it = links_.find(peer);
  if (it == links_.end()) return;
  // Tested before Add, so a link is listed at its first message and not again for the ones that
  // follow.
  if (it->second.outbox.empty()) waitingToSend_.push_back(peer);
  it->second.outbox.Add(data, delivery);
}

void UdpServerTransport::Disconnect(PeerId peer) {
  auto it = links_.find(peer);
  if (it == links_.end()) return;
  // What it was sent before goes out first.
  it->second.outbox.Drain([&](const Packet& p, Delivery d) { SendPacket(it->second.peer, p, d); });
  // Take now ignores whatever this peer still sends, and no Disconnected event follows. Events
  // already in arrived_ are still handed out.
  it->second.peer->data = nullptr;
  // Unlike a plain disconnect, this waits until ENet's queued packets have gone out.
  enet_peer_disconnect_later(it->second.peer, 0);
  links_.erase(it);
}

void UdpServerTransport::Flush() {
  // A listed peer may have been disconnected since, so each id is looked up again.
  for (PeerId id : waitingToSend_)
    if (auto it = links_.find(id); it != links_.end())
      droppedStale_ += it->second.outbox.Drain([&](const Packet& p, Delivery d) { SendPacket(it->second.peer, p, d); });
  waitingToSend_.clear();
  enet_host_flush(host_);
}

std::uint16_t UdpServerTransport::Port() const {
  ENetAddress bound{};
  return enet_socket_get_address(host_->socket, &bound) == 0 ? bound.port : host_->address.port;
}

double UdpServerTransport::Now() const {
  // A steady clock never jumps back, but its zero is arbitrary, so it is no time of day.
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::uint64_t UdpServerTransport::DatagramsReceived() const { return host_->totalReceivedPackets; }

// ---- client

std::unique_ptr<UdpClientTransport> UdpClientTransport::Connect(const std::string& host, std::uint16_t port,
                                                                std::string& error) {
  auto address = Address(host, port, error);
  if (!address) return nullptr;
  ENetHost* h = enet_host_create(nullptr, 1, kChannels, 0, 0);
  if (!h) {
    error = "cannot open a UDP socket";
    return nullptr;
  }
  LimitPackets(h);
  // Only queues the request; the handshake proceeds as Poll services the host.
  ENetPeer* peer = enet_host_connect(h, &*address, kChannels, 0);
  if (!peer) {
    // No transport owns the host yet.
    enet_host_destroy(h);
    error = "cannot connect to " + host + ":" + std::to_string(port);
    return nullptr;
  }
  return std::unique_ptr<UdpClientTransport>(new UdpClientTransport(h, peer));
}

UdpClientTransport::~UdpClientTransport() {
  if (peer_) enet_peer_disconnect_now(peer_, 0);
  enet_host_destroy(host_);
}

bool UdpClientTransport::Poll(TransportEvent& event) {
  ENetEvent e;
  // Stops at the first packet that yields an event. Once peer_ is null the host is no longer
  // serviced, and only events already queued come out.
  while (arrived_.empty() && peer_ && enet_host_service(host_, &e, 0) > 0) {
    switch (e.type) {
      case ENET_EVENT_TYPE_CONNECT:
        connected_ = true;
        Configure(peer_);
        arrived_.push_back({TransportEvent::Kind::Connected, 0, {}});
        break;
      case ENET_EVENT_TYPE_RECEIVE:
        Arrive(e, 0, arrived_);
        enet_packet_destroy(e.packet);
        break;
      case ENET_EVENT_TYPE_DISCONNECT:
        peer_ = nullptr;
        connected_ = false;
        arrived_.push_back({TransportEvent::Kind::Disconnected, 0, {}});
        break;
      case ENET_EVENT_TYPE_NONE: break;
    }
  }
  if (arrived_.empty()) return false;
  event = std::move(arrived_.front());
  arrived_.pop_front();
  return true;
}

void UdpClientTransport::Send(std::span<const std::uint8_t> data, Delivery delivery) {
  // Messages sent before the Connected event are dropped, not kept for later.
  if (peer_ && connected_) outbox_.Add(data, delivery);
}

void UdpClientTransport::Disconnect() {
  if (!peer_) return;
  // enet_peer_disconnect clears the peer's queues, so waiting messages must reach the socket
  // first. They are not resent if lost.
  Flush();
  enet_peer_disconnect(peer_, 0);
  // Poll stops servicing the host after this, so the notice has to leave now.
  enet_host_flush(host_);
  peer_ = nullptr;
  connected_ = false;
}

void UdpClientTransport::Flush() {
  if (peer_) outbox_.Drain([&](const Packet& p, Delivery d) { SendPacket(peer_, p, d); });
  enet_host_flush(host_);
}

}  // namespace platform::net
