#pragma once
// Games driven through their menu buttons: each starts at a small login scene with the match settings, the
// popups and the progression loaded before it, and connects to one in-process room server.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "match/ConnectMenu.h"
#include "match/MenuButton.h"
#include "net/room_server_rig.h"
#include "platform/net/client.h"
#include "platform/net/loopback.h"
#include "platform/net/room_server.h"
#include "platform/test_world.h"

namespace game::testing {

class MenuFlow : public ::testing::Test, protected game::testing::RoomServerRig {
 protected:

  // A game at "LOGIN" signed in as user; a guest when the name is empty.
  platform::TestWorld& Start(const std::string& user = "bob@x.org");
  // A game that pressed the Europe button and reached the lobby.
  platform::TestWorld& InLobby(const std::string& user = "bob@x.org");

  void Step(int frames = 1);
  bool StepUntil(const std::function<bool()>& done, int frames = 600);
  bool StepUntilScene(platform::TestWorld& w, const std::string& scene);

  // Presses the button of that name as the player would; w becomes the current world.
  static bool Press(platform::TestWorld& w, const std::string& button);
  static MenuButton& Button(platform::TestWorld& w, const std::string& name);
  static ConnectMenu& Menu(platform::TestWorld& w);
  static platform::net::Client& C(platform::TestWorld& w);
  static std::string Scene(platform::TestWorld& w);
  // The popup's text while it is shown, else "".
  static std::string Popup(platform::TestWorld& w);
  static bool LoadingOverlayShown(platform::TestWorld& w);

  std::vector<std::unique_ptr<platform::TestWorld>> worlds;
};

}  // namespace game::testing
