#pragma once
// What one end sends its peer between flushes, packed into as few packets as fit a datagram: each message
// framed by its length, reliable ones in order on their own, those that may be lost on their own. Past a
// bound the oldest messages that may be lost are dropped, so a peer that falls behind gets fresh state
// rather than a growing backlog.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <vector>

#include "platform/net/transport.h"

namespace platform::net {

using Packet = std::vector<std::uint8_t>;

// A packet's payload that fits one datagram with ENet's headers at its default MTU.
inline constexpr std::size_t kPacketPayloadBytes = 1100;
// The most of what may be lost one peer is sent in one flush; a backlog beyond it is stale.
inline constexpr std::size_t kMaxLossyBytesPerFlush = 32 * 1024;

class Outbox {
 public:
  void Add(std::span<const std::uint8_t> message, Delivery delivery);
  bool empty() const { return reliable_.empty() && lossy_.empty(); }
  // Hands every waiting packet to send, reliable ones first, and empties the box; returns the number of lossy
  // messages dropped as stale.
  std::size_t Drain(const std::function<void(const Packet&, Delivery)>& send);

 private:
  std::vector<Packet> reliable_;  // packed as they come, so their order is kept
  Packet lossy_;                  // framed one after another; the flush cuts them into packets
  std::deque<std::size_t> lossyStarts_;
};

// The messages of a received packet, in order; false (with what was whole before the fault) for a packet
// whose framing is broken.
bool Unpack(std::span<const std::uint8_t> packet, std::vector<Packet>& messages);

}  // namespace platform::net
