// The binary form of values and property tables, and its strict reading.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/net/protocol.h"

namespace platform::net {
namespace {

Bytes Write(const Properties& p) {
  Writer w;
  w(p);
  EXPECT_TRUE(w.ok()) << w.error();
  return w.Take();
}

// Gives the reader's own reason for a failure, "trailing" when the table was read well but bytes
// remain, and an empty string when all was read.
std::string ReadError(const Bytes& bytes) {
  Reader r(bytes);
  Properties p;
  r(p);
  if (r.ok() && !r.AtEnd()) return "trailing";
  return r.error();
}

TEST(Wire, EveryKindOfValueComesBackAsItWent) {
  // Several values sit where a careless encoding would lose them: both ends of int, a double that
  // a float would round to 1234, non-ASCII text and an empty string inside a list.
  Properties p{{"none", Value{}},
               {"bool", true},
               {"int", -123456789},
               {"max", std::numeric_limits<int>::max()},
               {"min", std::numeric_limits<int>::min()},
               {"float", 0.1f},
               {"double", 1234.000001},
               {"string", std::string("Survival Woman ünïcode")},
               {"vec3", glm::vec3(1.5f, -2.0f, 3.25f)},
               {"quat", glm::quat(0.5f, 0.5f, -0.5f, 0.5f)},
               {"ints", std::vector<int>{1, -1, 0, 70000}},
               {"floats", std::vector<float>{0.5f, -8.0f}},
               {"strings", std::vector<std::string>{"", "a", "TeamName"}},
               {"player", PlayerId{7}}};
  Bytes bytes = Write(p);
  Reader r(bytes);
  Properties back;
  r(back);
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(back, p);
}

// Each value takes one byte for its tag and one for its content. The int 3 is written as 6, since
// signs are folded into the lowest bit, and fits a single byte.
TEST(Wire, SmallValuesStaySmall) {
  Writer w;
  w(Value(3));
  w(Value(true));
  EXPECT_EQ(w.Take().size(), 4u);
}

TEST(Wire, MalformedInputIsRejectedWithAReason) {
  Bytes one = Write({{"k", 1}});  // count 1, length 1, 'k', int tag, 2
  struct Case {
    const char* what;
    Bytes bytes;
    const char* reason;
  };
  // Lengths and integers carry seven bits a byte, lowest first, with the top bit set when more
  // follow. So 0x81 0x40 is 1 + 64 * 128 = 8193, and 0x81 0x08 is 1 + 8 * 128 = 1025. 0x80 0x00
  // spells 0 in two bytes where one would do, and four 0xFF bytes with 0x7F make 35 bits.
  const Case cases[] = {
      {"truncated", Bytes(one.begin(), one.end() - 1), "message ends early"},
      {"unknown tag", {1, 1, 'k', 42}, "unknown value tag"},
      {"bool byte", {1, 1, 'k', 1, 2}, "bool byte 2"},
      {"string longer than the bound", {1, 1, 'k', 5, 0x81, 0x40}, "string of 8193 exceeds 4096"},
      {"string longer than the message", {1, 1, 'k', 5, 10, 'a'}, "message ends early"},
      {"overlong integer", {1, 1, 'k', 2, 0x80, 0x00}, "integer not in its shortest form"},
      {"integer past 32 bits", {1, 1, 'k', 2, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, "integer out of range"},
      {"invalid UTF-8", {1, 1, 0xC3}, "string is not valid UTF-8"},
      {"overlong UTF-8", {1, 2, 0xC0, 0x80, 0}, "string is not valid UTF-8"},
      {"too many keys", {65}, "property table of 65 exceeds 64"},
      {"key given twice", {2, 1, 'k', 0, 1, 'k', 0}, "property key \"k\" given twice"},
      {"array past the bound", {1, 1, 'k', 8, 0x81, 0x08}, "list of 1025 exceeds 1024"},
      {"trailing bytes", {0, 0}, "trailing"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadError(c.bytes), c.reason) << c.what;
}

TEST(Wire, WhatMayNotTravelIsRefusedWhenWritten) {
  std::string error;
  EXPECT_FALSE(Encode(ClientMessage(RpcRequest{1, "Hit", Target::All, 0, MakeArgs(Ref<GameObject>())}), error));
  EXPECT_EQ(error, "an object handle does not travel; send its view id");
  // One byte past the limit, as is one argument past it below, so these pin the exact bounds of
  // 128 and 32.
  EXPECT_FALSE(Encode(ClientMessage(RpcRequest{1, std::string(kMaxNameBytes + 1, 'm'), Target::All, 0, {}}), error));
  EXPECT_EQ(error, "string of 129 bytes exceeds 128");
  EXPECT_FALSE(Encode(ClientMessage(RpcRequest{1, "Hit", Target::All, 0, Args(kMaxArgs + 1, Value(1))}), error));
  EXPECT_EQ(error, "list of 33 exceeds 32");
  // The byte 0xFF occurs nowhere in valid UTF-8.
  EXPECT_FALSE(Encode(ClientMessage(SetNicknameRequest{"\xff"}), error));
  EXPECT_EQ(error, "string is not valid UTF-8");
}

TEST(Wire, MessagesComeBackWhole) {
  // The fields are filled by position, so reordering RoomOptions changes what this means: 6 is
  // maxPlayers and the first false is visible.
  RoomOptions options{6, false, true, {{"MapName", std::string("Depot")}}, {"MapName"}, "secret"};
  std::string error;
  auto bytes = Encode(ClientMessage(CreateRoomRequest{"Room 5: DM", options}), error);
  ASSERT_TRUE(bytes) << error;
  auto back = DecodeClientMessage(*bytes, error);
  ASSERT_TRUE(back) << error;
  const auto& create = std::get<CreateRoomRequest>(*back);
  EXPECT_EQ(create.name, "Room 5: DM");
  EXPECT_EQ(create.options.maxPlayers, 6);
  EXPECT_FALSE(create.options.visible);
  EXPECT_EQ(create.options.customProperties, options.customProperties);
  EXPECT_THAT(create.options.lobbyKeys, ::testing::ElementsAre("MapName"));
  EXPECT_EQ(create.options.password, "secret");

  // One byte over 256 * 1024. The error must name the size, not the contents, which are only
  // zeros.
  Bytes huge(kMaxMessageBytes + 1, 0);
  EXPECT_FALSE(DecodeServerMessage(huge, error));
  EXPECT_EQ(error, "message of 262145 bytes exceeds 262144");
}

}  // namespace
}  // namespace platform::net
