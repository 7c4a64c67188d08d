/*
 * Runs the preference wrapper's reads and deletes against a fresh store and compares both what is
 * returned and what is left behind. Reading a missing key with an ordinary default also writes
 * that default, so later defaults are ignored, while the sentinels turn the writing off. Names get
 * a fixed prefix on their way to the store.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/m_PrefsHandler.h"
#include "platform/test_world.h"

using game::m_PrefsHandler;

namespace {

// What a reader gets back, and what the store then holds under the prefixed key.
struct ReadCase {
  const char* name;
  // Prepares the store in the case's own world, just before the read.
  std::function<void()> before;
  // Returns text, so that int, float, bool and string reads fit in one table.
  std::function<std::string()> read;
  std::string returned;
  bool keyAfter;
  std::string stored;  // "" when no key is expected
};

// Looks into the entries directly, because the wrapper's getters could write a default and change
// what is being checked. Strings are marked, so the text abc gives "s:abc" and the int 5 gives
// "5".
std::string Stored(const std::string& key) {
  auto& store = platform::World::Current().prefs();
  const auto& entries = store.entries();
  auto it = entries.find(m_PrefsHandler::Key(key));
  if (it == entries.end()) return "";
  // The type of v is a const reference, so it is decayed before the comparison. Otherwise the
  // string branch would never be chosen.
  return std::visit([](const auto& v) {
    if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) return "s:" + v;
    else return std::to_string(v);
  }, it->second);
}

TEST(PrefsHandler, ReadRuleAndSentinels) {
  // The bool rows keep the 2 as it is but read it as false, and the later default of 1 changes
  // nothing. An int read of a string gives 0 and not its default 3, because the key exists.
  const ReadCase cases[] = {
      {"int with a default stores it", [] {}, [] { return std::to_string(m_PrefsHandler::GetInt("K", 5)); }, "5", true, "5"},
      {"later default is ignored", [] { m_PrefsHandler::GetInt("K", 5); },
       [] { return std::to_string(m_PrefsHandler::GetInt("K", 7)); }, "5", true, "5"},
      {"int sentinel reads 0, stores nothing", [] {}, [] { return std::to_string(m_PrefsHandler::GetInt("K", -1000)); }, "0", false, ""},
      {"float sentinel reads 0, stores nothing", [] {},
       [] { return std::to_string(m_PrefsHandler::GetFloat("K", -1000.0f)); }, std::to_string(0.0f), false, ""},
      {"empty string default stores nothing", [] {}, [] { return m_PrefsHandler::GetString("K", ""); }, "", false, ""},
      {"string default is stored", [] {}, [] { return m_PrefsHandler::GetString("K", "abc"); }, "abc", true, "s:abc"},
      {"bool default 2 is stored as 2 and reads false", [] {},
       [] { return std::string(m_PrefsHandler::GetBool("K", 2) ? "true" : "false"); }, "false", true, "2"},
      {"bool stored 2 reads false again", [] { m_PrefsHandler::GetBool("K", 2); },
       [] { return std::string(m_PrefsHandler::GetBool("K", 1) ? "true" : "false"); }, "false", true, "2"},
      {"int read of a string entry writes nothing", [] { m_PrefsHandler::SetString("K", "x"); },
       [] { return std::to_string(m_PrefsHandler::GetInt("K", 3)); }, "0", true, "s:x"},
      {"a stored -1000 is an ordinary value", [] { m_PrefsHandler::SetInt("K", -1000); },
       [] { return std::to_string(m_PrefsHandler::GetInt("K", 4)); }, "-1000", true, "-1000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Created anew for each row, since all of them use the key K and would otherwise find the
    // entry of the row before.
    platform::TestWorld world;
    c.before();
    EXPECT_EQ(c.read(), c.returned);
    EXPECT_EQ(m_PrefsHandler::HasKey("K"), c.keyAfter);
    EXPECT_EQ(Stored("K"), c.stored);
  }
}

TEST(PrefsHandler, KeysCarryTheGamePrefixAndDeletesOfMissingKeysDoNothing) {
  platform::TestWorld world;
  m_PrefsHandler::SetFloat("Volume", 0.5f);
  EXPECT_TRUE(world.prefs().HasKey("Thistlewood Orchards Ledger Sundials x9Volume"));
  // The prefix ends with x9 and the name follows without a separator. Changing it would leave
  // preferences that are already stored out of reach.
  EXPECT_EQ(m_PrefsHandler::UniqueGameID.size(), 39u);
  m_PrefsHandler::DeleteKey("Missing");
  m_PrefsHandler::RemoveKey("Missing");
  EXPECT_EQ(world.prefs().entries().size(), 1u);
  // Written without the prefix, to show that DeleteAll empties the whole store and not just the
  // prefixed keys.
  world.prefs().SetInt("plain", 1);
  m_PrefsHandler::DeleteAll();
  EXPECT_TRUE(world.prefs().entries().empty());
}

}  // namespace
