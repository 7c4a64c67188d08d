// Logging in and registering, with the carry-over of this device's progress to the account that
// last logged in here before another one takes the device over.

#include <optional>
#include <type_traits>
#include <variant>

#include "account/AccountReplies.h"
#include "account/Authentication.h"
#include "account/Encryption.h"
#include "account/LoginInterface.h"
#include "account/StoredLogin.h"
#include "account/WelcomeWindowBehaviour.h"
#include "core/AccountUtility.h"
#include "core/m_PrefsHandler.h"
#include "match/LobbyInterface.h"
#include "platform/text_format.h"
#include "platform/world.h"

namespace game {

namespace {

using platform::Color;
const Color kCyan{0, 1, 1, 1};
const std::string kUnexpectedReply = "Error:\nUnexpected reply from the server.";
// What a player reads when no reply came; the client's own error text goes to the log.
const std::string kUnreachable =
    "The account server cannot be reached right now.\nCheck your connection and try again, or play as a guest.";

// The match is case-sensitive and finds the word anywhere, so the order in which callers test for
// words decides how a reply is read.
bool Contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// The login panel's feedback line, when the panel is there.
void ShowLoginFeedback(const std::string& text, const Color& colour) {
  auto login = LoginInterface::instance.get();
  // Routines can outlast the panel, so a missing panel drops the message and lets the caller carry
  // on.
  if (!login || !login->Feedback) return;
  login->Feedback->text = text;
  login->Feedback->color = colour;
}

void ShowUnreachable(platform::World& world, const char* request, const std::string& error) {
  world.log().Error(std::string(request) + " failed: " + error);
  ShowLoginFeedback(kUnreachable, Color::Red());
}

// The fields of a login reply that the carry-over needs.
struct ServerRecord {
  std::string token;
  int level = 0;
  float experience = 0;
  int kills = 0, deaths = 0, gamesPlayed = 0, gamesWon = 0, zombieKills = 0;

  // Reads by position and takes all or nothing: one unreadable number rejects the whole record.
  // "success;tok;x;12;340.5;80;40;20;11;6" gives token "tok", level 12, experience 340.5, 80
  // kills, 40 deaths, 20 games played, 11 won and 6 zombie kills. Pieces 0 and 2 are not used.
  static std::optional<ServerRecord> Read(std::string_view reply) {
    auto pieces = AccountReplies::Pieces(reply);
    // The highest index used below is 9. Empty pieces are counted too, so a blank field does not
    // shift those after it.
    if (pieces.size() < 10) return std::nullopt;
    ServerRecord r;
    // Copied, because the pieces are views into the reply and the record is used on its own.
    r.token = std::string(pieces[1]);
    auto whole = [&](size_t piece, int& out) {
      auto value = AccountReplies::ParseWhole(pieces[piece]);
      if (value) out = *value;
      return value.has_value();
    };
    auto experience = AccountReplies::ParseNumber(pieces[4]);
    if (!experience || !whole(3, r.level) || !whole(5, r.kills) || !whole(6, r.deaths) ||
        !whole(7, r.gamesPlayed) || !whole(8, r.gamesWon) || !whole(9, r.zombieKills))
      return std::nullopt;
    // Limited before any comparison, so an outsized server value cannot be merged into the account
    // or pushed back.
    r.level = AccountReplies::ClampedLevel(r.level);
    r.experience = AccountReplies::ClampedExperience(*experience);
    return r;
  }
};

int Stored(const char* key) { return m_PrefsHandler::GetInt(key, m_PrefsHandler::kNoDefault); }

using Entries = std::decay_t<decltype(std::declval<platform::PrefsStore>().entries())>;

// Undoes what a merge that failed half-way wrote, so the stored counters stay those of the account
// that owns this device.
void Restore(platform::PrefsStore& prefs, const Entries& before) {
  // A copy of the entries, so that deleting keys does not disturb the loop over them.
  const Entries now = prefs.entries();
  for (const auto& entry : now)
    if (!before.contains(entry.first)) prefs.DeleteKey(entry.first);
  for (const auto& [key, value] : before) {
    auto it = now.find(key);
    // Values the merge left alone are not written again.
    if (it != now.end() && it->second == value) continue;
    // Writes each value back with its own type: a "Level" that was the integer 5 and became 9
    // returns to 5 through SetInt, not as text or a float.
    std::visit(
        [&, &key = key](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, int>) prefs.SetInt(key, v);
          else if constexpr (std::is_same_v<T, float>) prefs.SetFloat(key, v);
          else prefs.SetString(key, v);
        },
        value);
  }
}

// The lobby's players panel with its ranking in view.
void ShowRankingPanel(LobbyInterface& lobby) {
  // Child 0 of the players panel is shown and child 1 hidden; the counts are checked first, so a
  // panel with fewer children is left as far as it goes.
  lobby.SetScreen(2);
  if (!lobby.Players) return;
  auto& panel = lobby.Players->transform();
  if (panel.childCount() > 0) panel.GetChild(0).gameObject().SetActive(true);
  if (panel.childCount() > 1) panel.GetChild(1).gameObject().SetActive(false);
}

}  // namespace

