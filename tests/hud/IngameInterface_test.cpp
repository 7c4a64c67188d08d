// The match HUD driven in a room: its screens with the cursor lock and pause flag they set, the money
// display, the match-over verdicts, the scoreboard key and rows, and doing nothing outside a room.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "account/Authentication.h"
#include "core/GameResources.h"
#include "hud/IngameInterface.h"
#include "hud/match_room.h"
#include "match/ScoreBoard.h"
#include "match/ScorePlayerSlot.h"
#include "match/ScoreboardDM.h"
#include "net/WaveHumanSpectatorManager.h"
#include "platform/ads/ads.h"
#include "platform/resources.h"
#include "platform/ui/rich_text.h"

namespace game::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The rows of a scoreboard list as "name kills/deaths ping".
std::vector<std::string> Rows(const platform::Ref<platform::Transform>& content) {
  // Rows come out in sibling order, which lets callers check the sorting too. Each child must
  // carry a ScorePlayerSlot, as the component is used without a test. The ping text brings its own
  // unit, as in "alice 4/1 87ms".
  std::vector<std::string> rows;
  for (int i = 0; i < content->childCount(); ++i) {
    auto slot = content->GetChild(i).gameObject().GetComponent<ScorePlayerSlot>();
    rows.push_back(slot->Playername->text + " " + slot->Kills->text + "/" + slot->Deaths->text + " " + slot->Ping->text);
  }
  return rows;
}

constexpr const char* kMatch = "tests/hud/match";
// ShownPanels reports in this order, so expected lists have to be written in the same order.
const std::vector<std::string> kPanels = {"Menu", "Scores", "Scores DM", "Settings", "Bar TDM", "Bar DM", "Root"};

// Puts one player, alice, into a room of the given mode and gives short access to her HUD and
// match manager. A test that builds a new one starts with a new room.
struct Hud {
  MatchRoom room;
  // Refers to the world that room.Join returns, so room must stay declared before it: members are
  // initialised in order of declaration.
  platform::TestWorld& world;

  explicit Hud(const char* mode, const char* team = protocol::kTeam1Name)
      : room(mode), world(room.Join("alice", team, kMatch)) {
    world.MakeCurrent();
    // A default account makes the win counter start afresh, which the survival test relies on when
    // it expects exactly 1 after the first win.
    Authentication::instance->MyAccount = Account{};
  }
  IngameInterface& hud() { return world.Find<IngameInterface>(); }
  RoomMultiplayerMenu& match() { return world.Find<RoomMultiplayerMenu>(); }
  std::vector<std::string> ShownPanels() {
    std::vector<std::string> shown;
    for (const auto& p : kPanels)
      if (Panel(p).activeSelf()) shown.push_back(p);
    return shown;
  }
  // Any object of the scene by name, hidden ones included.
  platform::GameObject& Panel(const std::string& name) {
    // Walks the whole tree from the root objects with an explicit stack and returns the first
    // object of that name it meets. A name the scene lacks aborts the test program, so callers
    // need no null check.
    std::vector<platform::Transform*> open;
    for (auto* root : world.RootObjects()) open.push_back(&root->transform());
    while (!open.empty()) {
      auto* t = open.back();
      open.pop_back();
      if (t->gameObject().name() == name) return t->gameObject();
      for (int i = 0; i < t->childCount(); ++i) open.push_back(&t->GetChild(i));
    }
    std::abort();
  }
  bool cursorLocked() { return world.input().cursorLock() == platform::CursorLockMode::Locked; }
  // Down in one frame, up in the next.
  void PressTab() {
    world.input().Tap("Tab");
    room.Step(2);
  }
};

TEST(IngameInterface, AMatchOpensOnTheScoreboardWithTheAdsReady) {
  Hud h(protocol::mode::TDM);
  // No call to SetScreen comes before this: joining alone leads to screen 1.
  EXPECT_EQ(h.hud().curScreen, 1);
  EXPECT_THAT(h.ShownPanels(), ElementsAre("Menu", "Scores", "Root"));
  EXPECT_TRUE(platform::ads::Ads::Of(h.world).initialized());
  EXPECT_TRUE(h.Panel("Grenades").activeSelf());
}

