/*
 * Exercises the account helpers against a simulated device: building a guest from the preference
 * store, merging a semicolon-separated login reply into it, reading a leaderboard line and
 * comparing levels. The helpers take no world as an argument and find the account holder through
 * Authentication::instance, so each case sets up its own world first. For the merge the order is
 * world, stored values, guest, reply, since the guest picks up what the device holds and the reply
 * is then compared with that.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <regex>
#include <string>

#include "account/Authentication.h"
#include "core/AccountUtility.h"
#include "core/m_PrefsHandler.h"
#include "platform/net/network.h"
#include "platform/test_world.h"

using game::Account;
using game::AccountUtility;
using game::m_PrefsHandler;

namespace {

// A world with the account holder, as the login scene has it.
struct AccountWorld {
  platform::TestWorld world;
  AccountWorld() { world.CreateObject("Authentication").AddComponent<game::Authentication>(); }
  // Whatever a test wants the device to hold must be stored before this call, which reads it into
  // the account. The reference points into the holder and lives no longer than the world.
  Account& Guest() {
    AccountUtility::GenerateGuest();
    return *game::Authentication::instance->MyAccount;
  }
};

TEST(GenerateGuest, AFreshDeviceGetsALevelOneSurvivorAndOnlyTheGuestMark) {
  // Several seeds, so that the range check on the number in the name does not rest on one draw.
  for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
    SCOPED_TRACE(seed);
    auto options = platform::TestWorld::Quiet();
    options.seed = seed;
    platform::TestWorld world(options);
    world.CreateObject("Authentication").AddComponent<game::Authentication>();
    AccountUtility::GenerateGuest();
    const Account& guest = *game::Authentication::instance->MyAccount;

    EXPECT_TRUE(guest.IsGuest);
    EXPECT_EQ(guest.level(), 1);
    EXPECT_EQ(guest.experience(), 0);
    // One sum covers thirteen counters; a failure tells that some counter was set, not which.
    EXPECT_EQ(guest.kills() + guest.deaths() + guest.gamesPlayed() + guest.gamesWon() + guest.gamesLost() +
                  guest.zombieKills() + guest.gameLost() + guest.gameWin() + guest.botKills() + guest.spbotKills() +
                  guest.spWin() + guest.spLose() + guest.gamesPlayedsP(),
              0);
    std::smatch m;
    // Fatal on a mismatch because the captured number is converted next, and std::stoi throws on
    // empty text. The leading [1-9] rules out zero and padded numbers.
    ASSERT_TRUE(std::regex_match(guest.username, m, std::regex("Survivor ([1-9][0-9]*)"))) << guest.username;
    int n = std::stoi(m[1]);
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 998);
    EXPECT_EQ(platform::net::Network::Current().client().NickName(), guest.username);

    // Account setters write to the store at once, so a profile filled through them would leave
    // more than this single entry.
    ASSERT_EQ(world.prefs().entries().size(), 1u);
    EXPECT_EQ(world.prefs().GetInt(m_PrefsHandler::Key("GuestLastTime")), 1);
  }
}

TEST(GenerateGuest, TheStoredGuestNameWinsAndStoredCountersComeBack) {
  AccountWorld w;
  // The name is stored under a plain key, while the counters below go through m_PrefsHandler,
  // which forms its own keys.
  w.world.prefs().SetString("GuestName", "Brambles");
  m_PrefsHandler::SetInt("Kills", 12);
  m_PrefsHandler::SetInt("GamesLost", 4);  // never written by the account, read all the same
  m_PrefsHandler::SetFloat("Experience", 3.25f);
  const Account& guest = w.Guest();
  EXPECT_EQ(guest.username, "Brambles");
  EXPECT_EQ(platform::net::Network::Current().client().NickName(), "Brambles");
  EXPECT_EQ(guest.kills(), 12);
  EXPECT_EQ(guest.gamesLost(), 4);
  EXPECT_FLOAT_EQ(guest.experience(), 3.25f);
  EXPECT_EQ(guest.level(), 1) << "an absent key keeps the new profile's value";
}

TEST(GenerateGuest, WithoutAnAccountHolderItSaysSo) {
  platform::TestWorld world;
  AccountUtility::GenerateGuest();
  EXPECT_TRUE(world.log().Contains("no Authentication"));
}

// The counters a merge touches, as the account holds them.
std::map<std::string, float> Merged(const Account& a) {
  // The map keys are also the names the counters are stored under, so the merge test can look up
  // the account, the expectation and the store by one string. Float holds the whole-number
  // counters and the fractional experience alike.
  return {{"Level", a.level()},          {"Experience", a.experience()}, {"Kills", a.kills()},
          {"Deaths", a.deaths()},        {"GamesPlayed", a.gamesPlayed()}, {"GamesWon", a.gamesWon()},
          {"ZombieKills", a.zombieKills()}, {"SpBotKills", a.spbotKills()}, {"SpWin", a.spWin()},
          {"SpLose", a.spLose()},        {"GamesPlayedsP", a.gamesPlayedsP()}};
}

TEST(ParseAccountData, KeepsTheLargerValuePerCounterAndStopsAtTheFirstBadPiece) {
  struct Case {
    const char* name;
    // A function and not a list of values, because it has to run after the case's world exists:
    // the handler's setters take no world and write to the current one.
    std::function<void()> stored;  // what the device holds before the login
    std::string reply;
    // False when the merge stopped early; the counters before the bad piece are kept all the same.
    bool ok;
    std::map<std::string, float> want;  // the account afterwards; unlisted counters as a new profile
  };
  // status;token;username;level;experience;kills;deaths;gamesPlayed;gamesWon;zombieKills;spbotKills;spWin;spLose
  const Case cases[] = {
      {"the device's 12 kills beat the server's 7", [] { m_PrefsHandler::SetInt("Kills", 12); },
       "success;tok;amy;3;2;7;1;4;2;5;6;1;2", true,
       {{"Level", 3}, {"Experience", 2}, {"Kills", 12}, {"Deaths", 1}, {"GamesPlayed", 4}, {"GamesWon", 2},
        {"ZombieKills", 5}, {"SpBotKills", 6}, {"SpWin", 1}, {"SpLose", 2}}},
      {"the server's 30 kills beat the device's 12", [] { m_PrefsHandler::SetInt("Kills", 12); },
       "success;tok;amy;3;2;30;1;4;2;5;6;1;2", true,
       {{"Level", 3}, {"Experience", 2}, {"Kills", 30}, {"Deaths", 1}, {"GamesPlayed", 4}, {"GamesWon", 2},
        {"ZombieKills", 5}, {"SpBotKills", 6}, {"SpWin", 1}, {"SpLose", 2}}},
      {"an equal value is taken", [] { m_PrefsHandler::SetInt("Deaths", 9); },
       "success;tok;amy;1;0;0;9;0;0;0;0;0;0", true, {{"Level", 1}, {"Deaths", 9}}},
      {"experience as float text merges and the counters after it too", [] {},
       "success;tok;amy;3;12.5;7;1;4;2;5;6;1;2", true,
       {{"Level", 3}, {"Experience", 12.5f}, {"Kills", 7}, {"Deaths", 1}, {"GamesPlayed", 4}, {"GamesWon", 2},
        {"ZombieKills", 5}, {"SpBotKills", 6}, {"SpWin", 1}, {"SpLose", 2}}},
      {"a smaller float experience leaves the stored one", [] { m_PrefsHandler::SetFloat("Experience", 20.25f); },
       "success;tok;amy;3;12.5;7;1;4;2;5;6;1;2", true,
       {{"Level", 3}, {"Experience", 20.25f}, {"Kills", 7}, {"Deaths", 1}, {"GamesPlayed", 4}, {"GamesWon", 2},
        {"ZombieKills", 5}, {"SpBotKills", 6}, {"SpWin", 1}, {"SpLose", 2}}},
      {"a malformed piece stops the merge with the earlier counters kept", [] {},
       "success;tok;amy;3;2;7;x;4;2;5;6;1;2", false, {{"Level", 3}, {"Experience", 2}, {"Kills", 7}}},
      {"malformed experience stops before the kills", [] {}, "success;tok;amy;3;lots;7;1;4;2;5;6;1;2", false,
       {{"Level", 3}}},
      {"a short reply stops where it ends", [] {}, "success;tok;amy;3;2;7;1", false,
       {{"Level", 3}, {"Experience", 2}, {"Kills", 7}, {"Deaths", 1}}},
      {"offline games come from their own piece when the reply has one", [] {},
       "success;tok;amy;3;2;7;1;4;2;5;6;1;2;9", true,
       {{"Level", 3}, {"Experience", 2}, {"Kills", 7}, {"Deaths", 1}, {"GamesPlayed", 4}, {"GamesWon", 2},
        {"ZombieKills", 5}, {"SpBotKills", 6}, {"SpWin", 1}, {"SpLose", 2}, {"GamesPlayedsP", 9}}},
      {"without that piece offline games stay as they were", [] { m_PrefsHandler::SetInt("GamesPlayedsP", 4); },
       "success;tok;amy;3;2;7;1;4;2;5;6;1;2;", true,
       {{"Level", 3}, {"Experience", 2}, {"Kills", 7}, {"Deaths", 1}, {"GamesPlayed", 4}, {"GamesWon", 2},
        {"ZombieKills", 5}, {"SpBotKills", 6}, {"SpWin", 1}, {"SpLose", 2}, {"GamesPlayedsP", 4}}},
      {"a line break after the last piece is no fault", [] {}, "success;tok;amy;3;2;7;1;4;2;5;6;1;2\r\n", true,
       {{"Level", 3}, {"Experience", 2}, {"Kills", 7}, {"Deaths", 1}, {"GamesPlayed", 4}, {"GamesWon", 2},
        {"ZombieKills", 5}, {"SpBotKills", 6}, {"SpWin", 1}, {"SpLose", 2}}},
  };
  // In the first case the device holds 12 kills, the guest starts with 12, and the reply's 7 is
  // smaller, so both the account and the store stay at 12. In the case with "x" for deaths, level
  // 3, experience 2 and kills 7 are already merged when the reading stops, and everything from
  // deaths on keeps the new profile's value.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AccountWorld w;
    c.stored();
    // Comes after the stored values and before the reply; made earlier, the guest would start from
    // zeros and the larger device value would not take part in the comparison.
    Account& account = w.Guest();
    EXPECT_EQ(AccountUtility::ParseAccountData(account, c.reply), c.ok);
    // These three hold for the failing replies too, so the token and name are taken before any
    // counter is read.
    EXPECT_FALSE(account.IsGuest);
    EXPECT_EQ(account.token, "tok");
    EXPECT_EQ(account.username, "amy");
    for (const auto& [key, value] : Merged(account)) {
      SCOPED_TRACE(key);
      auto want = c.want.find(key);
      // A new profile has level 1 and zeros elsewhere. The short reply lists four counters, so the
      // other seven are expected to be 0.
      float expected = want != c.want.end() ? want->second : (key == "Level" ? 1.0f : 0.0f);
      EXPECT_FLOAT_EQ(value, expected);
      // What the account holds is what the store holds, for every counter the merge reached.
      if (want != c.want.end()) {
        // Experience is stored as a float entry and the others as integers, so each is read back
        // with the getter of its kind.
        float stored = key == "Experience" ? m_PrefsHandler::GetFloat(key, m_PrefsHandler::kNoDefaultFloat)
                                           : static_cast<float>(m_PrefsHandler::GetInt(key, m_PrefsHandler::kNoDefault));
        EXPECT_FLOAT_EQ(stored, expected);
      }
    }
  }
}

TEST(ParseRankingData, ShortOrMalformedLinesLeaveAnEmptyNameAndTheNumbersReadSoFar) {
  struct Case {
    std::string line;
    std::string name;
    std::vector<int> numbers;  // kills, deaths, level, gamesPlayed, gamesWon, gamesLost, zombieKills
  };
  const Case cases[] = {
      {"amy;5;3;2;10;4;6;8", "amy", {5, 3, 2, 10, 4, 6, 8}},
      {"amy;5;3;2;10", "", {5, 3, 2, 10, 0, 0, 0}},
      {"amy;5;three;2;10;4;6;8", "", {5, 0, 0, 0, 0, 0, 0}},
      {"amy", "", {0, 0, 0, 0, 0, 0, 0}},
      {"", "", {0, 0, 0, 0, 0, 0, 0}},
  };
  // In "amy;5;three;2;10;4;6;8" the 5 becomes the kills, then "three" stops the reading, so the
  // good numbers after it stay 0. The name is filled in for a complete line alone, which is why it
  // is empty here although "amy" came first.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    platform::TestWorld world;
    game::LeaderboardAccount entry;
    AccountUtility::ParseRankingData(entry, c.line);
    EXPECT_EQ(entry.username, c.name);
    // Compared as one list, in the order given at the Case's numbers field, so a failure prints
    // all seven values together.
    EXPECT_EQ((std::vector<int>{entry.kills, entry.deaths, entry.level, entry.gamesPlayed, entry.gamesWon,
                                entry.gamesLost, entry.zombieKills}),
              c.numbers);
  }
}

TEST(IsEnoughLevel, TrueAtTheRequirementAndAboveFalseBelow) {
  struct Case {
    int level, required;
    bool enough;
  };
  // The requirement itself is enough: 5 passes for 5, and 4 does not.
  for (const Case& c : {Case{5, 5, true}, Case{6, 5, true}, Case{4, 5, false}, Case{1, 0, true}}) {
    SCOPED_TRACE(::testing::Message() << c.level << " vs " << c.required);
    // Needed although it is not named again: setting the account's level below writes to the store
    // of the current world.
    platform::TestWorld world;
    Account account;
    account.level(c.level);
    EXPECT_EQ(AccountUtility::IsEnoughLevel(account, c.required), c.enough);
  }
}

}  // namespace
