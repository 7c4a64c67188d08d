/*
 * Packs outgoing messages into packets and splits received packets back into messages. Add frames
 * each message by its length; reliable ones are cut into packets at once, lossy ones gather in one
 * buffer that Drain trims and cuts. Unpack undoes the same framing at the other end.
 */
#include "platform/net/outbox.h"

namespace platform::net {

namespace {

// The length goes out seven bits a byte, lowest first, with the high bit set on all but the last:
// 300 becomes AC 02.
void AppendFramed(Packet& packet, std::span<const std::uint8_t> message) {
  auto n = static_cast<std::uint32_t>(message.size());
  while (n >= 0x80) {
    packet.push_back(static_cast<std::uint8_t>(n | 0x80));
    n >>= 7;
  }
  packet.push_back(static_cast<std::uint8_t>(n));
  packet.insert(packet.end(), message.begin(), message.end());
}

constexpr std::size_t kFrameBytes = 3;  // the length of a message up to 2 MB

}  // namespace

void Outbox::Add(std::span<const std::uint8_t> message, Delivery delivery) {
  if (delivery == Delivery::Unreliable) {
    lossyStarts_.push_back(lossy_.size());
    AppendFramed(lossy_, message);
    return;
  }
  // A message too big for one packet is not split; it gets a packet of its own that exceeds the
  // bound.
  if (reliable_.empty() || reliable_.back().size() + message.size() + kFrameBytes > kPacketPayloadBytes)
    reliable_.emplace_back();
  AppendFramed(reliable_.back(), message);
}

std::size_t Outbox::Drain(const std::function<void(const Packet&, Delivery)>& send) {
  // send must not call Add on this box, since that could reallocate reliable_ under the loop.
  for (const Packet& p : reliable_) send(p, Delivery::Reliable);
  reliable_.clear();
  // The oldest go first, never the newest.
  std::size_t dropped = 0;
  while (lossyStarts_.size() > 1 && lossy_.size() - lossyStarts_.front() > kMaxLossyBytesPerFlush) {
    lossyStarts_.pop_front();
    ++dropped;
  }
  // Consecutive whole frames, as many as fit a packet.
  lossyStarts_.push_back(lossy_.size());
  Packet packet;
  // The end offset pushed above closes the last frame. With offsets 0, 500, 1000 and 1500 the
  // packets are 0 to 1000 and 1000 to 1500; an empty buffer leaves one offset and sends nothing.
  for (std::size_t first = 0, last = 1; last < lossyStarts_.size(); first = last++) {
    while (last + 1 < lossyStarts_.size() && lossyStarts_[last + 1] - lossyStarts_[first] <= kPacketPayloadBytes) ++last;
    packet.assign(lossy_.begin() + static_cast<std::ptrdiff_t>(lossyStarts_[first]),
                  lossy_.begin() + static_cast<std::ptrdiff_t>(lossyStarts_[last]));
    send(packet, Delivery::Unreliable);
  }
  lossy_.clear();
  lossyStarts_.clear();
  return dropped;
}

bool Unpack(std::span<const std::uint8_t> packet, std::vector<Packet>& messages) {
  std::size_t at = 0;
  while (at < packet.size()) {
    std::uint32_t n = 0;
    int shift = 0;
    for (;;) {
      // A length takes at most four bytes; a fifth, or a packet ending inside the length, breaks
      // the framing.
      if (at == packet.size() || shift > 21) return false;
      std::uint8_t b = packet[at++];
      n |= static_cast<std::uint32_t>(b & 0x7F) << shift;
      shift += 7;
      if (!(b & 0x80)) break;
    }
    if (packet.size() - at < n) return false;
    messages.emplace_back(packet.begin() + static_cast<std::ptrdiff_t>(at), packet.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
  }
  return true;
}

}  // namespace platform::net