Account& Authentication::CurrentAccount() {
  if (!MyAccount) {
    MyAccount.emplace();
    // A fresh account starts from the stored counters, so progress made before any login takes
    // part in the merge. The reference returned is to MyAccount itself, not to a copy.
    MyAccount->ReadStoredCounters();
  }
  return *MyAccount;
}

// Logs in as the former account, raises the local counters to the server's where those are higher,
// pushes the result and then clears the device. A failed login or unreadable record leaves
// pushError empty, so the caller carries on; a failed push fills it. The reference outlives the
// waits because both callers hold the string in their own routine while awaiting this one.
platform::Routine Authentication::PushFormerAccount(bool forRegistration, std::string& pushError) {
  auto& log = world().log();
  // The stored digest is already in the form the server expects and is sent as it is; hashing it
  // again would not match.
  auto login = PostToAccountServer("login.php", {{"username", StoredLogin::Username()},
                                                 {"password", StoredLogin::PasswordDigest()}});
  co_await login;
  if (!login->error().empty() || !Contains(login->text(), "success")) {
    // A login refused here, for instance after a password change elsewhere, does not block the new
    // account; it is logged for a registration and passed over otherwise.
    if (forRegistration)
      log.Error(login->error().empty() ? AccountReplies::WithoutToken(login->text()) : login->error());
    co_return;
  }
  auto record = ServerRecord::Read(login->text());
  if (!record) {
    log.Error("Unreadable reply for the former account:\n" + AccountReplies::WithoutToken(login->text()));
    co_return;
  }

  // Per counter the server's value where this device has less.
  Account& account = CurrentAccount();
  // With level 12 stored and 15 on the server the account goes to 15; with 20 stored it is left
  // alone. Each counter is judged separately, so the result can mix both sides.
  if (Stored("Level") < record->level) account.level(record->level);
  if (m_PrefsHandler::GetFloat("Experience", m_PrefsHandler::kNoDefaultFloat) < record->experience)
    account.experience(record->experience);
  if (Stored("Kills") < record->kills) account.kills(record->kills);
  if (Stored("Deaths") < record->deaths) account.deaths(record->deaths);
  if (Stored("GamesPlayed") < record->gamesPlayed) account.gamesPlayed(record->gamesPlayed);
  if (Stored("GamesWon") < record->gamesWon) account.gamesWon(record->gamesWon);
  if (record->zombieKills >= Stored("ZombieKills")) account.zombieKills(record->zombieKills);
  // Derived again because the two counters may come from different sides: 20 played and 11 won
  // give 9 lost.
  if (!forRegistration) account.gamesLost(account.gamesPlayed() - account.gamesWon());

  // The token comes from the former account's own login, so the counters are credited to that
  // account and not to the one now logging in.
  auto push = PostToAccountServer("push.php", {
                                                  {"token", record->token},
                                                  {"level", std::to_string(account.level())},
                                                  {"exp", platform::text::Float(account.experience())},
                                                  {"kills", std::to_string(account.kills())},
                                                  {"deaths", std::to_string(account.deaths())},
                                                  {"gamesPlayed", std::to_string(account.gamesPlayed())},
                                                  {"gamesWon", std::to_string(account.gamesWon())},
                                                  {"gamesLost", std::to_string(account.gamesLost())},
                                                  {"zombieKills", std::to_string(account.zombieKills())},
                                              });
  co_await push;
  // Without a reply the server took, the progress may not have reached it: it stays for the next attempt.
  if (!push->error().empty()) {
    pushError = push->error();
    log.Error("Error while pushing progress:\n" + push->error());
    co_return;
  }
  // A request without a transport error may still have been refused, so the text has to confirm it
  // before the counters are cleared.
  if (!AccountReplies::IsSuccess(push->text())) {
    pushError = "Unexpected reply from the server.";
    // The token is hidden before the text is shortened: cutting first could leave part of it,
    // which Hiding would no longer match.
    log.Error("Error while pushing progress:\n" +
              AccountReplies::Shown(AccountReplies::Hiding(push->text(), record->token), AccountReplies::kMaxMessageChars));
    co_return;
  }
  log.Info("Push Output:\n" + AccountReplies::Hiding(push->text(), record->token));
  // Cleared only now that the server has confirmed the push, so the same progress is not also
  // counted for the next account.
  StoredLogin::ClearCounters();
}

