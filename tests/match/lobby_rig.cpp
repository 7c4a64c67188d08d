/*
 * Runs several game worlds and bare clients against one in-process room server, all in a single
 * thread. InLobby and RawRoom bring a player or a room into being, and from then on everything
 * moves only through Step, which drives the server, the worlds and the bare clients in turn. The
 * remaining helpers press, type and read in one given world. Worlds and clients are held by
 * unique_ptr, so the references handed out stay valid when more are added.
 */
#include "match/lobby_rig.h"

#include "account/Authentication.h"
#include "core/Feedback.h"
#include "platform/net/network.h"
#include "platform/scene.h"
#include "platform/ui/ui_system.h"

namespace game::testing {

using platform::net::Network;

LobbyRig::LobbyRig() {
  rawLog.SetEcho(false);
}

platform::TestWorld& LobbyRig::InLobby(const std::string& name, int level, const std::function<void()>& stored) {
  auto& w = *worlds.emplace_back(std::make_unique<platform::TestWorld>());
  w.MakeCurrent();
  // Preferences go in after the world is current and before its scene loads, so that the services
  // find them when they start.
  if (stored) stored();
  Network::Of(w).SetConnector([this](const std::string&) { return net.Connect(); });
  EXPECT_TRUE(w.Load("tests/match/lobby_services"));
  Account account;
  account.username = name;
  account.level(level);
  // Set before the connection is made, so that the game joins the region as this player.
  Authentication::instance.get()->MyAccount = account;
  Step();
  Network::Of(w).ConnectToRegion("eu", Menu(w).GameVersion);
  // A failure is recorded but the world is still returned, since ASSERT macros need a function
  // that returns void.
  EXPECT_TRUE(StepUntil([&] { return C(w).InLobby() && Scene(w) == "Main"; })) << name << " never reached the lobby";
  Step();
  return w;
}

platform::net::Client& LobbyRig::RawRoom(const std::string& name, platform::net::RoomOptions options) {
  auto& raw = *raws.emplace_back(std::make_unique<platform::net::Client>(rawLog, [this] { return net.Now(); }));
  raw.Connect(net.Connect(), "eu", "1.0");
  // Creating the room has to wait until the client is in the lobby.
  EXPECT_TRUE(StepUntil([&] { return raw.InLobby(); }));
  EXPECT_TRUE(raw.CreateRoom(name, options));
  EXPECT_TRUE(StepUntil([&] { return raw.InRoom(); }));
  Step();
  return raw;
}

void LobbyRig::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    // The server goes first, so the worlds and bare clients handle its news in the same frame.
    AdvanceServer();
    for (auto& w : worlds) w->Step(1.0f / 60.0f);
    for (auto& raw : raws) raw->Update();
  }
}

bool LobbyRig::StepUntil(const std::function<bool()>& done, int frames) {
  // The condition is tested before each step, so one that already holds costs no time. The default
  // 600 frames are 10 s.
  for (int i = 0; i < frames && !done(); ++i) Step();
  return done();
}

platform::net::Client& LobbyRig::C(platform::TestWorld& w) { return Network::Of(w).client(); }

std::string LobbyRig::Shown(platform::TestWorld& w, std::string_view object) {
  return w.system<platform::ui::UiSystem>().ShownText(object);
}

bool LobbyRig::Press(platform::TestWorld& w, std::string_view object) {
  return w.system<platform::ui::UiSystem>().Press(object);
}

bool LobbyRig::Type(platform::TestWorld& w, std::string_view field, std::string_view text) {
  return w.system<platform::ui::UiSystem>().Type(field, text);
}

std::string LobbyRig::Popup(platform::TestWorld& w) {
  auto& f = *Local(w, Feedback::instance);
  return f.FeedbackObj->activeSelf() ? f.FeedbackText->text : "";
}

std::vector<MatchSpot*> LobbyRig::Rows(platform::TestWorld& w) {
  std::vector<MatchSpot*> rows;
  auto& content = *Lobby(w).FindMatchScrollRectContent;
  // Children without a MatchSpot are skipped. The pointers are borrowed and last only as long as
  // the rows do.
  for (int i = 0; i < content.childCount(); ++i)
    if (auto row = content.GetChild(i).gameObject().GetComponent<MatchSpot>()) rows.push_back(row.get());
  return rows;
}

std::vector<std::string> LobbyRig::WeaponNames(const std::vector<Weapon>& weapons) {
  std::vector<std::string> names;
  for (const auto& weapon : weapons) names.push_back(weapon.Name);
  return names;
}

}  // namespace game::testing
