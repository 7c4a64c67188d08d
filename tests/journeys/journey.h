#pragma once
// Whole games played as a player plays them: each starts at the game's first scene on its own data folder,
// is worked by clicking what is on screen and stepped frame by frame, and reaches the one in-process room server.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/room_server_rig.h"
#include "platform/net/loopback.h"
#include "platform/net/room_server.h"
#include "platform/test_world.h"

namespace game::testing {

class Journey : public ::testing::Test, protected game::testing::RoomServerRig {
 protected:
  Journey();
  ~Journey() override;

  // Starts the game on the data folder of that player, as a fresh install the first time.
  platform::TestWorld& Launch(const std::string& player = "first");
  // Closes the game, which keeps its preferences in its data folder.
  void Quit(platform::TestWorld& w);
  // From the title menu through the loading screen to the login scene.
  bool TitleToLogin(platform::TestWorld& w);
  // A fresh install taken through the consent to the region choice of a guest.
  platform::TestWorld& Guest(const std::string& player = "first");
  // A guest in the lobby of Europe.
  platform::TestWorld& GuestInLobby(const std::string& player);
  // The game started again on a device that has played before, played as a guest into the lobby of Europe.
  platform::TestWorld& GuestBackInLobby(const std::string& player = "first");
  // From the lobby, the host makes a match of the mode named by its button on the online map; `choose` sets
  // the limits and the map as the lobby's pickers would before the match is made. False when the map never runs.
  bool HostMatch(platform::TestWorld& host, const std::string& modeButton,
                 const std::function<void()>& choose = {});
  // From the lobby, the guest finds the match on that map and joins it; false when it never runs there.
  bool JoinTheMatch(platform::TestWorld& guest, const std::string& map = "Outpost");
  // A guest at the offline set-up whose progress has opened the armed humans' waves on SpEmpire, as playing
  // every map of every mode does, ready to start that match.
  platform::TestWorld& GuestFacingHumans(const std::string& player = "first");
  // From the lobby, the guest starts the offline set-up's default match on SpEmpire and waits for its HUD;
  // false when it never gets there.
  bool StartDefaultOfflineMatch(platform::TestWorld& guest);

  void Step(int frames = 1);
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds / frame + 0.5f)); }
  bool StepUntil(const std::function<bool()>& done, float seconds = 10);
  bool StepUntilScene(platform::TestWorld& w, const std::string& scene, float seconds = 10);
  // Steps until that text is on screen.
  bool StepUntilShown(platform::TestWorld& w, const std::string& text, float seconds = 10);

  // Moves the mouse onto the topmost text that reads label and clicks there; false when no such text is shown.
  bool Click(platform::TestWorld& w, const std::string& label);

  // Turns the player's body and look so that the view's centre of w lies on the point, and steps a frame.
  void Face(platform::TestWorld& w, platform::GameObject& body, platform::vec3 point);
  // The same turn, as the mouse gives it in the coming frame.
  static void Aim(platform::TestWorld& w, platform::GameObject& body, platform::vec3 point);
  // Whether the line from the player's eyes in w to the point is hidden by nothing of the map (characters and
  // falling bodies do not count: they move on).
  static bool InClearView(platform::TestWorld& w, platform::vec3 point);

  // Walks the offline player of w to each object to find as it appears and picks it up, until the match's
  // goal is reached; false when an object never appears.
  bool FindEveryObject(platform::TestWorld& w);

  static std::string Scene(platform::TestWorld& w);
  static std::vector<std::string> Texts(platform::TestWorld& w);
  static bool Shows(platform::TestWorld& w, const std::string& text);
  // The popup's text while it is shown, else "".
  static std::string Popup(platform::TestWorld& w);
  // The error lines the game logged, for failure messages.
  static std::string Errors(platform::TestWorld& w);

  // The length of a frame: a test may play longer frames to cover match time in fewer steps.
  float frame = 1.0f / 60;
  std::filesystem::path dataRoot;
  std::vector<std::unique_ptr<platform::TestWorld>> worlds;
};

// What is on screen, for failure messages.
std::string Describe(const std::vector<std::string>& texts);

}  // namespace game::testing
