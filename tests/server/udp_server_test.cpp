// brackenfall-server on a free localhost port, with two clients over UDP.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "server/server_process.h"
#include "server/udp_peer.h"

namespace platform::net::testing {
namespace {

TEST(UdpServer, TwoClientsMeetInARoomAndExchangeACall) {
  game::testing::ServerProcess server;
  ASSERT_TRUE(server.started()) << "BRACKENFALL_BIN_DIR names the folder of brackenfall-server";
  std::uint16_t port = server.port();
  {
    // The peers live in an inner scope so that both are destroyed while the server still runs,
    // before Stop.
    UdpPeer alice, bob;
    ASSERT_TRUE(alice.Connect(port, "alice") && bob.Connect(port, "bob"));
    ASSERT_TRUE(RunUntil({&alice, &bob}, [&] { return alice.client.InLobby() && bob.client.InLobby(); }));

    RoomOptions options;
    options.maxPlayers = 2;
    options.password = "pw";
    ASSERT_TRUE(alice.client.CreateRoom("Room 1: DM", options));
    // Bob has to see the room in his list before the test may read its first entry and join it by
    // name.
    ASSERT_TRUE(RunUntil({&alice, &bob}, [&] { return alice.client.InRoom() && bob.client.RoomList().size() == 1; }));
    EXPECT_TRUE(bob.client.RoomList()[0].locked);
    ASSERT_TRUE(bob.client.JoinRoom("Room 1: DM", "pw"));
    ASSERT_TRUE(RunUntil({&alice, &bob}, [&] { return bob.client.InRoom(); }));

    // The call below is addressed to view 1, so both ends register that view first.
    alice.client.RegisterSceneView(1);
    bob.client.RegisterSceneView(1);
    alice.client.Rpc(1, "SendChatMessage", Target::AllViaServer, MakeArgs(std::string("hello"), std::string("Spectators")));
    ASSERT_TRUE(RunUntil({&alice, &bob}, [&] { return !bob.events.Only("rpc").empty(); }));
    // The closing 1 is the sender's actor number: Alice created the room, and Bob is actor 2 in
    // the server's log.
    EXPECT_THAT(bob.events.Only("rpc"), ::testing::ElementsAre("rpc 1 SendChatMessage \"hello\" \"Spectators\" from 1"));
    EXPECT_GT(bob.client.ServerTime(), 0.0);
    bob.client.LeaveRoom();
    // Once Alice has seen Bob leave, the server has handled the departure, so its log line can be
    // expected after Stop.
    ASSERT_TRUE(RunUntil({&alice, &bob}, [&] { return !alice.events.Only("left bob").empty(); }));
  }
  std::string log = server.Stop();
  EXPECT_THAT(log, ::testing::HasSubstr("listening on UDP port " + std::to_string(port)));
  EXPECT_THAT(log, ::testing::HasSubstr("room \"Room 1: DM\" created by alice"));
  EXPECT_THAT(log, ::testing::HasSubstr("bob joined room \"Room 1: DM\" as actor 2"));
  EXPECT_THAT(log, ::testing::HasSubstr("bob left room \"Room 1: DM\""));
}

}  // namespace
}  // namespace platform::net::testing
