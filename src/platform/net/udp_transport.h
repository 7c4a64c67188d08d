#pragma once
// UDP transports over ENet: reliable ordered messages on one channel, those that may be lost on another. What
// one end sends the other between flushes travels packed in as few datagrams as hold it.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/net/outbox.h"
#include "platform/net/transport.h"

struct _ENetHost;
struct _ENetPeer;

namespace platform::net {

inline constexpr std::uint16_t kDefaultPort = 47810;

class UdpServerTransport final : public ServerTransport {
 public:
  // Listens on host ("0.0.0.0" for every interface); none with a reason when the port cannot be bound.
  static std::unique_ptr<UdpServerTransport> Listen(const std::string& host, std::uint16_t port, std::string& error);
  ~UdpServerTransport() override;

  bool Poll(TransportEvent& event) override;
  void Send(PeerId peer, std::span<const std::uint8_t> data, Delivery delivery) override;
  void Disconnect(PeerId peer) override;
  void Flush() override;
  double Now() const override;
  // The port it listens on (the one the system chose when asked for port 0).
  std::uint16_t Port() const;
  // Sleeps until something arrives or the time is up; what arrived is the next Poll's.
  void Wait(int milliseconds);
  // For measurements: the datagrams this end has received, and the stale lossy messages it dropped.
  std::uint64_t DatagramsReceived() const;
  std::uint64_t DroppedStale() const { return droppedStale_; }

 private:
  struct Link {
    _ENetPeer* peer = nullptr;
    Outbox outbox;
  };
  explicit UdpServerTransport(_ENetHost* host) : host_(host) {}
  bool Take(int timeoutMs);

  _ENetHost* host_;
  std::unordered_map<PeerId, Link> links_;
  std::vector<PeerId> waitingToSend_;  // links whose outbox holds something
  PeerId nextPeer_ = 1;
  std::deque<TransportEvent> arrived_;
  std::uint64_t droppedStale_ = 0;
};

class UdpClientTransport final : public ClientTransport {
 public:
  // Starts connecting; the Connected or Disconnected event tells how it went.
  static std::unique_ptr<UdpClientTransport> Connect(const std::string& host, std::uint16_t port, std::string& error);
  ~UdpClientTransport() override;

  bool Poll(TransportEvent& event) override;
  void Send(std::span<const std::uint8_t> data, Delivery delivery) override;
  void Disconnect() override;
  void Flush() override;

 private:
  UdpClientTransport(_ENetHost* host, _ENetPeer* peer) : host_(host), peer_(peer) {}

  _ENetHost* host_;
  _ENetPeer* peer_;
  bool connected_ = false;
  Outbox outbox_;
  std::deque<TransportEvent> arrived_;
};

}  // namespace platform::net