// Goes through checks, the server's answer, the former account's carry-over, the merge and last
// the screens. The stored name and digest change only after the merge has succeeded, so an earlier
// exit leaves the device with its previous owner.
platform::Routine Authentication::_Login(std::string username, std::string password) {
  // SetScreen(0) writes its own text into the feedback line, so it has to run before
  // "Authenticating..." is shown.
  if (auto login = LoginInterface::instance.get()) login->SetScreen(0);
  ShowLoginFeedback("Authenticating...", Color::White());
  if (username.empty()) {
    ShowLoginFeedback("Invalid Username.", Color::Red());
    co_return;
  }
  if (password.empty()) {
    ShowLoginFeedback("Invalid Password", Color::Red());
    co_return;
  }
  // Kept for the whole routine: it is sent now and stored at the end for a later carry-over.
  const std::string digest = Encryption::Encrypt(password);
  auto reply = PostToAccountServer("login.php", {{"username", username}, {"password", digest}});
  co_await reply;
  auto& log = world().log();
  if (!reply->error().empty()) {
    ShowUnreachable(world(), "Login", reply->error());
    co_return;
  }
  const std::string text = reply->text();
  // Tested before "success", so a reply holding both words counts as a refusal.
  if (Contains(text, "incorrect")) {
    ShowLoginFeedback("Incorrect Credentials", Color::Red());
    co_return;
  }
  if (!Contains(text, "success")) {
    ShowLoginFeedback(kUnexpectedReply, Color::Red());
    log.Error("Unexpected login reply:\n" + AccountReplies::WithoutToken(text));
    co_return;
  }
  ShowLoginFeedback("Success!", Color::White());
  // Keeps the line on screen for a moment before the next one replaces it.
  co_await platform::WaitForSeconds(0.2f);

  ShowLoginFeedback("Gathering User Data", Color::White());
  // With no stored name, or with the same one, the counters already belong to this login and are
  // merged below instead.
  if (StoredLogin::HasUsername() && StoredLogin::Username() != username) {
    std::string pushError;
    co_await PushFormerAccount(false, pushError);
    // The device stays with the former account until its progress is safe.
    if (!pushError.empty()) {
      // The stored name is still the former one here, so the next login attempt comes back to the
      // push.
      ShowUnreachable(world(), "Carrying this device's progress over", pushError);
      co_return;
    }
  }

  // Merging into a copy leaves MyAccount untouched if the reply proves unreadable. The account's
  // setters also write stored keys, which a copy does not protect, hence the snapshot on the next
  // line. It is taken after the carry-over, so that undoing the merge does not bring back counters
  // already pushed.
  Account merged = CurrentAccount();
  const Entries before = world().prefs().entries();
  if (!AccountUtility::ParseAccountData(merged, text)) {
    Restore(world().prefs(), before);
    ShowLoginFeedback(kUnexpectedReply, Color::Red());
    log.Error("Unreadable login reply:\n" + AccountReplies::WithoutToken(text));
    co_return;
  }
  // Must be worked out before SetUsername below overwrites the former name. The comparison uses
  // the name in the merged account, not the one typed.
  const bool anotherAccount = StoredLogin::HasUsername() && StoredLogin::Username() != merged.username;
  MyAccount = merged;
  // The custom name goes when the device changes accounts or was last used by a guest, so it does
  // not pass to someone else.
  if (anotherAccount || StoredLogin::GuestLastTime()) StoredLogin::ClearCustomName();
  StoredLogin::ForgetGuest();
  StoredLogin::SetUsername(merged.username);
  // PushFormerAccount logs in with this digest when another account later takes the device over.
  StoredLogin::SetPasswordDigest(digest);
  co_await platform::WaitForSeconds(0.2f);

  // Looked up afresh, since the panel may have gone during the waits.
  auto login = LoginInterface::instance.get();
  if (login) login->gameObject().SetActive(false);
  // The window under the panel greets the account now, and asks for its ranking position.
  if (auto welcome = WelcomeWindowBehaviour::instance.get())
    welcome->SetUserInfo(MyAccount->username, MyAccount->experience(), MyAccount->level());
  // An account whose name has the form of an e-mail address gets the ranking; one with another
  // kind of name gets the popup.
  if (IsValidEmail(merged.username)) {
    if (auto lobby = LobbyInterface::instance.get()) {
      lobby->Feed();
      ShowRankingPanel(*lobby);
    }
    // Runs as a routine of its own and fills the lobby's list when the reply arrives.
    GetLeaderboard("Played");
  } else if (login && login->m_emailIsALiePopup) {
    login->m_emailIsALiePopup->SetActive(true);
  }
}

