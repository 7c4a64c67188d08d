/*
 * Talks to the web services and holds the account that the rest of the game reads. Public calls
 * start routines that post a form, wait for the reply, test for a transport error and then read
 * the text, so results arrive later through MyAccount, Leaderboard or a popup. Keep and Reset
 * prepare the stored login first and then share one login path. Awake has to run before other
 * components can find this object through the instance.
 */
#include "account/Authentication.h"

#include <regex>

#include "account/AccountReplies.h"
#include "account/LoginInterface.h"
#include "account/StoredLogin.h"
#include "core/AccountUtility.h"
#include "core/Feedback.h"
#include "match/LobbyInterface.h"
#include "platform/field_codec.h"

namespace game {

namespace {
const char* kLeaderboardUnreachable = "The leaderboard cannot be reached right now.";
// No separator is added: "api/" and "login.php" give "api/login.php", while a base without its
// slash would run into the file name.
std::string Joined(const std::string& base, std::string_view file) { return base + std::string(file); }
}  // namespace

Authentication::Authentication()
    : NameServer(BRACKENFALL_ACCOUNT_SERVER), LeaderboardServer(BRACKENFALL_LEADERBOARD_SERVER) {}

void Authentication::Describe(platform::TypeInfo<Authentication>& t) {
  t.field("NameServer", &Authentication::NameServer).field("LeaderboardServer", &Authentication::LeaderboardServer);
}
PLATFORM_COMPONENT(Authentication);

void Authentication::Awake() {
  instance = Self<Authentication>();
  // Keeps this object, and with it the current account, alive when another scene loads.
  world().DontDestroyOnLoad(gameObject());
}

std::shared_ptr<platform::http::HttpRequest> Authentication::PostToAccountServer(std::string_view file,
                                                                                 const platform::http::Form& form) {
  return platform::http::HttpClient::Of(world()).Post(Joined(NameServer, file), form);
}

void Authentication::Register(std::string username, std::string password, std::string confirmPassword) {
  // The strings are moved into the routine because it goes on running after this call has
  // returned.
  StartRoutine(_Register(std::move(username), std::move(password), std::move(confirmPassword)));
}

void Authentication::Login(std::string username, std::string password) {
  StartRoutine(_Login(std::move(username), std::move(password)));
}

void Authentication::StartLoginFromRegisterPanel() {
  auto login = LoginInterface::instance.get();
  if (!login || !login->RegisterUsername || !login->RegisterPasswordConfirm) {
    world().log().Error("Authentication: no registration panel to log in from");
    return;
  }
  StartRoutine(_Login(login->RegisterUsername->text(), login->RegisterPasswordConfirm->text()));
}

void Authentication::Keep() {
  // Storing the typed name first makes it equal to the name _Login receives, so _Login sees no
  // former account and does not push the counters away before merging.
  if (auto login = LoginInterface::instance.get(); login && login->RegisterUsername)
    StoredLogin::SetUsername(login->RegisterUsername->text());
  StartLoginFromRegisterPanel();
}

void Authentication::Reset() {
  // Has to precede the login, which compares the stored counters with the server's and may send
  // them on.
  StoredLogin::ClearCounters();
  StartLoginFromRegisterPanel();
}

void Authentication::GetLeaderboard(std::string leaderboardId) {
  StartRoutine(_GetLeaderboard(std::move(leaderboardId)));
}

void Authentication::Recover(std::string s) { StartRoutine(_Recover(std::move(s))); }

bool Authentication::IsValidEmail(std::string_view email) {
  static const std::regex pattern(R"(^[^@\s]+@[^@\s]+\.[^@\s]+$)");
  return std::regex_match(email.begin(), email.end(), pattern);
}

platform::Routine Authentication::_GetPositionInRanking() {
  platform::Ref<Authentication> self = Self<Authentication>();
  // A guest has no name on the server to ask about.
  if (!MyAccount || MyAccount->IsGuest) co_return;
  auto reply = PostToAccountServer("getposition.php", {{"username", MyAccount->username}});
  co_await reply;
  // This runs on the caller's object, which may outlive the account client.
  if (!self) co_return;
  auto& log = world().log();
  if (!reply->error().empty()) {
    log.Info("Error while getting position in ranking:\n" + reply->error());
    co_return;
  }
  // Text that is no whole number, such as an error page, leaves the previous position in place.
  auto position = AccountReplies::ParseWhole(reply->text());
  if (!position) {
    log.Error("Unreadable position in ranking:\n" + reply->text());
    co_return;
  }
  // Tested again because the account was last looked at before the wait.
  if (MyAccount) MyAccount->PositionInRanking = *position;
}

platform::Routine Authentication::_GetLeaderboard(std::string leaderboardId) {
  auto reply = platform::http::HttpClient::Of(world()).Post(Joined(LeaderboardServer, "leaderboard.php"),
                                                            {{"id", leaderboardId}});
  co_await reply;
  auto& log = world().log();
  if (!reply->error().empty()) {
    log.Error("Error while getting leaderboard:\n" + reply->error());
    Feedback::ShowPopup(kLeaderboardUnreachable, 2);
    co_return;
  }
  const std::string& text = reply->text();
  log.Info(text);
  // Every entry ends with a space, so the piece after the last one is no entry.
  std::vector<LeaderboardAccount> board;
  size_t start = 0;
  // For "a b " the first pass takes "a" and moves start to 2, the second takes "b" and moves it to
  // 4, and the next search finds nothing. An empty reply gives an empty board.
  for (size_t space = text.find(' '); space != std::string::npos; space = text.find(' ', start)) {
    LeaderboardAccount entry;
    AccountUtility::ParseRankingData(entry, std::string_view(text).substr(start, space - start));
    board.push_back(std::move(entry));
    start = space + 1;
  }
  // The list is replaced in one go after parsing, so a failed request leaves the earlier board
  // standing.
  Leaderboard = std::move(board);
  if (auto lobby = LobbyInterface::instance.get()) lobby->FeedRanking(Leaderboard);
}

platform::Routine Authentication::_Recover(std::string email) {
  // Checked before posting, so a mistyped address costs no request.
  if (!IsValidEmail(email)) {
    Feedback::ShowPopup("Please enter a valid email address!", 2);
    co_return;
  }
  auto reply = platform::http::HttpClient::Of(world()).Post(Joined(LeaderboardServer, "recover.php"),
                                                            {{"email", email}});
  co_await reply;
  if (!reply->error().empty()) Feedback::ShowPopup("Error:\n" + reply->error(), 2);
  else if (reply->text() != "Unsuccessful.")
    Feedback::ShowPopup("We have sent you a recovery email please check your inbox/spam folders.", 2);
}

Account* Authentication::ActiveAccount() {
  auto auth = instance.get();
  // The pointer leads into the optional itself: changes through it reach the live account, and it
  // must not be kept beyond the life of this component or its account.
  return auth && auth->MyAccount ? &*auth->MyAccount : nullptr;
}

}  // namespace game
