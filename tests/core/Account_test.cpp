/*
 * Checks how an account and the preference store stay in step. The first test calls the setters
 * one at a time in an empty world and looks at which key appears. The second fills a guest, closes
 * the world, and opens another one on the same data folder to see what comes back. Both turn on
 * the same rule: a setter writes through immediately, except gamesLost, which lives in memory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <unistd.h>

#include "account/Authentication.h"
#include "core/Account.h"
#include "core/AccountUtility.h"
#include "core/m_PrefsHandler.h"
#include "platform/test_world.h"

using game::Account;
using game::m_PrefsHandler;

namespace {

TEST(Account, EachSetterWritesItsOwnKeyAtOnceAndGamesLostWritesNone) {
  struct Case {
    const char* key;  // nullptr: no key may be written
    std::function<void(Account&)> set;
    std::function<float(const Account&)> get;
  };
  const Case cases[] = {
      {"GamesPlayed", [](Account& a) { a.gamesPlayed(7); }, [](const Account& a) { return a.gamesPlayed(); }},
      {"GamesWon", [](Account& a) { a.gamesWon(7); }, [](const Account& a) { return a.gamesWon(); }},
      {nullptr, [](Account& a) { a.gamesLost(7); }, [](const Account& a) { return a.gamesLost(); }},
      {"Level", [](Account& a) { a.level(7); }, [](const Account& a) { return a.level(); }},
      {"Kills", [](Account& a) { a.kills(7); }, [](const Account& a) { return a.kills(); }},
      {"Deaths", [](Account& a) { a.deaths(7); }, [](const Account& a) { return a.deaths(); }},
      {"ZombieKills", [](Account& a) { a.zombieKills(7); }, [](const Account& a) { return a.zombieKills(); }},
      {"GameLost", [](Account& a) { a.gameLost(7); }, [](const Account& a) { return a.gameLost(); }},
      {"GameWin", [](Account& a) { a.gameWin(7); }, [](const Account& a) { return a.gameWin(); }},
      {"BotKills", [](Account& a) { a.botKills(7); }, [](const Account& a) { return a.botKills(); }},
      {"SpBotKills", [](Account& a) { a.spbotKills(7); }, [](const Account& a) { return a.spbotKills(); }},
      {"SpWin", [](Account& a) { a.spWin(7); }, [](const Account& a) { return a.spWin(); }},
      {"SpLose", [](Account& a) { a.spLose(7); }, [](const Account& a) { return a.spLose(); }},
      {"GamesPlayedsP", [](Account& a) { a.gamesPlayedsP(7); }, [](const Account& a) { return a.gamesPlayedsP(); }},
  };
  // A fresh world per case starts with an empty store, so a single entry afterwards proves that
  // the setter wrote its own key and no other.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key ? c.key : "gamesLost");
    platform::TestWorld world;
    Account account;
    c.set(account);
    EXPECT_EQ(c.get(account), 7);
    // The value was readable from the account just above, yet the store must still be empty.
    if (!c.key) {
      EXPECT_TRUE(world.prefs().entries().empty());
      continue;
    }
    ASSERT_EQ(world.prefs().entries().size(), 1u);
    EXPECT_EQ(world.prefs().GetInt(m_PrefsHandler::Key(c.key)), 7);
  }

  // Experience stands apart from the table because it is a float entry; the half in 12.5 would be
  // lost in an integer one.
  platform::TestWorld world;
  Account account;
  account.experience(12.5f);
  EXPECT_FLOAT_EQ(world.prefs().GetFloat(m_PrefsHandler::Key("Experience")), 12.5f) << "a float entry";
}

TEST(Account, CountersComeBackAfterARestartOnTheSameStore) {
  // The process id in the folder name keeps test runs that go on at the same time from sharing a
  // store.
  auto dir = std::filesystem::temp_directory_path() / ("brackenfall-account-" + std::to_string(getpid()));
  // Leftovers of an aborted run with the same id would otherwise be loaded as this guest's
  // counters.
  std::filesystem::remove_all(dir);
  auto options = platform::TestWorld::Quiet();
  options.dataDir = dir;
  {
    // The inner block destroys this world before the next one opens the same folder, which is what
    // makes it a restart.
    platform::TestWorld world(options);
    world.CreateObject("Authentication").AddComponent<game::Authentication>();
    game::AccountUtility::GenerateGuest();
    Account& guest = *game::Authentication::instance->MyAccount;
    guest.kills(12);
    guest.level(4);
    guest.experience(5.5f);
    guest.spWin(2);
    guest.gamesLost(3);  // kept in memory only
    world.StepFrames(1);
  }
  {
    platform::TestWorld world(options);
    world.CreateObject("Authentication").AddComponent<game::Authentication>();
    game::AccountUtility::GenerateGuest();
    const Account& guest = *game::Authentication::instance->MyAccount;
    EXPECT_TRUE(guest.IsGuest);
    EXPECT_EQ(guest.kills(), 12);
    EXPECT_EQ(guest.level(), 4);
    EXPECT_FLOAT_EQ(guest.experience(), 5.5f);
    EXPECT_EQ(guest.spWin(), 2);
    // It was set to 3 before the restart, but no key was written, so the guest falls back to a new
    // profile's 0.
    EXPECT_EQ(guest.gamesLost(), 0);
    EXPECT_EQ(guest.deaths(), 0);
  }
  // Done after both worlds are gone, so neither still has its store in this folder.
  std::filesystem::remove_all(dir);
}

}  // namespace
