#include "account/AccountReplies.h"

#include "platform/text_format.h"

namespace game {

namespace {
constexpr std::string_view kHidden = "<hidden>";

std::string_view Trimmed(std::string_view s) {
  const char* blanks = " \t\r\n";
  size_t first = s.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}
}  // namespace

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

std::string AccountReplies::WithoutToken(std::string_view reply) {
  auto pieces = Pieces(reply);
  if (pieces.size() < 2 || pieces[1].empty()) return std::string(reply);
  return Hiding(reply, pieces[1]);
}

std::string AccountReplies::Hiding(std::string_view text, std::string_view secret) {
  if (secret.empty()) return std::string(text);
  std::string out;
  size_t start = 0;
  for (size_t at = text.find(secret); at != std::string_view::npos; at = text.find(secret, start)) {
    out.append(text.substr(start, at - start)).append(kHidden);
    start = at + secret.size();
  }
  return out.append(text.substr(start));
}

}  // namespace game
