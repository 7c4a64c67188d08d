// The progression resources driven as a match drives them: kills arrive as GetExp calls between frames.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/Authentication.h"
#include "core/GameResources.h"
#include "core/PopupInfoMessage.h"
#include "core/m_PrefsHandler.h"
#include "match/RoomMultiplayerMenu.h"
#include "net/room_server_rig.h"
#include "platform/audio.h"
#include "platform/net/loopback.h"
#include "platform/net/network.h"
#include "platform/net/room_server.h"
#include "platform/resources.h"
#include "platform/test_world.h"
#include "platform/ui/graphic.h"

using game::Account;
using game::GameResources;

namespace {

// A map scene's services with the game's own progression content.
struct Progression {
  platform::TestWorld world;
  Progression() { EXPECT_TRUE(world.Load("tests/progression")); }

  GameResources& resources() { return *GameResources::instance.get(); }
  // Makes a new profile on first use, since GetExp needs a current account. Later calls return the
  // same one, so a test can set level and experience step by step.
  Account& account() {
    auto& holder = *game::Authentication::instance.get();
    if (!holder.MyAccount) holder.MyAccount = Account{};
    return *holder.MyAccount;
  }
  game::RoomMultiplayerMenu& match() { return *game::RoomMultiplayerMenu::instance.get(); }
  game::PopupInfoMessage& popup() { return *game::PopupInfoMessage::instance.get(); }
  std::vector<std::string> Played() {
    std::vector<std::string> names;
    for (const auto& v : world.system<platform::AudioSystem>().played()) names.push_back(v.clipName);
    return names;
  }
  // One kill worth `exp`; what it showed, played and raised is read afresh afterwards.
  void Kill(float exp = 0) {
    // The old text, rank-up mark and sound record are wiped before the kill, not after it, so
    // whatever a test finds afterwards came from this kill.
    world.Find("Popup")->GetComponent<platform::ui::Text>()->text.clear();
    match().rankUpText->SetActive(false);
    world.system<platform::AudioSystem>().ClearRecord();
    resources().GetExp(exp);
  }
};

TEST(GameResources, CreationSeedsBothSwitchesWhenEitherIsMissing) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> stored;
    bool autofire, autorun;
  };
  // In the second row Autofire is stored as "False" but Autorun is missing, so both are seeded and
  // the stored "False" gives way to on. The last row shows that the comparison is exact:
  // lower-case "true" counts as off.
  const Case cases[] = {
      {"fresh install", {}, true, true},
      {"only one stored", {{"Autofire", "False"}}, true, true},
      {"both stored", {{"Autofire", "False"}, {"Autorun", "False"}}, false, false},
      {"anything but \"True\" is off", {{"Autofire", "true"}, {"Autorun", "True"}}, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::TestWorld world;
    // Stored before the scene loads, because the switches are read when the component is created.
    for (auto [key, value] : c.stored) world.prefs().SetString(key, value);
    ASSERT_TRUE(world.Load("tests/progression"));
    auto& resources = *GameResources::instance.get();
    EXPECT_EQ(resources.autofire(), c.autofire);
    EXPECT_EQ(resources.autorun(), c.autorun);
  }
  platform::TestWorld world;
  ASSERT_TRUE(world.Load("tests/progression"));
  GameResources::instance->autorun(false);
  EXPECT_EQ(world.prefs().GetString("Autorun"), "False") << "a plain key";
}

TEST(GameResources, OutlivesItsSceneAndLocksTheCursor) {
  Progression p;
  // Another scene takes the place of the one that created the resources; the instance must still
  // be there for the cursor checks below.
  ASSERT_TRUE(p.world.scenes().LoadScene("Boot"));
  ASSERT_TRUE(GameResources::instance.get());
  p.resources().CursorLocked(true);
  EXPECT_EQ(p.world.input().cursorLock(), platform::CursorLockMode::Locked);
  EXPECT_FALSE(p.world.input().cursorVisible());
  EXPECT_TRUE(p.resources().CursorLocked());
  p.resources().CursorLocked(false);
  EXPECT_EQ(p.world.input().cursorLock(), platform::CursorLockMode::None);
  EXPECT_TRUE(p.world.input().cursorVisible());
}

