// How one end packs what it sends between flushes, and how the other unpacks it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/net/outbox.h"

namespace platform::net {
namespace {

Packet Message(std::size_t size, std::uint8_t mark) { return Packet(size, mark); }

struct Sent {
  std::vector<Packet> packets;
  std::vector<Delivery> deliveries;
  std::vector<Packet> messages;  // unpacked, in the order they would arrive
};

Sent DrainAll(Outbox& box, std::size_t* dropped = nullptr) {
  Sent sent;
  std::size_t n = box.Drain([&](const Packet& p, Delivery d) {
    sent.packets.push_back(p);
    sent.deliveries.push_back(d);
    EXPECT_TRUE(Unpack(p, sent.messages));
  });
  if (dropped) *dropped = n;
  return sent;
}

TEST(Outbox, AFramesMessagesTravelInFewPacketsAndArriveInTheirOrder) {
  Outbox box;
  for (int i = 0; i < 40; ++i) box.Add(Message(60, static_cast<std::uint8_t>(i)), Delivery::Reliable);
  box.Add(Message(3000, 200), Delivery::Reliable);  // longer than a datagram: a packet of its own
  box.Add(Message(5, 201), Delivery::Reliable);
  for (int i = 0; i < 10; ++i) box.Add(Message(100, static_cast<std::uint8_t>(100 + i)), Delivery::Unreliable);

  Sent sent = DrainAll(box);
  EXPECT_TRUE(box.empty());
  ASSERT_EQ(sent.messages.size(), 52u);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(sent.messages[i], Message(60, static_cast<std::uint8_t>(i))) << i;
  EXPECT_EQ(sent.messages[40], Message(3000, 200));
  EXPECT_EQ(sent.messages[41], Message(5, 201));
  for (int i = 0; i < 10; ++i) EXPECT_EQ(sent.messages[42 + i], Message(100, static_cast<std::uint8_t>(100 + i)));
  // The small reliable messages in three packets, the long one alone, the short one after it in its own, the
  // lossy ones together.
  EXPECT_EQ(sent.packets.size(), 6u);
  EXPECT_THAT(sent.deliveries, ::testing::ElementsAre(Delivery::Reliable, Delivery::Reliable, Delivery::Reliable,
                                                      Delivery::Reliable, Delivery::Reliable, Delivery::Unreliable));
  for (const Packet& p : sent.packets) {
    if (p.size() != 3002) {
      EXPECT_LE(p.size(), kPacketPayloadBytes);
    }
  }
}

TEST(Outbox, PastItsBoundTheOldestLossyMessagesGoAndReliableOnesStay) {
  Outbox box;
  const std::size_t updates = 2 * kMaxLossyBytesPerFlush / 500;
  for (std::size_t i = 0; i < updates; ++i) box.Add(Message(500, static_cast<std::uint8_t>(i)), Delivery::Unreliable);
  for (int i = 0; i < 200; ++i) box.Add(Message(400, 7), Delivery::Reliable);
  std::size_t dropped = 0;
  Sent sent = DrainAll(box, &dropped);
  std::size_t kept = kMaxLossyBytesPerFlush / 500;
  EXPECT_EQ(dropped, updates - kept);
  ASSERT_EQ(sent.messages.size(), 200 + kept);
  // The newest are the ones that went.
  EXPECT_EQ(sent.messages.back(), Message(500, static_cast<std::uint8_t>(updates - 1)));
  EXPECT_EQ(sent.messages[200], Message(500, static_cast<std::uint8_t>(updates - kept)));
}

TEST(Outbox, ABrokenFrameIsRefused) {
  std::vector<Packet> messages;
  EXPECT_FALSE(Unpack(Packet{5, 1, 2}, messages));                    // says 5 bytes, holds 2
  EXPECT_FALSE(Unpack(Packet{0x80, 0x80, 0x80, 0x80, 1}, messages));  // a length beyond any message
  messages.clear();
  EXPECT_TRUE(Unpack(Packet{1, 9, 0, 2, 4, 5}, messages));
  EXPECT_THAT(messages, ::testing::ElementsAre(Packet{9}, Packet{}, Packet{4, 5}));
}

}  // namespace
}  // namespace platform::net