platform::Routine Authentication::_Register(std::string username, std::string password, std::string confirmPassword) {
  // The first failing test decides the message. An empty confirmation is tested before the
  // comparison, or it would be reported as a mismatch.
  const char* refusal = !IsValidEmail(username)        ? "Invalid Email.\nPlease enter a valid Email."
                        : password.empty()              ? "Invalid Password."
                        : confirmPassword.empty()       ? "Invalid Password Confirmation."
                        : password != confirmPassword   ? "Passwords doesn't match!"
                                                        : nullptr;
  if (refusal) {
    ShowLoginFeedback(refusal, Color::Red());
    co_return;
  }
  auto reply =
      PostToAccountServer("register.php", {{"username", username}, {"password", Encryption::Encrypt(password)}});
  co_await reply;
  if (!reply->error().empty()) {
    ShowUnreachable(world(), "Registration", reply->error());
    co_return;
  }
  const std::string text = reply->text();
  // "Error" is looked for first and its text shown to the player, stripped and shortened; "used"
  // matters only in a reply without it.
  if (Contains(text, "Error")) {
    ShowLoginFeedback(AccountReplies::Shown(text, AccountReplies::kMaxMessageChars), Color::Red());
    co_return;
  }
  if (Contains(text, "used")) {
    ShowLoginFeedback("An account with that Username already exists.", Color::Red());
    co_return;
  }
  if (!Contains(text, "Registered Successfully")) {
    ShowLoginFeedback(kUnexpectedReply, Color::Red());
    world().log().Error("Unexpected registration reply:\n" + text);
    co_return;
  }
  ShowLoginFeedback("Account created!\nLogging in automatically...", kCyan);

  if (StoredLogin::HasUsername()) {
    std::string pushError;
    // The push error is not acted on here: _Login, started below, tries the carry-over again while
    // the stored name differs, and stops if that push fails.
    co_await PushFormerAccount(true, pushError);
  } else if (auto login = LoginInterface::instance.get(); login && login->Register) {
    login->Register->SetActive(false);
  }
  // Leaves "Account created!" readable before _Login overwrites the line.
  co_await platform::WaitForSeconds(1.0f);
  // Passes the password as typed, because _Login does its own hashing; a digest here would be
  // hashed twice.
  StartRoutine(_Login(std::move(username), std::move(password)));
}

}  // namespace game
