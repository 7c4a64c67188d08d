/*
 * Carries packets between one server end and its client ends through queues in a shared
 * LoopbackNetwork. Sending or disconnecting posts an event stamped with the time it falls due, and
 * Poll on the other end takes it once the stepped clock has got there. Clients share one queue
 * towards the server, while each link has its own queue back. A link's open flag is shared by both
 * ends, so whichever closes first silences sending in both directions.
 */
#include "platform/net/loopback.h"

namespace platform::net {

class LoopbackServer final : public ServerTransport {
 public:
  explicit LoopbackServer(LoopbackNetwork& net) : net_(net) {}
  ~LoopbackServer() override {
    // Disconnect only marks a link closed and leaves it in the map, so this loop stays valid.
    for (auto& [peer, link] : net_.links_) Disconnect(peer);
    net_.listening_ = false;
  }

  bool Poll(TransportEvent& event) override { return net_.Take(net_.toServer_, event); }

  void Send(PeerId peer, std::span<const std::uint8_t> data, Delivery delivery) override {
    auto it = net_.links_.find(peer);
    if (it == net_.links_.end() || !it->second.open) return;
    // The bytes are copied, so the caller may reuse its buffer at once. A client has a single
    // link, hence peer 0.
    net_.Post(it->second.toClient, {TransportEvent::Kind::Received, 0, {data.begin(), data.end()}, delivery}, delivery);
  }

  void Disconnect(PeerId peer) override {
    auto it = net_.links_.find(peer);
    if (it == net_.links_.end() || !it->second.open) return;
    // The flag makes a second Disconnect do nothing. Packets posted earlier still arrive, as Poll
    // does not look at it.
    it->second.open = false;
    net_.Post(it->second.toClient, {TransportEvent::Kind::Disconnected, 0, {}}, Delivery::Reliable);
  }

  void Flush() override {}
  double Now() const override { return net_.now_; }

 private:
  LoopbackNetwork& net_;
};

class LoopbackClient final : public ClientTransport {
 public:
  LoopbackClient(LoopbackNetwork& net, PeerId peer) : net_(net), peer_(peer) {}
  ~LoopbackClient() override {
    // Must come before the erase, which it needs the link for; the server's notice sits in the
    // shared queue and survives it.
    Disconnect();
    net_.links_.erase(peer_);
  }

  bool Poll(TransportEvent& event) override {
    auto it = net_.links_.find(peer_);
    return it != net_.links_.end() && net_.Take(it->second.toClient, event);
  }

  void Send(std::span<const std::uint8_t> data, Delivery delivery) override {
    auto it = net_.links_.find(peer_);
    if (it == net_.links_.end() || !it->second.open) return;
    net_.Post(net_.toServer_, {TransportEvent::Kind::Received, peer_, {data.begin(), data.end()}, delivery}, delivery);
  }

  void Disconnect() override {
    auto it = net_.links_.find(peer_);
    if (it == net_.links_.end() || !it->second.open) return;
    it->second.open = false;
    net_.Post(net_.toServer_, {TransportEvent::Kind::Disconnected, peer_, {}}, Delivery::Reliable);
  }

  void Flush() override {}

 private:
  LoopbackNetwork& net_;
  PeerId peer_;
};

std::unique_ptr<ServerTransport> LoopbackNetwork::Listen() {
  listening_ = true;
  return std::make_unique<LoopbackServer>(*this);
}

std::unique_ptr<ClientTransport> LoopbackNetwork::Connect(std::string address) {
  PeerId peer = nextPeer_++;
  Link& link = links_[peer];
  if (address.empty()) address = "loopback " + std::to_string(peer);
  if (listening_) {
    Post(toServer_, {TransportEvent::Kind::Connected, peer, {}, Delivery::Reliable, std::move(address)}, Delivery::Reliable);
    Post(link.toClient, {TransportEvent::Kind::Connected, 0, {}}, Delivery::Reliable);
  } else {
    // With nobody listening the caller still gets a client end, which learns of the refusal as a
    // disconnection after one latency.
    link.open = false;
    Post(link.toClient, {TransportEvent::Kind::Disconnected, 0, {}}, Delivery::Reliable);
  }
  return std::make_unique<LoopbackClient>(*this, peer);
}

void LoopbackNetwork::Post(std::deque<Packet>& queue, TransportEvent event, Delivery delivery) {
  // With a loss of 0.25 a draw of 0.1 is dropped and 0.6 passes. No number is drawn when loss is
  // off or the packet is reliable.
  if (delivery == Delivery::Unreliable && loss_ > 0.0 && std::uniform_real_distribution<double>(0.0, 1.0)(random_) < loss_)
    return;
  queue.push_back({now_ + latency_, std::move(event)});
}

bool LoopbackNetwork::Take(std::deque<Packet>& queue, TransportEvent& event) {
  // Only the front is examined, so order holds even if latency is lowered midway: a packet due at
  // 1.1 holds back a later one due at 1.05. The small allowance absorbs rounding, as ten steps of
  // 0.1 add up to slightly less than 1.
  if (queue.empty() || queue.front().due > now_ + 1e-9) return false;
  event = std::move(queue.front().event);
  queue.pop_front();
  return true;
}

}  // namespace platform::net