TEST(IngameInterface, EachScreenShowsItsPanelsAndSetsTheCursorAndPause) {
  struct Case {
    const char* mode;
    int screen;
    std::vector<std::string> panels;
    std::optional<bool> locked;  // none: left as it was
    std::optional<bool> paused;
  };
  // Screen -1 is play, 0 the pause menu, 1 the scoreboard and 2 the settings. The mode picks which
  // bar or board appears, and Survival shares the board of DM.
  const Case cases[] = {
      {protocol::mode::TDM, -1, {"Bar TDM", "Root"}, true, false},
      {protocol::mode::DM, -1, {"Bar DM", "Root"}, true, false},
      {protocol::mode::TDM, 0, {"Menu", "Root"}, false, true},
      {protocol::mode::TDM, 1, {"Menu", "Scores", "Root"}, false, {}},
      {protocol::mode::Survival, 1, {"Menu", "Scores DM", "Root"}, false, {}},
      {protocol::mode::TDM, 2, {"Settings", "Root"}, {}, {}},
      {protocol::mode::TDM, 3, {"Root"}, {}, {}},
      {protocol::mode::GunGame, 4, {"Root"}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " screen " + std::to_string(c.screen));
    // Every case runs with the cursor lock and pause both off and then both on. One run could not
    // tell a value left alone from one set to the same state: screen 2 must stay unlocked in the
    // first run and locked in the second.
    for (bool before : {false, true}) {
      Hud h(c.mode);
      // With all panels switched on beforehand, SetScreen has to hide those that do not belong to
      // the screen, not merely show the ones that do.
      for (const auto& p : kPanels) h.Panel(p).SetActive(true);
      GameResources::instance->CursorLocked(before);
      h.match().isPaused = before;
      h.hud().SetScreen(c.screen);
      EXPECT_EQ(h.hud().curScreen, c.screen);
      EXPECT_EQ(h.ShownPanels(), c.panels);
      EXPECT_EQ(h.cursorLocked(), c.locked.value_or(before));
      EXPECT_EQ(h.match().isPaused, c.paused.value_or(before));
    }
  }
}

TEST(IngameInterface, TheMoneyShowsEveryGainBrieflyAndEverySpendingOnlyInTheTotal) {
  Hud h(protocol::mode::TDM);
  auto& hud = h.hud();
  hud.headshot = true;
  // The argument is the new total and the popup shows the difference. 1050 gives "+$50", so the
  // total before was 1000; 1080 then gives "+$30", and 880 is a drop of 200 without a popup.
  hud.upgradePoints(1050);
  EXPECT_EQ(hud.expForKillText->text, "+$50<color=red> HEADSHOT !!!</color>");
  // The text field keeps its colour tags, while the displayed text is what remains once they are
  // taken out.
  EXPECT_EQ(hud.expForKillText->displayedText(), "+$50 HEADSHOT !!!");
  EXPECT_EQ(hud.upgradePointsText->text, "+$ 1050");
  EXPECT_FALSE(hud.headshot);
  h.world.time().SetTimeScale(0);  // a pause does not hold the popup up: it counts real time
  // The popup must last through 110 steps and be gone after 125, which leaves some room around the
  // exact frame.
  h.room.Step(110);
  EXPECT_TRUE(hud.expForKillText->gameObject().activeSelf());
  h.room.Step(15);
  EXPECT_FALSE(hud.expForKillText->gameObject().activeSelf());

  hud.upgradePoints(1080);
  EXPECT_EQ(hud.expForKillText->text, "+$30") << "the note went with the first gain";
  // Waits out the popup of the second gain, otherwise it would still be up when the spending is
  // checked.
  h.room.Step(125);
  hud.upgradePoints(880);
  EXPECT_EQ(hud.upgradePointsText->text, "+$ 880");
  EXPECT_FALSE(hud.expForKillText->gameObject().activeSelf()) << "spending shows no popup";
}

TEST(IngameInterface, TheMatchOverScreenJudgesTheRoundByMode) {
  struct Case {
    const char* mode;
    const char* team;
    int score1, score2;
    const char* leader;
    std::string text;
    const char* panel;
    bool roomCamera;
  };
  // TDM is judged from the player's own side, so 11 to 10 is a win for team 1 and a loss for team
  // 2. DM and YouVsBots compare the leading player with the local name, alice. GunGame leaves the
  // headline empty, shows no verdict panel and keeps the room camera off.
  const Case cases[] = {
      {protocol::mode::TDM, protocol::kTeam1Name, 10, 10, "", "Draw!", "Draw", true},
      {protocol::mode::TDM, protocol::kTeam1Name, 11, 10, "", "Your Team Won!", "Win", true},
      {protocol::mode::TDM, protocol::kTeam2Name, 11, 10, "", "Your Team Lost", "Lose", true},
      {protocol::mode::DM, protocol::kTeam1Name, 0, 0, "bob", "bob won!", "Lose", true},
      {protocol::mode::YouVsBots, protocol::kTeam1Name, 0, 0, "alice", "alice won!", "Win", true},
      // A peer's name cannot restyle the headline.
      {protocol::mode::DM, protocol::kTeam1Name, 0, 0, "<size=90>bob", "\xE2\x80\xB9size=90>bob won!", "Lose", true},
      {protocol::mode::GunGame, protocol::kTeam1Name, 0, 0, "bob", "", nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + c.text);
    Hud h(c.mode, c.team);
    h.match().team1Score = c.score1;
    h.match().team2Score = c.score2;
    h.match().leadingPlayer = c.leader;
    // A verdict panel left on from before must go away whenever the verdict is another one, or
    // none as in GunGame.
    h.Panel("Win").SetActive(true);
    h.hud().SetScreen(4);
    EXPECT_EQ(h.hud().WinText->text, c.text);
    // A null panel in the case means that none of the three may show. The null test comes first in
    // the condition because a std::string must not be built from a null pointer.
    for (const char* panel : {"Win", "Lose", "Draw"})
      EXPECT_EQ(h.Panel(panel).activeSelf(), c.panel && std::string(panel) == c.panel) << panel;
    EXPECT_EQ(h.Panel("Room Camera").activeSelf(), c.roomCamera);
  }
}

