#pragma once
// How bytes reach the room server and back: one interface for the server side and one for a client, with an
// in-process loopback and UDP behind them. Reliable messages arrive once and in order; unreliable ones (state
// streams, calls that a later one makes stale) may be lost, and are not ordered with the reliable ones.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform::net {

using PeerId = std::uint32_t;

enum class Delivery : std::uint8_t { Reliable, Unreliable };

struct TransportEvent {
  enum class Kind : std::uint8_t { Connected, Received, Disconnected };
  Kind kind = Kind::Received;
  PeerId peer = 0;  // server side only
  std::vector<std::uint8_t> data;
  Delivery delivery = Delivery::Reliable;  // how a received message came
  std::string address{};  // server side, on Connected: where the peer connects from, without its port
};

class ServerTransport {
 public:
  virtual ~ServerTransport() = default;
  // The next event that has arrived; false when there is none.
  virtual bool Poll(TransportEvent& event) = 0;
  virtual void Send(PeerId peer, std::span<const std::uint8_t> data, Delivery delivery) = 0;
  virtual void Disconnect(PeerId peer) = 0;
  // Pushes out what was sent since the last flush.
  virtual void Flush() = 0;
  // Seconds on this transport's clock.
  virtual double Now() const = 0;
};

class ClientTransport {
 public:
  virtual ~ClientTransport() = default;
  virtual bool Poll(TransportEvent& event) = 0;
  virtual void Send(std::span<const std::uint8_t> data, Delivery delivery) = 0;
  virtual void Disconnect() = 0;
  virtual void Flush() = 0;
};

}  // namespace platform::net
