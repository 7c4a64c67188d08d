#pragma once
// An in-process network for tests and the embedded default: one server end and any number of client ends,
// a clock stepped explicitly, and a settable one-way latency and loss of unreliable packets. No threads; the
// same steps give the same deliveries every run.

#include <deque>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "platform/net/transport.h"

namespace platform::net {

class LoopbackNetwork {
 public:
  explicit LoopbackNetwork(unsigned seed = 1) : random_(seed) {}
  LoopbackNetwork(const LoopbackNetwork&) = delete;
  LoopbackNetwork& operator=(const LoopbackNetwork&) = delete;

  // The server end; one per network. The network must outlive its ends.
  std::unique_ptr<ServerTransport> Listen();
  // A new client end; it reaches the server after one latency. Each end has an address of its own unless
  // one is given, so several ends can stand for one machine.
  std::unique_ptr<ClientTransport> Connect(std::string address = {});

  void SetLatency(double seconds) { latency_ = seconds; }
  void SetLoss(double fraction) { loss_ = fraction; }
  void Advance(double seconds) { now_ += seconds; }
  double Now() const { return now_; }

 private:
  friend class LoopbackServer;
  friend class LoopbackClient;

  struct Packet {
    double due = 0.0;
    TransportEvent event;
  };
  struct Link {
    std::deque<Packet> toClient;
    bool open = true;
  };

  void Post(std::deque<Packet>& queue, TransportEvent event, Delivery delivery);
  bool Take(std::deque<Packet>& queue, TransportEvent& event);

  std::map<PeerId, Link> links_;
  std::deque<Packet> toServer_;  // one queue, so the server reads every client's packets in send order
  PeerId nextPeer_ = 1;
  bool listening_ = false;
  double now_ = 0.0;
  double latency_ = 0.0;
  double loss_ = 0.0;
  std::mt19937 random_;
};

}  // namespace platform::net
