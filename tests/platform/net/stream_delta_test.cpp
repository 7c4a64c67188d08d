// State streams on the wire: only what changed travels, quantised, and what a receiver rebuilds is what the
// sender had, through loss and through a relay that reads and writes every update.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "platform/net/protocol.h"
#include "platform/net/stream_delta.h"
#include "platform/net/stream_values.h"

namespace platform::net {
namespace {

Args Character(float x, const std::string& clip, float yaw) {
  return MakeArgs(glm::vec3(x, 1.0f, -40.25f), glm::angleAxis(yaw, glm::vec3(0, 1, 0)), std::string("Survival Man"),
                  std::string("Team 1"), clip, true);
}

std::size_t Bytes(const StreamUpdate& u) {
  Writer w;
  w(u);
  return w.Take().size();
}

// Through the server: read from the sender's batch and written again into the event the others get.
StreamUpdate Relayed(const StreamUpdate& u) {
  std::string error;
  auto bytes = Encode(ClientMessage(StreamBatch{{u}}), error);
  auto batch = DecodeClientMessage(*bytes, error);
  auto event = Encode(ServerMessage(StreamEvent{2, 1.0, std::get<StreamBatch>(*batch).updates}), error);
  EXPECT_TRUE(event) << error;
  auto back = DecodeServerMessage(*event, error);
  EXPECT_TRUE(back) << error;
  EXPECT_EQ(*Encode(*back, error), *event) << "the relay sends the bytes on as it read them";
  return std::get<StreamEvent>(*back).updates.at(0);
}

Args Arriving(const Args& values) {
  Args out;
  for (const Value& v : values) out.push_back(AsItArrives(v));
  return out;
}

TEST(StreamDelta, OnlyWhatChangedTravelsAndAStillViewSendsNothing) {
  StreamSender sender;
  StreamReceiver receiver;
  auto first = sender.Next(1001, Character(12.5f, "run", 0.5f));
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->whole);
  // A new view's first few are whole, in case the first overtakes the news of the view.
  for (int i = 1; i < kWholeUpdatesOfANewView; ++i)
    EXPECT_TRUE(sender.Next(1001, Character(12.5f + 0.1f * static_cast<float>(i), "run", 0.5f))->whole) << i;
  // A moving character: its position and rotation, not its names.
  auto moved = sender.Next(1001, Character(12.75f, "run", 0.6f));
  ASSERT_TRUE(moved);
  EXPECT_FALSE(moved->whole);
  EXPECT_EQ(moved->values.size(), 2u);
  EXPECT_LE(Bytes(*moved), 22u);
  EXPECT_LT(Bytes(*moved) * 2, Bytes(*first));
  // Coming to rest: its last position and rotation again, as many times as a change travels; then nothing,
  // until the whole update that tells a newcomer where it stands.
  for (int i = 0; i < kRepeatsOfAChange; ++i) {
    auto again = sender.Next(1001, Character(12.75f, "run", 0.6f));
    ASSERT_TRUE(again && !again->whole) << i;
    EXPECT_EQ(again->values.size(), 2u) << i;
  }
  int silent = 0;
  while (!sender.Next(1001, Character(12.75f, "run", 0.6f))) ++silent;
  EXPECT_EQ(silent, kIdleUpdatesBetweenWhole - 2 - kRepeatsOfAChange);

