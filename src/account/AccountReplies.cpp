/*
 * Turns the account service's semicolon-separated text replies into values the game can use, log
 * or show. Pieces does the splitting, and the number parsers accept blanks around a value.
 * WithoutToken builds on both Pieces and Hiding to mask the second field, while Shown prepares
 * text for display. The functions keep no state between calls.
 */
#include "account/AccountReplies.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "account/ProfileView.h"
#include "core/GameResources.h"
#include "platform/text_format.h"
#include "platform/ui/rich_text.h"

namespace game {

namespace {
constexpr std::string_view kHidden = "<hidden>";

// Returns a view into the caller's text; text of blanks alone gives an empty view.
std::string_view Trimmed(std::string_view s) {
  const char* blanks = " \t\r\n";
  size_t first = s.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}
}  // namespace

// Gives at least one piece and keeps empty ones, so positions hold: "a;;b" yields "a", "" and "b".
// The pieces are views and must not outlive the reply.
std::vector<std::string_view> AccountReplies::Pieces(std::string_view reply) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  for (;;) {
    size_t end = reply.find(';', start);
    if (end == std::string_view::npos) {
      pieces.push_back(reply.substr(start));
      return pieces;
    }
    pieces.push_back(reply.substr(start, end - start));
    start = end + 1;
  }
}

std::optional<int> AccountReplies::ParseWhole(std::string_view text) { return platform::text::ParseInt(Trimmed(text)); }

std::optional<float> AccountReplies::ParseNumber(std::string_view text) {
  return platform::text::ParseFloat(Trimmed(text));
}

// The token is masked wherever it occurs, not just in its own field: "ok;abc;abc1" becomes
// "ok;<hidden>;<hidden>1".
std::string AccountReplies::WithoutToken(std::string_view reply) {
  auto pieces = Pieces(reply);
  if (pieces.size() < 2 || pieces[1].empty()) return std::string(reply);
  return Hiding(reply, pieces[1]);
}

std::string AccountReplies::Hiding(std::string_view text, std::string_view secret) {
  // An empty secret would match at every position without moving the search forward, and the loop
  // would never end.
  if (secret.empty()) return std::string(text);
  std::string out;
  size_t start = 0;
  for (size_t at = text.find(secret); at != std::string_view::npos; at = text.find(secret, start)) {
    out.append(text.substr(start, at - start)).append(kHidden);
    start = at + secret.size();
  }
  return out.append(text.substr(start));
}

// Ignores case and refuses a reply with control characters other than white space. "Unsuccessful"
// contains "success", hence the separate test for it, and any "error" overrules a success.
bool AccountReplies::IsSuccess(std::string_view reply) {
  std::string lower;
  for (char c : reply) {
    // The character functions are undefined for negative values, which a plain char can hold for
    // non-ASCII bytes.
    auto u = static_cast<unsigned char>(c);
    if ((u < 0x20 && !std::isspace(u)) || u == 0x7f) return false;
    lower += static_cast<char>(std::tolower(u));
  }
  return lower.find("success") != std::string::npos && lower.find("unsuccess") == std::string::npos &&
         lower.find("error") == std::string::npos;
}

std::string AccountReplies::Shown(std::string_view text, size_t maxChars) {
  std::string plain;
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    if (std::isspace(u)) plain += ' ';
    else if (u >= 0x20 && u != 0x7f) plain += c;
  }
  // Markup is stripped before the length limit applies, so removed tags do not use it up. Trimming
  // comes last and can leave fewer than maxChars.
  std::string shown = platform::ui::rich::EscapeUserText(platform::ui::rich::Strip(plain), maxChars);
  return std::string(Trimmed(shown));
}

int AccountReplies::ClampedLevel(int level) { return std::clamp(level, 1, GameResources::kMaxLevel); }

float AccountReplies::ClampedExperience(float experience) {
  // Without the progression resources there is no threshold to hold it to.
  const float top = ProfileView::BaseExp() > 0 ? ProfileView::BaseExp() * static_cast<float>(GameResources::kMaxLevel)
                                               : std::numeric_limits<float>::max();
  return std::clamp(experience, 0.0f, top);
}

}  // namespace game
