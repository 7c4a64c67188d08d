#include "core/AccountUtility.h"

#include <optional>
#include <string>
#include <vector>

#include "account/AccountReplies.h"
#include "account/Authentication.h"
#include "core/m_PrefsHandler.h"
#include "platform/net/network.h"
#include "platform/text_format.h"
#include "platform/world.h"

namespace game {

namespace {

// Every piece, empty ones included.
std::vector<std::string_view> Split(std::string_view data) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  for (;;) {
    size_t end = data.find(';', start);
    pieces.push_back(data.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return pieces;
    start = end + 1;
  }
}

// A reply line may end in a line break.
std::string_view Trim(std::string_view s) {
  const char* space = " \t\r\n";
  size_t first = s.find_first_not_of(space);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(space) - first + 1);
}

std::optional<int> WholeAt(const std::vector<std::string_view>& pieces, size_t i) {
  if (i >= pieces.size()) return std::nullopt;
  return platform::text::ParseInt(Trim(pieces[i]));
}

struct MergedCounter {
  size_t piece;
  const char* key;
  void (Account::*set)(int);
};

// In the order of the reply, after level and experience.
const MergedCounter kMergedCounters[] = {
    {5, "Kills", &Account::kills},          {6, "Deaths", &Account::deaths},
    {7, "GamesPlayed", &Account::gamesPlayed}, {8, "GamesWon", &Account::gamesWon},
    {9, "ZombieKills", &Account::zombieKills}, {10, "SpBotKills", &Account::spbotKills},
    {11, "SpWin", &Account::spWin},         {12, "SpLose", &Account::spLose},
};

bool MergeWhole(Account& account, const std::vector<std::string_view>& pieces, size_t piece, const char* key,
                void (Account::*set)(int)) {
  auto value = WholeAt(pieces, piece);
  if (!value) return false;
  if (*value >= m_PrefsHandler::GetInt(key, m_PrefsHandler::kNoDefault)) (account.*set)(*value);
  return true;
}

}  // namespace

void AccountUtility::GenerateGuest() {
  auto& world = platform::World::Current();
  Account guest;
  guest.IsGuest = true;
  // The drawn name is not kept, so each new guest profile draws again.
  if (world.prefs().HasKey("GuestName")) guest.username = world.prefs().GetString("GuestName");
  else guest.username = "Survivor " + std::to_string(world.random().Range(1, 999));
  platform::net::Network::Of(world).client().SetNickName(guest.username);
  guest.ReadStoredCounters();

  if (Authentication::instance.get()) Authentication::instance->MyAccount = guest;
  else world.log().Error("GenerateGuest: no Authentication in the world to hold the guest account");
  m_PrefsHandler::SetInt("GuestLastTime", 1);
}

// Progress is trusted from the device: the larger value wins, so experience spent here (on vehicles) comes
// back while the server still holds more, and what it bought stays bought on this device only.
bool AccountUtility::ParseAccountData(Account& account, std::string_view data) {
  account.IsGuest = false;
  auto pieces = Split(data);
  if (pieces.size() < 3) return false;
  account.token = std::string(pieces[1]);
  account.username = AccountReplies::Shown(pieces[2], AccountReplies::kMaxNameChars);

  auto level = WholeAt(pieces, 3);
  if (!level) return false;
  if (AccountReplies::ClampedLevel(*level) >= m_PrefsHandler::GetInt("Level", m_PrefsHandler::kNoDefault))
    account.level(AccountReplies::ClampedLevel(*level));
  // Experience goes up as float text, so it comes back as one.
  if (pieces.size() <= 4) return false;
  auto experience = platform::text::ParseFloat(Trim(pieces[4]));
  if (!experience) return false;
  *experience = AccountReplies::ClampedExperience(*experience);
  if (*experience >= m_PrefsHandler::GetFloat("Experience", m_PrefsHandler::kNoDefaultFloat))
    account.experience(*experience);
  for (const auto& c : kMergedCounters)
    if (!MergeWhole(account, pieces, c.piece, c.key, c.set)) return false;
  // Offline games have a piece of their own only in replies that carry one.
  if (pieces.size() > 13 && !Trim(pieces[13]).empty())
    return MergeWhole(account, pieces, 13, "GamesPlayedsP", &Account::gamesPlayedsP);
  return true;
}

void AccountUtility::ParseRankingData(LeaderboardAccount& account, std::string_view data) {
  auto pieces = Split(data);
  account.username = std::string(pieces[0]);
  int LeaderboardAccount::*const numbers[] = {
      &LeaderboardAccount::kills,       &LeaderboardAccount::deaths,   &LeaderboardAccount::level,
      &LeaderboardAccount::gamesPlayed, &LeaderboardAccount::gamesWon, &LeaderboardAccount::gamesLost,
      &LeaderboardAccount::zombieKills,
  };
  for (size_t i = 0; i < std::size(numbers); ++i) {
    auto value = WholeAt(pieces, i + 1);
    if (!value) {
      account.username.clear();
      return;
    }
    account.*numbers[i] = *value;
  }
  account.level = AccountReplies::ClampedLevel(account.level);
}

bool AccountUtility::IsEnoughLevel(const Account& account, int requiredLevel) {
  return account.level() >= requiredLevel;
}

}  // namespace game