  ASSERT_TRUE(receiver.Take(Relayed(*first)));
  auto rebuilt = receiver.Take(Relayed(*moved));
  ASSERT_TRUE(rebuilt);
  EXPECT_EQ(*rebuilt, Arriving(Character(12.75f, "run", 0.6f)));
}

TEST(StreamDelta, PositionsAndRotationsArriveCloseToWhatWasSent) {
  for (glm::vec3 p : {glm::vec3(0.0f), glm::vec3(-517.3f, 12.001f, 0.3f), glm::vec3(1e-4f, -3.9f, 250.0f)}) {
    auto back = std::get<glm::vec3>(AsItArrives(p));
    EXPECT_LE(glm::length(back - p), 0.5f * kStreamPositionStep * 1.8f) << p.x;
  }
  std::mt19937 random(3);
  std::uniform_real_distribution<float> part(-1.0f, 1.0f);
  for (int i = 0; i < 200; ++i) {
    glm::quat q = glm::normalize(glm::quat(part(random), part(random), part(random), part(random)));
    auto back = std::get<glm::quat>(AsItArrives(q));
    EXPECT_GT(std::abs(glm::dot(back, q)), 0.99999f) << i;
    EXPECT_EQ(std::get<glm::quat>(AsItArrives(back)), back) << "read and written again it stays the same";
  }
  // A heading about the vertical, as characters and bots turn, arrives within a hundredth of a degree.
  for (float degrees : {0.0f, 0.004f, 37.5f, 179.99f, 180.0f, 270.0f, -90.0f, 359.9f}) {
    glm::quat q = glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
    auto back = std::get<glm::quat>(AsItArrives(q));
    EXPECT_EQ(back.x, 0.0f);
    EXPECT_EQ(back.z, 0.0f);
    float off = std::remainder(glm::degrees(2.0f * std::atan2(back.y, back.w)) - degrees, 360.0f);
    EXPECT_LT(std::abs(off), 0.01f) << degrees;
    EXPECT_EQ(std::get<glm::quat>(AsItArrives(back)), back) << degrees;
    Writer w;
    WriteStreamValue(w, q);
    EXPECT_EQ(w.Take().size(), 3u) << degrees;
  }
}

TEST(StreamDelta, AFlagOrASmallIdTakesOneByteAndEveryNumberArrivesExactly) {
  struct Case {
    Value value;
    std::size_t bytes;
  };
  for (const auto& [value, bytes] : {Case{false, 1}, Case{true, 1}, Case{0, 1}, Case{17, 1}, Case{249, 1},
                                     Case{250, 4}, Case{-1, 3}, Case{1 << 30, 7}, Case{std::numeric_limits<int>::min(), 7},
                                     Case{std::string("Reload"), 9}}) {
    Writer w;
    WriteStreamValue(w, value);
    auto written = w.Take();
    EXPECT_EQ(written.size(), bytes) << ValueKindName(value);
    Reader r(written);
    Value back;
    ReadStreamValue(r, back);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(back, value) << ValueKindName(value);
  }
}

TEST(StreamDelta, TheSenderTakesEveryValueAsTheWireReadsItBack) {
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<Value> values = {glm::vec3(0.0f), glm::vec3(-517.3f, 12.001f, 0.3f), glm::vec3(1e-4f, -3.9f, 2.5e7f),
                               glm::vec3(4e9f, -4e9f, 0.0078125f), glm::vec3(inf, 1.0f, 2.0f),
                               glm::angleAxis(0.7f, glm::vec3(0, 1, 0)), glm::angleAxis(-3.1f, glm::vec3(0, 1, 0)),
                               glm::angleAxis(1.2f, glm::normalize(glm::vec3(1, 2, -0.5f))),
                               glm::quat(0.0f, 0.0f, 0.0f, 1.0f), glm::quat(2.0f, 0.0f, 0.0f, 0.0f),
                               glm::quat(1.0f, 0.00005f, 0.0f, -0.00005f), 3, -70000, 1.25f, 2.5, true,
                               std::string("Survival Man")};
  std::mt19937 random(11);
  std::uniform_real_distribution<float> part(-1.0f, 1.0f);
  for (int i = 0; i < 100; ++i) values.push_back(glm::normalize(glm::quat(part(random), part(random), part(random), part(random))));
  for (std::size_t i = 0; i < values.size(); ++i) {
    Writer w;
    WriteStreamValue(w, values[i]);
    auto written = w.Take();
    Reader r(written);
    Value back;
    ReadStreamValue(r, back);
    EXPECT_EQ(AsItArrives(values[i]), back) << i;
  }
}

TEST(StreamDelta, ASenderWritingEveryViewIntoTheSameBuffersSendsWhatAFreshOneWould) {
  StreamSender fresh, reusing;
  Args buffer;
  StreamUpdate update;
  std::mt19937 random(5);
  for (int step = 0; step < 120; ++step) {
    for (int view = 1001; view <= 1004; ++view) {
      // Views of other lengths and kinds, moving and resting, so each reuse meets leftovers of another.
      float x = view == 1002 && step % 20 > 10 ? 3.0f : static_cast<float>(step) * 0.05f * static_cast<float>(view - 1000);
      Args values = Character(x, step % 13 < 6 ? "run" : "idle", static_cast<float>(random() % 4));
      if (view == 1003) values.resize(3);
      if (view == 1004 && step % 30 == 0) values.push_back(step);
      auto expected = fresh.Next(view, values);
      buffer = values;
      update.thinnedFarAway = true;  // as the client marks some views after each
      bool sent = reusing.Next(view, buffer, update);
      ASSERT_EQ(sent, expected.has_value()) << step << " " << view;
      if (sent) {
        EXPECT_EQ(Bytes(update), Bytes(*expected)) << step << " " << view;
      }
    }
  }
}

TEST(StreamDelta, AChangedNameTravelsInThreeUpdatesThenOnlyTheWholeOnesCarryIt) {
  StreamSender sender;
  for (int i = 0; i < kWholeUpdatesOfANewView; ++i) sender.Next(1001, Character(1.0f + 0.1f * static_cast<float>(i), "idle", 0.0f));
  std::vector<std::size_t> carried;
  for (int i = 0; i < 5; ++i) {
    auto update = sender.Next(1001, Character(2.0f + 0.1f * static_cast<float>(i), "run", 0.0f));
    ASSERT_TRUE(update && !update->whole) << i;
    carried.push_back(update->values.size());
  }
  // Position and name, three times; then the position alone.
  EXPECT_THAT(carried, ::testing::ElementsAre(2u, 2u, 2u, 1u, 1u));
  // Standing still after a change, the change is still sent twice more.
  auto changed = sender.Next(1001, Character(2.4f, "jump", 0.0f));
  ASSERT_TRUE(changed);
  EXPECT_TRUE(sender.Next(1001, Character(2.4f, "jump", 0.0f)));
  EXPECT_TRUE(sender.Next(1001, Character(2.4f, "jump", 0.0f)));
  EXPECT_FALSE(sender.Next(1001, Character(2.4f, "jump", 0.0f)));
}

TEST(StreamDelta, UnderLossAChangedNameStillArrivesAndTheReceiverEndsWhereTheSenderIs) {
  for (double loss : {0.0, 0.2, 0.5}) {
    StreamSender sender;
    StreamReceiver receiver;
    std::mt19937 random(11);
    std::bernoulli_distribution lost(loss);
    Args last;
    std::vector<std::string> clipsSeen;
    for (int i = 0; i < 120; ++i) {
      std::string clip = i < 40 ? "idle" : i < 41 ? "jump" : "run";  // one update of "jump" only
      float x = i < 60 ? 0.1f * static_cast<float>(i) : 6.0f;          // then it stands still
      Args values = Character(x, clip, 0.0f);
      auto update = sender.Next(1001, values);
      if (!update || lost(random)) continue;
      if (auto rebuilt = receiver.Take(Relayed(*update))) {
        last = *rebuilt;
        std::string seen = std::get<std::string>(last[4]);
        if (clipsSeen.empty() || clipsSeen.back() != seen) clipsSeen.push_back(seen);
      }
    }
    EXPECT_EQ(last, Arriving(Character(6.0f, "run", 0.0f))) << "loss " << loss;
    EXPECT_EQ(clipsSeen.back(), "run") << "loss " << loss;
    if (loss == 0.0) {
      EXPECT_THAT(clipsSeen, ::testing::ElementsAre("idle", "jump", "run"));
    }
  }
}

TEST(StreamDelta, AReceiverWithoutAWholeUpdateWaitsForOne) {
  StreamSender sender;
  StreamReceiver receiver;
  for (int i = 0; i < kWholeUpdatesOfANewView; ++i) sender.Next(1001, Character(1.0f + static_cast<float>(i), "run", 0.0f));
  auto partial = sender.Next(1001, Character(9.0f, "run", 0.0f));
  ASSERT_TRUE(partial && !partial->whole);
  EXPECT_FALSE(receiver.Take(*partial));
  // A newcomer in the room makes the sender start again whole.
  sender.KeepOnly({});
  auto whole = sender.Next(1001, Character(3.0f, "run", 0.0f));
  ASSERT_TRUE(whole && whole->whole);
  EXPECT_TRUE(receiver.Take(*whole));
}

TEST(StreamDelta, LosingTheWholeUpdateTheOthersBuildOnNeverSendsACopyBackAndItEndsWhereItStopped) {
  StreamSender sender;
  StreamReceiver receiver;
  float x = 0.0f, seen = 0.0f;
  bool lostOne = false;
  for (int i = 0; i < 60; ++i) {
    if (!lostOne) x += 0.5f;  // it comes to rest just as the whole update it sends is lost
    auto update = sender.Next(1001, Character(x, "run", 0.0f));
    if (!update) continue;
    if (update->whole && i >= kWholeUpdatesOfANewView && !lostOne) {
      lostOne = true;
      continue;
    }
    auto rebuilt = receiver.Take(Relayed(*update));
    ASSERT_TRUE(rebuilt) << i;
    float now = std::get<glm::vec3>(rebuilt->at(0)).x;
    EXPECT_GE(now, seen) << "update " << i << " took the copy back to an older place";
    seen = now;
  }
  EXPECT_TRUE(lostOne);
  EXPECT_EQ(seen, x);
}

TEST(StreamDelta, AMalformedUpdateIsRefused) {
  std::string error;
  auto partial = [](Args values, int count, std::uint8_t changed) {
    StreamUpdate u(1001, std::move(values));
    u.whole = false, u.count = count, u.changed = {changed};
    return u;
  };
  StreamUpdate marksTooMany = partial(MakeArgs(1, 2), 1, 0x03);
  EXPECT_FALSE(Encode(ClientMessage(StreamBatch{{marksTooMany}}), error));
  EXPECT_THAT(error, ::testing::HasSubstr("beyond its count"));
  // The values an update holds follow from its marks, so one that holds more cannot be written.
  StreamUpdate holdsTooMany = partial(MakeArgs(1, 2), 4, 0x01);
  EXPECT_FALSE(Encode(ClientMessage(StreamBatch{{holdsTooMany}}), error));
  EXPECT_THAT(error, ::testing::HasSubstr("other values than it marks"));
  auto good = Encode(ClientMessage(StreamBatch{{partial(MakeArgs(1), 4, 0x01)}}), error);
  ASSERT_TRUE(good) << error;
  good->push_back(0);
  EXPECT_FALSE(DecodeClientMessage(*good, error));
  // A head that runs on past 67 bits.
  auto endless = *Encode(ClientMessage(StreamBatch{{partial(MakeArgs(1), 4, 0x01)}}), error);
  endless.resize(4);  // the message, the batch's count and the view
  endless.insert(endless.end(), 10, 0xFF);
  endless.push_back(0);
  EXPECT_FALSE(DecodeClientMessage(endless, error));
}

TEST(StreamDelta, AnUpdateBuiltOnAWholeOneOfAnotherShapeThatWasLostWaitsForTheNextWholeOne) {
  StreamSender sender;
  StreamReceiver receiver;
  for (int i = 0; i < kWholeUpdatesOfANewView; ++i)
    ASSERT_TRUE(receiver.Take(*sender.Next(1001, Character(1.0f + static_cast<float>(i), "run", 0.0f))));
  // The clip now travels as a number; the whole update that says so is lost.
  auto numbered = [](float x) {
    Args values = Character(x, "", 0.0f);
    values[4] = 7;
    return values;
  };
  auto reshaped = sender.Next(1001, numbered(4.0f));
  ASSERT_TRUE(reshaped && reshaped->whole);
  auto partial = sender.Next(1001, numbered(5.0f));
  ASSERT_TRUE(partial && !partial->whole);
  EXPECT_FALSE(receiver.Take(Relayed(*partial)));
  std::optional<Args> rebuilt;
  for (int i = 0; i < kIdleUpdatesBetweenWhole && !rebuilt; ++i)
    if (auto next = sender.Next(1001, numbered(6.0f)); next && next->whole) rebuilt = receiver.Take(Relayed(*next));
  ASSERT_TRUE(rebuilt);
  EXPECT_EQ(*rebuilt, Arriving(numbered(6.0f)));
}

}  // namespace
}  // namespace platform::net
