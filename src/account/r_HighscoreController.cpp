/*
 * Talks to the leaderboard server in background routines: one fetches the top scores and passes
 * each entry to the handlers of m_RecievedHighscore, the other submits a username. The public
 * calls only start a routine, so results arrive later through the event, the notConnected object
 * or the log. Handlers must be subscribed before the reply is read, because entries that find none
 * are dropped.
 */
#include "account/r_HighscoreController.h"


#include "account/r_LeaderboardUIController.h"
#include "platform/field_codec.h"
#include "platform/http/http_client.h"
#include "platform/text_format.h"

namespace game {

namespace {

// The result is a view into the caller's text and must not outlive it. Input made up only of
// spaces, tabs and line breaks gives an empty view.
std::string_view Trim(std::string_view s) {
  const char* space = " \t\r\n";
  size_t first = s.find_first_not_of(space);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(space) - first + 1);
}

// Empty pieces are kept and there is at least one piece: "a;;b" gives "a", "" and "b", while "a;"
// gives "a" and "".
std::vector<std::string> SplitAt(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (size_t end = text.find(separator); end != std::string::npos; end = text.find(separator, start)) {
    pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

}  // namespace

int HighscoreEvent::Add(Handler handler) {
  // Ids count up and are not reused after Remove, so an old id cannot take out a newer handler.
  handlers_.emplace_back(nextId_, std::move(handler));
  return nextId_++;
}

void HighscoreEvent::Remove(int id) {
  std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
}

void HighscoreEvent::Invoke(const std::string& username, int score) {
  // A handler may add or remove handlers.
  const auto handlers = handlers_;
  // Because this walks a copy, a handler added during the call first runs at the next Invoke, and
  // one removed during it may still run this time.
  for (const auto& h : handlers) h.second(username, score);
}

r_HighscoreController::r_HighscoreController()
    : m_WebsiteUrl(BRACKENFALL_PORTAL_SERVER), link_WebsiteUrl(BRACKENFALL_PORTAL_GAME_ID) {}

void r_HighscoreController::Describe(platform::TypeInfo<r_HighscoreController>& t) {
  t.field("m_WebsiteUrl", &r_HighscoreController::m_WebsiteUrl)
      .field("link_WebsiteUrl", &r_HighscoreController::link_WebsiteUrl)
      .field("notConnected", &r_HighscoreController::notConnected)
      .message("SubmitScore", &r_HighscoreController::SubmitScore);
}
PLATFORM_COMPONENT(r_HighscoreController);

void r_HighscoreController::Awake() {
  // The newest component wins. The older one must be destroyed before `instance` is overwritten,
  // while it can still be found there; the second test keeps a component from destroying itself.
  if (auto older = instance.get(); older && older.get() != this) world().Destroy(older->gameObject());
  instance = Self<r_HighscoreController>();
}

void r_HighscoreController::GetHighScores(int _top_Value, bool _clean) { StartRoutine(OnGetHighScores(_top_Value, _clean)); }

// The name is passed by value and moved into the routine, which therefore still owns it after this
// call has returned.
void r_HighscoreController::SubmitScore(std::string _username) { StartRoutine(OnSetHighscore(std::move(_username))); }

std::vector<std::string> r_HighscoreController::Split(const std::string& _original) { return SplitAt(_original, ';'); }

platform::Routine r_HighscoreController::OnGetHighScores(int _top_value, bool _clean) {
  // The list is emptied before the request goes out, so it stays empty while waiting and also if
  // the request fails.
  if (_clean)
    if (auto list = r_LeaderboardUIController::instance.get()) list->Clean();
  auto reply = platform::http::HttpClient::Of(world()).Post(m_WebsiteUrl + link_WebsiteUrl + "/core.php",
                                                            {{"action", "get"}, {"amount", std::to_string(_top_value)}});
  co_await reply;
  // "success" may stand anywhere in the reply; a reply without it is treated like a failed
  // connection.
  if (!reply->error().empty() || reply->text().find("success") == std::string::npos) {
    // The player is told by `notConnected`; the log keeps why, as for the other background requests.
    if (!reply->error().empty()) world().log().Info("Highscores: " + reply->error());
    if (notConnected) notConnected->SetActive(true);
    co_return;
  }
  // Entries are "<anything>-<name>-<score>"; anything else is skipped.
  for (const std::string& piece : Split(reply->text())) {
    if (piece.empty()) continue;
    // "1-Ann-250" gives "1", "Ann" and "250", so handlers receive "Ann" and 250; parts after the
    // third are ignored.
    auto parts = SplitAt(piece, '-');
    if (parts.size() < 3) continue;
    // Trimmed so that a line break beside the number does not spoil it; a third part that is no
    // number drops the entry.
    auto score = platform::text::ParseInt(Trim(parts[2]));
    if (!score || m_RecievedHighscore.get().empty()) continue;
    m_RecievedHighscore.get().Invoke(parts[1], *score);
  }
}

platform::Routine r_HighscoreController::OnSetHighscore(std::string _username) {
  auto reply = platform::http::HttpClient::Of(world()).Post(m_WebsiteUrl + "core.php",
                                                            {{"action", "set"}, {"username", _username}});
  co_await reply;
  auto& log = world().log();
  // The outcome goes to the log alone: a transport error first, then success, then whatever else
  // the server answered.
  if (!reply->error().empty()) log.Info("[Leaderboards Error] (" + reply->error() + ")");
  else if (reply->text().find("success") != std::string::npos) log.Info("suc");
  else log.Info("[Leaderboards] : " + reply->text());
}

}  // namespace game