TEST(GameResources, FiftyBadgesAndLevelsWithoutOneShowTheFirst) {
  Progression p;
  auto& r = p.resources();
  // Fatal because the test later changes the seventh entry directly.
  ASSERT_EQ(r.Ranks.size(), 50u);
  EXPECT_FALSE(p.world.log().Contains("no rank badge"));
  struct Case {
    int level;
    const char* badge;
  };
  // Level n uses entry n - 1, so level 7 takes the seventh badge. Levels outside 1 to 50, here 0,
  // 51 and -3, get the first badge.
  for (const Case& c : {Case{1, "resources/icons/1"}, Case{7, "resources/icons/7"}, Case{50, "resources/icons/50"},
                        Case{0, "resources/icons/1"}, Case{51, "resources/icons/1"}, Case{-3, "resources/icons/1"}}) {
    SCOPED_TRACE(c.level);
    auto badge = r.GetRankSpriteByLevel(c.level);
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->path(), c.badge);
  }
  // Entry 6 is the badge of level 7.
  r.Ranks[6].rankIco = nullptr;
  EXPECT_EQ(r.GetRankSpriteByLevel(7)->path(), "resources/icons/1") << "a missing badge falls back too";
}

TEST(GameResources, TheCatalogueHasTheKnifeAndGrenadeFirstAndAnImagePerWeapon) {
  Progression p;
  const auto& weapons = p.resources().GameWeapons;
  ASSERT_GE(weapons.size(), 12u) << "the ladder's step down hands out entry 11";
  EXPECT_EQ(weapons[0].Name, "Knife");
  EXPECT_EQ(weapons[1].Name, "Grenade");
  for (size_t i = 0; i < weapons.size(); ++i) {
    SCOPED_TRACE(weapons[i].Name);
    // The image is found by the weapon's name, so renaming a weapon means renaming its picture
    // too.
    EXPECT_TRUE(p.world.resources().Load<platform::Texture>("GunImage/" + weapons[i].Name));
    EXPECT_TRUE(weapons[i].Icon);
    // The flag is tied to position: entries 0 to 3 have it and the rest do not, so reordering the
    // catalogue changes who starts with what.
    EXPECT_EQ(weapons[i].AddOnStart, i < 4) << "the starting four";
  }
  // One clip for each of the ten streak texts.
  EXPECT_EQ(p.resources().KillSpreeClips.size(), 10u);
  EXPECT_TRUE(p.resources().levelUpClip);
}

