/*
 * Builds a small login scene in code and gives the account tests their means of driving and
 * inspecting it. SetUp wires an account client to the local server and to a bare login panel and
 * email popup, then creates a guest. A test starts a request, calls Settle to let replies and
 * timed follow-ups run out, and then reads the server's request list, the stored preferences or
 * the log. Reading before Settle shows a login half done.
 */
#include "account/account_fixture.h"

#include <algorithm>

#include "core/AccountUtility.h"
#include "core/m_PrefsHandler.h"
#include "platform/ui/canvas.h"

namespace accounttest {

namespace {
// The world owns the new object; the reference is for wiring it up and stays usable only as long
// as the object exists.
platform::GameObject& Child(platform::World& world, platform::GameObject& parent, const std::string& name) {
  auto& object = world.CreateObject(name);
  object.transform().SetParent(&parent.transform());
  return object;
}
}  // namespace

void AccountClient::SetUp() {
  ASSERT_TRUE(world.Load("tests/ui/feedback"));

  auto& holder = world.CreateObject("Authentication");
  auth = &holder.AddComponent<game::Authentication>();
  // Set before any frame is stepped, so no request can go to the client's default address.
  auth->NameServer = server.Url(kAccountPath);
  auth->LeaderboardServer = server.Url(kBoardPath);

  auto& panel = world.CreateObject("LoginCanvas");
  panel.AddComponent<platform::ui::Canvas>();
  login = &panel.AddComponent<game::LoginInterface>();
  login->Feedback = Child(world, panel, "LoginFeedback").AddComponent<platform::ui::Text>();
  login->Main = Child(world, panel, "Main");
  auto& registerPanel = Child(world, panel, "Register");
  login->Register = registerPanel;
  login->RegisterUsername = Child(world, registerPanel, "RegisterUsername").AddComponent<platform::ui::InputField>();
  login->RegisterPasswordConfirm =
      Child(world, registerPanel, "RegisterPasswordConfirm").AddComponent<platform::ui::InputField>();

  auto& popup = world.CreateObject("EmailPopup");
  popup.AddComponent<platform::ui::Canvas>();
  emailPopup = &popup.AddComponent<game::ResubmitEmailField>();
  emailPopup->m_inputField = Child(world, popup, "EmailInput").AddComponent<platform::ui::InputField>();
  emailPopup->feedback = Child(world, popup, "EmailFeedback").AddComponent<platform::ui::Text>();
  // Starts hidden, so a test that finds it active knows the login opened it. It is wired to the
  // panel by reference and does not have to be searched for while inactive.
  popup.SetActive(false);
  login->m_emailIsALiePopup = popup;

  game::AccountUtility::GenerateGuest();
  world.StepFrames(1);
}

void AccountClient::Settle() {
  auto& http = platform::http::HttpClient::Of(world);
  // One idle moment is not the end: a reply can start a timed wait that posts again. After a
  // registration, for instance, the login goes out a second later, the count grows and another
  // round runs. The loop ends when a round adds no request and leaves none pending.
  size_t seen = 0;
  do {
    seen = server.received().size();
    ASSERT_TRUE(testhttp::StepUntilIdle(world));
    // Longer than the client's longest wait, so whatever follows a reply has run.
    world.StepSeconds(1.5f);
  } while (http.pending() > 0 || server.received().size() != seen);
}

std::vector<std::string> AccountClient::Posted() const {
  std::vector<std::string> out;
  for (std::string path : server.paths()) {
    // Shortens "login.php" and the like to bare names in order of arrival; a path under neither
    // base is kept whole, so a request to an unexpected place stands out.
    for (const std::string& base : {kAccountPath, kBoardPath})
      if (path.starts_with(base)) path = path.substr(base.size());
    out.push_back(path);
  }
  return out;
}

// The slash in front makes the whole last part of the path match, not just its ending.
std::vector<testhttp::Received> AccountClient::PostsTo(const std::string& path) const {
  std::vector<testhttp::Received> out;
  for (const auto& r : server.received())
    if (r.path.ends_with("/" + path)) out.push_back(r);
  return out;
}

std::string AccountClient::StoredString(const std::string& key) {
  // Goes through Key, as the game's own handler does, because preferences are not necessarily
  // stored under the plain name.
  return world.prefs().GetString(game::m_PrefsHandler::Key(key));
}
int AccountClient::StoredInt(const std::string& key) { return world.prefs().GetInt(game::m_PrefsHandler::Key(key)); }
bool AccountClient::Stored(const std::string& key) { return world.prefs().HasKey(game::m_PrefsHandler::Key(key)); }

// A plain substring search over all lines, so a short secret such as "pw" also fails on any word
// that happens to contain it.
void AccountClient::ExpectLogHides(const std::vector<std::string>& secrets) {
  for (const auto& line : world.log().lines())
    for (const auto& secret : secrets) EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
}

}  // namespace accounttest
