/*
 * Gets the player into a room with one press. With a ready connection QuickPlay asks for a random
 * room at once; otherwise it starts connecting and records the request in quickPlay. A failed
 * random join falls back to creating a room through ConnectMenu.
 */
#include "match/QuickPlayButton.h"

#include "match/ConnectMenu.h"
#include "platform/field_codec.h"
#include "platform/net/callbacks.h"
#include "platform/net/network.h"

namespace game {

namespace {
platform::net::Network& Net(platform::World& world) { return platform::net::Network::Of(world); }
}  // namespace

void QuickPlayButton::Describe(platform::TypeInfo<QuickPlayButton>& t) {
  // Messages are bound by these strings, so renaming a method must not change its string.
  t.message("QuickPlay", &QuickPlayButton::QuickPlay)
      .message("JoinRoom", &QuickPlayButton::JoinRoom)
      .message("eu", &QuickPlayButton::eu)
      .message("chooseserverondisconect", &QuickPlayButton::chooseserverondisconect)
      .message(platform::net::kOnJoinRandomFailed, &QuickPlayButton::OnJoinRandomFailed)
      .message(platform::net::kOnDisconnected, &QuickPlayButton::OnDisconnected);
}

void QuickPlayButton::Awake() { Instance = Self<QuickPlayButton>(); }

void QuickPlayButton::QuickPlay() {
  // Leaves before quickPlay is set, since there is no lobby to wait for.
  if (Net(world()).client().IsConnectedAndReady()) return JoinRoom();
  auto menu = ConnectMenu::instance.get();
  Net(world()).ConnectToRegion("eu", menu ? menu->GameVersion : "1.0");
  quickPlay = true;
}

// A random join never lands in a locked room: it brings no password, and the server checks it.
void QuickPlayButton::JoinRoom() { Net(world()).client().JoinRandomRoom(); }

// Selects no region itself: with the internet reachable it does nothing, otherwise it drops the
// connection.
void QuickPlayButton::eu() {
  if (!Net(world()).InternetReachable()) chooseserverondisconect();
}

void QuickPlayButton::chooseserverondisconect() {
  world().log().Info("Server not reachable");
  Net(world()).client().Disconnect();
}

// The reason is ignored, so a failure of whatever kind leads to creating a room, provided a
// ConnectMenu exists.
void QuickPlayButton::OnJoinRandomFailed(int, std::string) {
  world().log().Info("Failed to join room, creating...");
  if (auto menu = ConnectMenu::instance.get()) menu->CreateRoom();
}

void QuickPlayButton::OnDisconnected(std::string reason) { world().log().Info("QuickPlayButton: disconnected (" + reason + ")"); }

PLATFORM_COMPONENT(QuickPlayButton);

}  // namespace game