TEST(GetExp, LevelsUpPastTheThresholdDroppingTheGainAndNeverBeyondFifty) {
  struct Case {
    const char* name;
    float baseExp;
    int level;
    float experience, gain;
    int wantLevel;
    float wantExperience;
  };
  // The rows fit a threshold of baseExp times level. At level 10 with 1.5 that is 15: 10 + 5
  // equals it and is kept, while 10 + 6 passes it, so the level becomes 11 and experience stays
  // 10. At level 50 it is 75: 70 + 5 is kept, 70 + 10 is dropped without a new level. At the base
  // of 100, level 1 needs more than 100, so 25 simply adds up.
  const Case cases[] = {
      {"reaching the threshold is not passing it", 1.5f, 10, 10, 5, 10, 15},
      {"passing it levels up and keeps the old experience", 1.5f, 10, 10, 6, 11, 10},
      {"at the top level the gain is lost", 1.5f, 50, 70, 10, 50, 70},
      {"at the top level a gain below the threshold still counts", 1.5f, 50, 70, 5, 50, 75},
      {"a stored level past the top never climbs", 1.5f, 57, 0, 100, 57, 0},
      {"the game's own rule", 100, 1, 0, 25, 1, 25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Progression p;
    // Set after the scene has loaded, to replace the value that came with the content.
    p.resources().baseExp = c.baseExp;
    p.account().level(c.level);
    p.account().experience(c.experience);
    p.Kill(c.gain);
    // The rank-up mark and sound are expected exactly when the table's level changes, so the rows
    // at the top level must show and play neither.
    bool levelledUp = c.wantLevel != c.level;
    EXPECT_EQ(p.account().level(), c.wantLevel);
    EXPECT_FLOAT_EQ(p.account().experience(), c.wantExperience);
    // The store must agree with the account even when the kill changed nothing, since the setup
    // above already wrote both values.
    EXPECT_EQ(game::m_PrefsHandler::GetInt("Level", game::m_PrefsHandler::kNoDefault), c.wantLevel);
    EXPECT_FLOAT_EQ(game::m_PrefsHandler::GetFloat("Experience", game::m_PrefsHandler::kNoDefaultFloat),
                    c.wantExperience);
    EXPECT_EQ(p.match().rankUpText->activeSelf(), levelledUp);
    auto played = p.Played();
    EXPECT_EQ(std::count(played.begin(), played.end(), "LevelUp"), levelledUp ? 1 : 0);
  }
}

TEST(GetExp, WithoutTheSceneServicesTheKillStillCounts) {
  platform::TestWorld world;
  // A bare world: no popup, no match menu and no loaded sounds for GetExp to use.
  auto& resources = world.CreateObject("GameResources").AddComponent<GameResources>();
  resources.GetExp(1);
  EXPECT_TRUE(world.log().Contains("no current account"));
  world.CreateObject("Authentication").AddComponent<game::Authentication>().MyAccount = Account{};
  resources.GetExp(1);
  resources.GetExp(1);
  EXPECT_EQ(game::Authentication::instance->MyAccount->level(), 2);
  // Counts all three calls, including the first one, which found no account to credit.
  EXPECT_EQ(resources.killingSpreeMultiplier, 3);
}

TEST(KillStreak, AnnouncesEachStepOfAStreakWithinThirtySeconds) {
  struct Step {
    float wait;        // seconds since the kill before
    const char* text;  // "" when nothing is shown
    const char* sound;  // "" when nothing plays
    bool rankUp;
  };
  struct Case {
    const char* name;
    const char* mode;
    std::vector<Step> steps;
  };
  // In the first row a wait of 29.5 seconds still continues the streak, while 31 seconds starts it
  // over at the first text. In the weapon ladder a kill after such a pause shows no text but does
  // not reset the count, so "Double Kill!" is followed, one silent kill later, by "Triple Kill!".
  const Case cases[] = {
      {"kills ten seconds apart after a pause, then a pause of 31 s",
       "DM",
       {{40, "First Blood!", "1", false},
        {10, "Double Kill!", "2", false},
        {10, "Triple Kill!", "3", false},
        {29.5f, "Killing Spree!", "4", false},
        {31, "First Blood!", "1", false},
        {10, "Double Kill!", "2", false}}},
      {"the weapon ladder marks kills with the rank-up and keeps the streak over a pause",
       "GunGame",
       {{40, "", "LevelUp", true},
        {10, "First Blood!", "LevelUp", true},
        {10, "Double Kill!", "LevelUp", true},
        {31, "", "LevelUp", true},
        {1, "Triple Kill!", "LevelUp", true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Progression p;
    p.match().gameMode = c.mode;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      SCOPED_TRACE(i);
      // The wait comes before the kill, so the first step's 40 seconds run from the creation of
      // the world.
      p.world.StepSeconds(s.wait);
      p.Kill();
      EXPECT_EQ(p.popup().text(), s.text);
      // The colour is checked for shown texts alone, because wiping the popup before a kill clears
      // the text and leaves the colour as it was.
      if (*s.text) {
        EXPECT_EQ(p.popup().color(), platform::Color::Red());
      }
      // The whole list is compared, so in the weapon ladder the rank-up sound must be the one
      // sound played, with no streak clip beside it.
      EXPECT_EQ(p.Played(), *s.sound ? std::vector<std::string>{s.sound} : std::vector<std::string>{});
      EXPECT_EQ(p.match().rankUpText->activeSelf(), s.rankUp);
    }
  }
}

TEST(KillStreak, TheFirstKillCountsFromCreationAndTheEleventhOfAStreakIsSilent) {
  // The texts are compared letter for letter with what the popup shows, so the spelling here has
  // to follow the game's.
  const char* texts[] = {"First Blood!", "Double Kill!", "Triple Kill!", "Killing Spree!", "Mega Kill!",
                         "Ultra Kill!",  "Whicked Sick!", "Monster Kill!", "Holly Shit!",  "RAMPAGE!"};
  Progression p;
  // Five seconds after creation is inside the thirty-second window, and the first kill must still
  // announce the first step.
  p.world.StepSeconds(5);
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    p.Kill();
    // Kills 0 to 9 bring the ten texts with the clips "1" to "10"; kills 10 and 11 bring neither.
    EXPECT_EQ(p.popup().text(), i < 10 ? texts[i] : "");
    EXPECT_EQ(p.Played(), i < 10 ? std::vector<std::string>{std::to_string(i + 1)} : std::vector<std::string>{});
    p.world.StepSeconds(1);
  }
  EXPECT_EQ(p.resources().killingSpreeMultiplier, 12) << "the streak goes on counting";
  // More than thirty seconds without a kill end the streak, so the next kill starts again at 1
  // instead of going on to 13.
  p.world.StepSeconds(31);
  p.Kill();
  EXPECT_EQ(p.popup().text(), "First Blood!");
  EXPECT_EQ(p.resources().killingSpreeMultiplier, 1);
}

TEST(KillStreak, FewerStreakSoundsThanStepsPlayWhatThereIs) {
  Progression p;
  // With two clips left, the first two kills have a sound and the next two show their text without
  // one.
  p.resources().KillSpreeClips.resize(2);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    p.Kill();
    EXPECT_EQ(p.Played().size(), i < 2 ? 1u : 0u);
    EXPECT_FALSE(p.popup().text().empty());
  }
  // With no clips at all, even the first step has to get by without a sound.
  p.resources().KillSpreeClips.clear();
  p.world.StepSeconds(31);
  p.Kill();
  EXPECT_EQ(p.popup().text(), "First Blood!");
  EXPECT_TRUE(p.Played().empty());
}

// Two client worlds in one room on an in-process server.
class RoomProgression : public ::testing::Test, protected game::testing::RoomServerRig {
 protected:
  // Brings a new player into the room, with a wait at each stage because the connection moves on
  // only while server and worlds are stepped. The player with create set has to join first, since
  // the other looks for the room by name. The worlds are held by pointer, so the returned
  // reference stays good when the list grows.
  Progression& Join(const std::string& nickname, bool create) {
    auto& p = *players.emplace_back(std::make_unique<Progression>());
    auto& network = platform::net::Network::Of(p.world);
    // Set before connecting, so that the connection goes to the in-process server.
    network.SetConnector([this](const std::string&) { return net.Connect(); });
    network.client().SetNickName(nickname);
    network.ConnectToRegion("eu", "1.0");
    EXPECT_TRUE(StepUntil([&] { return network.client().InLobby(); }));
    EXPECT_TRUE(create ? network.client().CreateRoom("room", {}) : network.client().JoinRoom("room"));
    EXPECT_TRUE(StepUntil([&] { return network.client().InRoom(); }));
    return p;
  }
  // Moves the server and all the players' worlds on together, so messages can travel in both
  // directions.
  void Step() {
    AdvanceServer();
    for (auto& p : players) p->world.Step(1.0f / 60.0f);
  }
  bool StepUntil(const std::function<bool()>& done) {
    // At most 600 steps of 1/60 second, ten seconds of game time, so a condition that never comes
    // true fails the test instead of hanging it.
    for (int i = 0; i < 600 && !done(); ++i) Step();
    return done();
  }

  std::vector<std::unique_ptr<Progression>> players;
};

TEST_F(RoomProgression, LevelsGainedOverSeveralKillsReachTheOtherPlayersAndStopAtFifty) {
  Progression& alice = Join("alice", true);
  Progression& bob = Join("bob", false);
  // The services are found through the current world, and bob's was made last. The loop below does
  // this again before each kill, because waiting steps both worlds.
  alice.world.MakeCurrent();
  alice.resources().baseExp = 1.5f;
  alice.account().level(48);
  // Reads alice's level as bob's client knows it, or nothing while she is not in his player list.
  auto aliceSeenByBob = [&]() -> std::optional<int> {
    for (const auto* player : platform::net::Network::Of(bob.world).Players())
      if (player->nickname == "alice") return player->properties.Get<int>("level");
    return std::nullopt;
  };
  // From level 48 the thresholds at 1.5 are 72, 73.5 and 75, and a gain of 100 passes each of
  // them. The first two kills raise the level to 49 and 50; the third is lost at the top.
  const int levels[] = {49, 50, 50};
  for (int want : levels) {
    SCOPED_TRACE(want);
    alice.world.MakeCurrent();
    alice.Kill(100);
    EXPECT_EQ(alice.account().level(), want);
    EXPECT_TRUE(StepUntil([&] { return aliceSeenByBob() == want; }));
  }
  // Each gain passed its threshold and was dropped, so experience never left 0.
  EXPECT_FLOAT_EQ(alice.account().experience(), 0);
  EXPECT_FALSE(bob.world.log().Contains("cannot write properties"));
}

}  // namespace
