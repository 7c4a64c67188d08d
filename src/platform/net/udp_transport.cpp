#include "platform/net/udp_transport.h"

#include <enet/enet.h>

#include <chrono>

#include "platform/net/limits.h"

namespace platform::net {

namespace {

constexpr std::size_t kChannels = 2;
constexpr std::size_t kMaxPeers = 4095;

// No packet beyond the message limit is reassembled, and a peer's unfinished packets hold at most two of them.
void LimitPackets(ENetHost* host) {
  host->maximumPacketSize = kMaxMessageBytes;
  host->maximumWaitingData = 2 * kMaxMessageBytes;
}

enet_uint8 Channel(Delivery d) { return d == Delivery::Reliable ? 0 : 1; }
enet_uint32 Flags(Delivery d) { return d == Delivery::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0; }

void SendPacket(ENetPeer* peer, std::span<const std::uint8_t> data, Delivery delivery) {
  ENetPacket* packet = enet_packet_create(data.data(), data.size(), Flags(delivery));
  if (packet && enet_peer_send(peer, Channel(delivery), packet) < 0) enet_packet_destroy(packet);
}

// Starts ENet once per process and resolves host.
std::optional<ENetAddress> Address(const std::string& host, std::uint16_t port, std::string& error) {
  static const bool started = enet_initialize() == 0;
  if (!started) {
    error = "ENet failed to start";
    return std::nullopt;
  }
  ENetAddress address{};
  address.port = port;
  if (enet_address_set_host(&address, host.c_str()) != 0) {
    error = "cannot resolve " + host;
    return std::nullopt;
  }
  return address;
}

}  // namespace

// ---- server

std::unique_ptr<UdpServerTransport> UdpServerTransport::Listen(const std::string& host, std::uint16_t port,
                                                               std::string& error) {
  auto address = Address(host, port, error);
  if (!address) return nullptr;
  ENetHost* h = enet_host_create(&*address, kMaxPeers, kChannels, 0, 0);
  if (!h) {
    error = "cannot listen on UDP " + host + ":" + std::to_string(port);
    return nullptr;
  }
  LimitPackets(h);
  return std::unique_ptr<UdpServerTransport>(new UdpServerTransport(h));
}

UdpServerTransport::~UdpServerTransport() {
  for (auto& [id, peer] : peers_) enet_peer_disconnect_now(peer, 0);
  enet_host_destroy(host_);
}

bool UdpServerTransport::Take(TransportEvent& out, int timeoutMs) {
  ENetEvent e;
  while (enet_host_service(host_, &e, static_cast<enet_uint32>(timeoutMs)) > 0) {
    timeoutMs = 0;
    PeerId id = static_cast<PeerId>(reinterpret_cast<std::uintptr_t>(e.peer->data));
    switch (e.type) {
      case ENET_EVENT_TYPE_CONNECT:
        id = nextPeer_++;
        e.peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
        peers_[id] = e.peer;
        out = {TransportEvent::Kind::Connected, id, {}};
        return true;
      case ENET_EVENT_TYPE_RECEIVE:
        if (id != 0) out = {TransportEvent::Kind::Received, id, {e.packet->data, e.packet->data + e.packet->dataLength}};
        enet_packet_destroy(e.packet);
        if (id != 0) return true;
        break;
      case ENET_EVENT_TYPE_DISCONNECT:
        // Peers the server let go of itself are no longer known.
        if (id != 0 && peers_.erase(id)) {
          out = {TransportEvent::Kind::Disconnected, id, {}};
          return true;
        }
        break;
      case ENET_EVENT_TYPE_NONE: break;
    }
  }
  return false;
}

bool UdpServerTransport::Poll(TransportEvent& event) {
  if (waiting_) {
    event = std::move(*waiting_);
    waiting_.reset();
    return true;
  }
  return Take(event, 0);
}

void UdpServerTransport::Wait(int milliseconds) {
  if (waiting_) return;
  TransportEvent event;
  if (Take(event, milliseconds)) waiting_ = std::move(event);
}

void UdpServerTransport::Send(PeerId peer, std::span<const std::uint8_t> data, Delivery delivery) {
  auto it = peers_.find(peer);
  if (it != peers_.end()) SendPacket(it->second, data, delivery);
}

void UdpServerTransport::Disconnect(PeerId peer) {
  auto it = peers_.find(peer);
  if (it == peers_.end()) return;
  it->second->data = nullptr;
  enet_peer_disconnect_later(it->second, 0);
  peers_.erase(it);
}

void UdpServerTransport::Flush() { enet_host_flush(host_); }

std::uint16_t UdpServerTransport::Port() const {
  ENetAddress bound{};
  return enet_socket_get_address(host_->socket, &bound) == 0 ? bound.port : host_->address.port;
}

double UdpServerTransport::Now() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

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
  ENetPeer* peer = enet_host_connect(h, &*address, kChannels, 0);
  if (!peer) {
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
  while (peer_ && enet_host_service(host_, &e, 0) > 0) {
    switch (e.type) {
      case ENET_EVENT_TYPE_CONNECT:
        connected_ = true;
        event = {TransportEvent::Kind::Connected, 0, {}};
        return true;
      case ENET_EVENT_TYPE_RECEIVE:
        event = {TransportEvent::Kind::Received, 0, {e.packet->data, e.packet->data + e.packet->dataLength}};
        enet_packet_destroy(e.packet);
        return true;
      case ENET_EVENT_TYPE_DISCONNECT:
        peer_ = nullptr;
        connected_ = false;
        event = {TransportEvent::Kind::Disconnected, 0, {}};
        return true;
      case ENET_EVENT_TYPE_NONE: break;
    }
  }
  return false;
}

void UdpClientTransport::Send(std::span<const std::uint8_t> data, Delivery delivery) {
  if (peer_ && connected_) SendPacket(peer_, data, delivery);
}

void UdpClientTransport::Disconnect() {
  if (!peer_) return;
  enet_peer_disconnect(peer_, 0);
  enet_host_flush(host_);
  peer_ = nullptr;
  connected_ = false;
}

void UdpClientTransport::Flush() { enet_host_flush(host_); }

}  // namespace platform::net
