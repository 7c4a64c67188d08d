/*
 * Builds game worlds that share one in-process server and moves them on by pressing buttons and
 * playing frames. Start loads Boot and then LOGIN and stores the account, and InLobby goes on from
 * there by pressing Europe and waiting for the lobby. The worlds are kept in the fixture's list,
 * and each step advances the server once and then every world once, so all games run on one clock.
 * Helpers that read a per-world instance make the given world current first.
 */
#include "match/menu_flow.h"

#include <filesystem>

#include "account/Authentication.h"
#include "core/Feedback.h"
#include "platform/net/network.h"
#include "platform/scene.h"
#include "platform/ui/ui_system.h"

namespace game::testing {

using platform::net::Network;

platform::TestWorld& MenuFlow::Start(const std::string& user) {
  auto options = platform::TestWorld::Quiet();
  options.contentDir = std::filesystem::path(__FILE__).parent_path() / "menu";
  auto& w = *worlds.emplace_back(std::make_unique<platform::TestWorld>(options));
  // The Authentication instance below is looked up in the current world, so the new world has to
  // be current before the account is stored.
  w.MakeCurrent();
  Network::Of(w).SetConnector([this](const std::string&) { return net.Connect(); });
  EXPECT_TRUE(w.scenes().LoadScene("Boot"));
  EXPECT_TRUE(w.scenes().LoadScene("LOGIN"));
  Account account;
  account.username = user.empty() ? "Survivor 7" : user;
  account.IsGuest = user.empty();
  Authentication::instance.get()->MyAccount = account;
  Step();
  return w;
}

platform::TestWorld& MenuFlow::InLobby(const std::string& user) {
  auto& w = Start(user);
  EXPECT_TRUE(Press(w, "Europe"));
  EXPECT_TRUE(StepUntil([&] { return C(w).InLobby() && Scene(w) == "Main"; })) << user << " never reached the lobby";
  Step();
  return w;
}

void MenuFlow::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    AdvanceServer();
    for (auto& w : worlds) w->Step(1.0f / 60.0f);
  }
}

bool MenuFlow::StepUntil(const std::function<bool()>& done, int frames) {
  // The condition is tested before each step, so one that already holds costs no frame. The
  // default of 600 frames gives up after ten seconds of game time.
  for (int i = 0; i < frames && !done(); ++i) Step();
  return done();
}

bool MenuFlow::StepUntilScene(platform::TestWorld& w, const std::string& scene) {
  return StepUntil([&] { return Scene(w) == scene; });
}

bool MenuFlow::Press(platform::TestWorld& w, const std::string& button) {
  w.MakeCurrent();
  return w.system<platform::ui::UiSystem>().Press(button);
}

MenuButton& MenuFlow::Button(platform::TestWorld& w, const std::string& name) {
  w.MakeCurrent();
  auto object = w.Find(name);
  if (!object || !object->GetComponent<MenuButton>()) {
    ADD_FAILURE() << "no menu button " << name;
    // ADD_FAILURE only records the failure, and without an object there is no reference to return.
    std::abort();
  }
  return *object->GetComponent<MenuButton>();
}

ConnectMenu& MenuFlow::Menu(platform::TestWorld& w) {
  w.MakeCurrent();
  return *ConnectMenu::instance.get();
}

platform::net::Client& MenuFlow::C(platform::TestWorld& w) { return Network::Of(w).client(); }

std::string MenuFlow::Scene(platform::TestWorld& w) { return w.scenes().activeScene().name(); }

std::string MenuFlow::Popup(platform::TestWorld& w) {
  w.MakeCurrent();
  auto& f = *Feedback::instance.get();
  // Text still held by a hidden popup is not reported.
  return f.FeedbackObj->activeSelf() ? f.FeedbackText->text : "";
}

bool MenuFlow::LoadingOverlayShown(platform::TestWorld& w) {
  w.MakeCurrent();
  return Feedback::instance->m_loadingObject->activeSelf();
}

}  // namespace game::testing