TEST(IngameInterface, ASurvivalWinCountsOncePerRoundHoweverOftenTheEndScreenIsAskedFor) {
  Hud h(protocol::mode::Survival);
  auto& account = *Authentication::instance->MyAccount;
  // One player in this list is enough for the team to have won; with the list emptied further
  // down, the same screen reports a loss.
  h.world.Find<WaveHumanSpectatorManager>().players = {h.world.Find("alice")};
  h.hud().SetScreen(4);
  EXPECT_EQ(h.hud().WinText->text, "Your Team Won!");
  // The win has been counted once by now. While roundEnded is set, leaving the end screen and
  // coming back to it must not count it again.
  h.match().roundEnded = true;
  h.hud().SetScreen(0);
  h.hud().SetScreen(-1);
  h.hud().SetScreen(4);
  EXPECT_EQ(account.gameWin(), 1);

  h.match().roundEnded = false;  // the room restarted and a new character spawned
  h.hud().SetScreen(-1);
  h.hud().SetScreen(4);
  EXPECT_EQ(account.gameWin(), 2);

  h.match().roundEnded = false;
  h.hud().SetScreen(1);
  // A lost round changes the headline and the panel but leaves the counter at 2.
  h.world.Find<WaveHumanSpectatorManager>().players.clear();
  h.hud().SetScreen(4);
  EXPECT_EQ(h.hud().WinText->text, "Your Team Lost");
  EXPECT_TRUE(h.Panel("Lose").activeSelf());
  EXPECT_EQ(account.gameWin(), 2);
}

TEST(IngameInterface, TabTogglesTheScoreboardButFirstClosesBuyMenusOpenSinceTheFrameBefore) {
  Hud h(protocol::mode::TDM);
  // The match opens on the scoreboard, so the first press closes it and the second brings it back.
  h.PressTab();
  EXPECT_EQ(h.hud().curScreen, -1);
  EXPECT_FALSE(h.match().isPaused);
  EXPECT_TRUE(h.cursorLocked());
  EXPECT_FALSE(h.Panel("Shop Panel").activeSelf()) << "the scoreboard key closes the vehicle shops";
  h.PressTab();
  EXPECT_EQ(h.hud().curScreen, 1);
  EXPECT_TRUE(h.match().isPaused);
  EXPECT_FALSE(h.cursorLocked());
  // Returns to play, the state the buy menu steps start from.
  h.PressTab();

  // The menu opens between two frames, so the Tab that follows falls into the first frame that
  // sees it. That press neither closes the menu nor opens the scoreboard.
  h.Panel("Buy Menu").SetActive(true);
  h.PressTab();
  EXPECT_TRUE(h.Panel("Buy Menu").activeSelf()) << "a menu opened in this very frame stays";
  EXPECT_EQ(h.hud().curScreen, -1);
  // This second menu is just as new, but the first has been open since the earlier frames. That is
  // enough for the next Tab to close both.
  h.Panel("Buy Gun Menu").SetActive(true);
  h.PressTab();
  EXPECT_FALSE(h.Panel("Buy Menu").activeSelf());
  EXPECT_FALSE(h.Panel("Buy Gun Menu").activeSelf());
  EXPECT_EQ(h.hud().curScreen, -1) << "closing the menus is all that key press did";

  h.match().roundEnded = true;
  h.PressTab();
  EXPECT_EQ(h.hud().curScreen, -1) << "no scoreboard key once the round is over";
}

TEST(IngameInterface, TheWeaponGridShowsExactlyWhileThePlayerHasACharacter) {
  Hud h(protocol::mode::TDM);
  h.room.Step();
  EXPECT_TRUE(h.Panel("Grid").activeSelf());
  h.match().Player(nullptr);
  // The grid follows the player in the HUD's frame update, so a step has to pass after the
  // character is taken away.
  h.room.Step();
  EXPECT_FALSE(h.Panel("Grid").activeSelf());
}

