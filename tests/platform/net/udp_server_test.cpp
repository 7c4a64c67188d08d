// brackenfall-server on a free localhost port, with two clients over UDP.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/net/net_rig.h"
#include "platform/net/udp_transport.h"

extern char** environ;

namespace platform::net::testing {
namespace {

std::uint16_t FreeUdpPort() {
  int fd = socket(AF_INET, SOCK_DGRAM, 0);
  // Zeroing the address leaves the port at 0, which asks the kernel to pick a free one at bind;
  // getsockname then reads back the number it chose.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  return ntohs(addr.sin_port);
}

class ServerProcess {
 public:
  ServerProcess(const std::string& binary, std::uint16_t port, const std::string& logPath) {
    std::string portText = std::to_string(port);
    // posix_spawn wants mutable char pointers ended by a null, hence the casts and the last entry.
    // The pointers refer into binary and portText, which both live until the call returns.
    std::vector<char*> argv = {const_cast<char*>(binary.c_str()), const_cast<char*>("--port"), portText.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's descriptor 2 is opened on the log file, so what the server writes to stderr
    // lands there. O_TRUNC drops anything an earlier run left under the same name.
    posix_spawn_file_actions_addopen(&actions, 2, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    started_ = posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~ServerProcess() {
    // Without a child there is nothing to stop, and pid_ starts at 0, which kill takes to mean the
    // test's whole process group.
    if (!started_) return;
    kill(pid_, SIGTERM);
    int status = 0;
    // Waiting reaps the child and holds the destructor until the server has exited, so nothing
    // more is written to the log once the object is gone.
    waitpid(pid_, &status, 0);
  }
  bool started() const { return started_; }

 private:
  pid_t pid_ = 0;
  bool started_ = false;
};

// Members are built top down and destroyed bottom up. The client is given log here and a pointer
// to events in the test, so both must stay declared before it.
struct UdpPeer {
  Log log;
  Recorder events;
  Client client{log, [] {
                  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
                }};
};

// Updates every peer and then asks done, with a 5 ms pause between rounds. The peers move only
// through these calls, so both must be passed even when the condition concerns one. Returns false
// once ten seconds have gone by.
bool RunUntil(std::vector<UdpPeer*> peers, const std::function<bool()>& done) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    for (auto* p : peers) p->client.Update();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

TEST(UdpServer, TwoClientsMeetInARoomAndExchangeACall) {
  const char* binDir = std::getenv("BRACKENFALL_BIN_DIR");
  ASSERT_NE(binDir, nullptr) << "BRACKENFALL_BIN_DIR names the folder of brackenfall-server";
  std::string binary = std::string(binDir) + "/brackenfall-server";
  std::uint16_t port = FreeUdpPort();
  std::string logPath = (std::filesystem::temp_directory_path() / ("brackenfall-server-" + std::to_string(port) + ".log")).string();
  {
    // Declared before the peers, so at the end of the block the clients go first and the server is
    // stopped last, before its log is read.
    ServerProcess server(binary, port, logPath);
    ASSERT_TRUE(server.started()) << binary;

    UdpPeer alice, bob;
    for (auto* p : {&alice, &bob}) {
      p->log.SetEcho(false);
      p->client.SetListener(&p->events);
      std::string error;
      auto link = UdpClientTransport::Connect("127.0.0.1", port, error);
      ASSERT_TRUE(link) << error;
      p->client.Connect(std::move(link), "eu", "1.0");
    }
    alice.client.SetNickName("alice");
    bob.client.SetNickName("bob");
    ASSERT_TRUE(RunUntil({&alice, &bob}, [&] { return alice.client.InLobby() && bob.client.InLobby(); }));

    RoomOptions options;
    options.maxPlayers = 2;
    options.password = "pw";
    ASSERT_TRUE(alice.client.CreateRoom("Room 1: DM", options));
    ASSERT_TRUE(RunUntil({&alice, &bob}, [&] { return alice.client.InRoom() && bob.client.RoomList().size() == 1; }));
    EXPECT_TRUE(bob.client.RoomList()[0].locked);
    ASSERT_TRUE(bob.client.JoinRoom("Room 1: DM", "pw"));
    ASSERT_TRUE(RunUntil({&alice, &bob}, [&] { return bob.client.InRoom(); }));

    alice.client.RegisterSceneView(1);
    bob.client.RegisterSceneView(1);
    alice.client.Rpc(1, "SendChatMessage", Target::AllViaServer, MakeArgs(std::string("hello"), std::string("Spectators")));
    ASSERT_TRUE(RunUntil({&alice, &bob}, [&] { return !bob.events.Only("rpc").empty(); }));
    EXPECT_THAT(bob.events.Only("rpc"), ::testing::ElementsAre("rpc 1 SendChatMessage \"hello\" \"Spectators\" from 1"));
    EXPECT_GT(bob.client.ServerTime(), 0.0);
    bob.client.LeaveRoom();
    // Alice hears of the leaving through the server, so waiting for it keeps the server from being
    // stopped before it has dealt with bob's request.
    ASSERT_TRUE(RunUntil({&alice, &bob}, [&] { return !alice.events.Only("left bob").empty(); }));
  }
  std::ifstream file(logPath);
  std::stringstream log;
  log << file.rdbuf();
  EXPECT_THAT(log.str(), ::testing::HasSubstr("listening on UDP port " + std::to_string(port)));
  EXPECT_THAT(log.str(), ::testing::HasSubstr("room \"Room 1: DM\" created by alice"));
  EXPECT_THAT(log.str(), ::testing::HasSubstr("bob joined room \"Room 1: DM\" as actor 2"));
  EXPECT_THAT(log.str(), ::testing::HasSubstr("bob left room \"Room 1: DM\""));
  std::filesystem::remove(logPath);
}

}  // namespace
}  // namespace platform::net::testing
