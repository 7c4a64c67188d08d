#pragma once
// Reading the account services' plain-text replies, and keeping their secrets out of the log.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct AccountReplies {
  // Every piece between ';', empty ones included.
  static std::vector<std::string_view> Pieces(std::string_view reply);
  // A decimal integer, allowing the blanks and line break a service may put around it.
  static std::optional<int> ParseWhole(std::string_view text);
  static std::optional<float> ParseNumber(std::string_view text);
  // A login reply with its token (the second piece) hidden, for the log.
  static std::string WithoutToken(std::string_view reply);
  // `text` with every occurrence of `secret` hidden.
  static std::string Hiding(std::string_view text, std::string_view secret);

  // Only a reply that says so: an error page, an empty or a binary reply is no success.
  static bool IsSuccess(std::string_view reply);
  // A piece of a reply fit to show or store: control characters and markup stripped, at most `maxChars` long.
  static std::string Shown(std::string_view text, size_t maxChars);
  // The longest e-mail address; what the player reads of a refusal.
  static constexpr size_t kMaxNameChars = 254;
  static constexpr size_t kMaxMessageChars = 200;
  // Level and experience from a reply, within what the game can reach.
  static int ClampedLevel(int level);
  static float ClampedExperience(float experience);
};

}  // namespace game