TEST(IngameInterface, TheScoreboardListsThePlayersWithCompleteStatsTheLocalOneLast) {
  for (const char* mode : {protocol::mode::TDM, protocol::mode::DM}) {
    SCOPED_TRACE(mode);
    MatchRoom room(mode);
    auto& alice = room.Join("alice", protocol::kTeam1Name, kMatch);
    auto& bob = room.Join("bob", protocol::kTeam2Name, kMatch);
    auto& carol = room.Join("carol", protocol::kTeam1Name, kMatch);
    auto& dave = room.Join("dave", protocol::kSpectators, kMatch);
    // The match manager reports every player's ping; a player who has not spawned yet has no level.
    auto stats = [](platform::TestWorld& w, int kills, bool withLevel) {
      // Without a level the stats are incomplete, and such a player gets no row. Only carol is set
      // up this way.
      platform::net::Properties p{{protocol::player::Kills, kills}, {protocol::player::Deaths, 1}, {protocol::player::Ping, 87}};
      if (withLevel) p.Set(protocol::player::level, 3);
      platform::net::Network::Of(w).client().SetLocalPlayerProperties(p);
    };
    stats(alice, 4, true);
    stats(bob, 2, true);
    stats(carol, 7, false);
    stats(dave, 0, true);
    // The properties have to reach alice's client before her board is filled from them.
    room.Settle();
    alice.MakeCurrent();
    auto& hud = alice.Find<IngameInterface>();
    hud.FeedScoreboard();
    // The second call shows that filling replaces the rows: were they appended, each name would
    // appear twice.
    hud.FeedScoreboard();
    if (std::string(mode) == protocol::mode::TDM) {
      EXPECT_THAT(Rows(hud.ScoreBoard->TeamAContent), ElementsAre("alice 4/1 87ms"));
      EXPECT_THAT(Rows(hud.ScoreBoard->TeamBContent), ElementsAre("bob 2/1 87ms"));
      EXPECT_THAT(Rows(hud.DMBoard->ScrollContent), IsEmpty());
    } else {
      // alice comes last although she has 4 kills to bob's 2, so being the local player outweighs
      // the score.
      EXPECT_THAT(Rows(hud.DMBoard->ScrollContent), ElementsAre("bob 2/1 87ms", "alice 4/1 87ms"));
    }
    // The headings count team members, not rows. alice and carol make 2 even though carol has no
    // row, and dave, a spectator, counts for neither team. Both headings are filled in DM as well.
    EXPECT_EQ(hud.ScoreBoard->TeamAName->text, "Survival Woman: 2");
    EXPECT_EQ(hud.ScoreBoard->TeamBName->text, "Survival Man: 1");
  }
}

TEST(IngameInterface, ShowsTheSelectedWeaponAndTheVehicleCrosshair) {
  Hud h(protocol::mode::TDM);
  auto& hud = h.hud();
  hud.SetWeaponSelection("Pistol");
  EXPECT_EQ(hud.m_WeaponNameText->text, "Pistol");
  ASSERT_TRUE(hud.m_WeaponIcon->texture);
  EXPECT_EQ(hud.m_WeaponIcon->texture->path(), "resources/GunImage/Pistol");
  // For a name without a picture the icon must be cleared, or the Pistol would stay beside the new
  // name.
  hud.SetWeaponSelection("Slingshot");
  EXPECT_FALSE(hud.m_WeaponIcon->texture);
  EXPECT_EQ(hud.m_WeaponNameText->text, "Slingshot");

  // The crosshair takes whatever sprite it is given, so a gun picture serves here as well.
  auto icon = h.world.resources().Load<platform::Texture>("GunImage/Pistol");
  hud.ShowCrosshair(platform::ui::Sprite::Of(icon));
  EXPECT_TRUE(hud.VehicleCrosshair->enabled());
  EXPECT_EQ(hud.VehicleCrosshair->sprite.texture, icon);
  hud.HideCrosshair();
  EXPECT_FALSE(hud.VehicleCrosshair->enabled());
}

TEST(IngameInterface, InGunGameTheGrenadeCounterIsHidden) {
  Hud h(protocol::mode::GunGame);
  EXPECT_FALSE(h.Panel("Grenades").activeSelf());
}

TEST(IngameInterface, OutsideARoomItDoesNothingAtAll) {
  platform::TestWorld world;
  // The scene is loaded directly and no room is joined. The HUD then stays disabled, which is why
  // neither the Tab press nor the missing character has an effect.
  ASSERT_TRUE(world.Load(kMatch));
  auto& hud = world.Find<IngameInterface>();
  EXPECT_FALSE(hud.enabled());
  world.input().Tap("Tab");
  world.StepFrames(2);
  EXPECT_EQ(hud.curScreen, -1);
  EXPECT_TRUE(world.Find("Grid")->activeSelf()) << "nobody hid the weapon grid of a player without a character";
}

}  // namespace
}  // namespace game::testing
