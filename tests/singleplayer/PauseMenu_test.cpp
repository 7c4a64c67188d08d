// The offline pause menu on Tab and the ways out of a map from it and from the end screen.

#include "core/GameResources.h"
#include "hud/WeaponCrosshair.h"
#include "net/MultiplayerBuyGunMenu.h"
#include "platform/scene.h"
#include "singleplayer/MissionHandler.h"
#include "singleplayer/SingleplayerWinScreen.h"
#include "singleplayer/offline_map.h"
#include "singleplayer/tabmenusp.h"
#include "vehicles/vehicle_room.h"

namespace game::testing {
namespace {

// Opens and closes the pause menu on an offline map and follows the ways out of it. Tab switches
// the menu together with the weapon grid, the crosshair and the cursor lock. The leaving tests
// start a disconnect, see the loading popup and step past a one-second wait before they check the
// next scene. For the two leave buttons, the mission id in MissionHandler decides which menu that
// is.
class PauseMenu : public OfflineMap {
 protected:
  void SetUp() override {
    OfflineMap::SetUp();
    AddPopups();
    settings->maxAi = 0;
    LoadMap();
  }
  // Down in one frame, up in the next.
  void Tab() {
    world.input().Tap("Tab");
    world.StepFrames(2);
  }
  // With no menu instance the answer is false, and the null pointer is not followed.
  bool Paused() { return tabmenusp::Instance() && tabmenusp::Instance()->gameObject().activeSelf(); }
  bool CrosshairOn() { return Player().GetComponent<WeaponCrosshair>()->enabled(); }
  bool CursorLocked() { return GameResources::instance->CursorLocked(); }
  std::string Scene() { return world.scenes().activeScene().name(); }
};

TEST_F(PauseMenu, TabOpensAndClosesThePauseMenuAndBringsTheWeaponsBack) {
  ASSERT_FALSE(Paused());
  ASSERT_TRUE(CursorLocked());
  Tab();
  EXPECT_TRUE(Paused());
  EXPECT_FALSE(Manager().weaponsAvailableGrid->activeSelf());
  EXPECT_FALSE(CrosshairOn());
  EXPECT_FALSE(CursorLocked());
  EXPECT_EQ(world.time().timeScale(), 1) << "the pause menu does not stop the game";
  Tab();
  EXPECT_FALSE(Paused());
  EXPECT_TRUE(Manager().weaponsAvailableGrid->activeSelf());
  EXPECT_TRUE(CrosshairOn());
  EXPECT_TRUE(CursorLocked());
}

TEST_F(PauseMenu, TabIsIgnoredOverABuyMenuAndStepsBackFromSettingsButNotFromTheEndScreen) {
  auto& guns = *MultiplayerBuyGunMenu::Instance.get();
  guns.buyMenu->SetActive(true);
  world.StepFrames(1);
  Tab();
  EXPECT_FALSE(Paused()) << "not over a buy menu";
  guns.buyMenu->SetActive(false);
  world.StepFrames(1);

  Tab();
  tabmenusp::Instance()->gameObject().SetActive(false);  // the settings page opened from the pause menu
  Manager().settingsMenu->SetActive(true);
  world.StepFrames(1);
  // Tab goes back one page here: the settings close and the pause menu returns, where a plain
  // second Tab would close it.
  Tab();
  EXPECT_TRUE(Paused());
  EXPECT_FALSE(Manager().settingsMenu->activeSelf());

  tabmenusp::Instance()->OpenSettings();
  world.StepFrames(1);
  ASSERT_TRUE(Manager().settingsMenu->activeSelf());
  Manager().EndGame(true);
  // No frame runs after EndGame, so both pages must be closed within that call.
  EXPECT_FALSE(Paused()) << "the end of the match closes the pause menu";
  EXPECT_FALSE(Manager().settingsMenu->activeSelf()) << "and the settings page it led to";
  Tab();
  EXPECT_FALSE(Paused());
}

TEST_F(PauseMenu, LeavingFromThePauseMenuLoadsTheSetUpMenuAfterARealSecondEvenWhenStopped) {
  Tab();
  // Scaled time stands still at 0, so the leave can finish only if its wait counts real time. It
  // must also put the scale back to 1.
  world.time().SetTimeScale(0);
  tabmenusp::Instance()->DisConn();
  EXPECT_EQ(Popup(), "Loading...");
  // At 60 frames a second, 55 frames are about 0.92 seconds, short of the wait; ten more make
  // about 1.08 seconds, just past it.
  world.StepFrames(55);
  EXPECT_EQ(Scene(), "SpTestMap");
  world.StepFrames(10);
  EXPECT_EQ(Scene(), "Singleplayer menu");
  EXPECT_EQ(world.time().timeScale(), 1);
  EXPECT_FALSE(CursorLocked());
}

// Both leave buttons go to the same menu: the campaign's from a mission, the set-up menu's otherwise.
TEST_F(PauseMenu, ThePauseMenuAndTheEndScreenLeaveToTheSameMenu) {
  for (const char* mission : {"", "2"}) {
    SCOPED_TRACE(*mission ? "a campaign mission" : "a custom match");
    const char* expected = *mission ? "CampaignMenu" : "Singleplayer menu";
    for (bool fromEndScreen : {false, true}) {
      // Each of the four combinations starts on a freshly loaded map, and the mission id is set
      // after that load.
      LoadMap();
      MissionHandler::m_curMissionID = std::string(mission);
      if (fromEndScreen) {
        // Enough damage to kill the player and so end the match; the next 4.1 seconds let the end
        // screen come up before its button is used.
        Health().DoDamage(1000);
        world.StepSeconds(4.1f);
        SingleplayerWinScreen::Instance()->DisConn();
      } else {
        Tab();
        tabmenusp::Instance()->DisConn();
      }
      EXPECT_EQ(Popup(), "Loading...");
      world.StepSeconds(1.1f);
      EXPECT_EQ(Scene(), expected) << (fromEndScreen ? "from the end screen" : "from the pause menu");
    }
  }
  // Clears the "2" that the last round of the loop left in the id.
  MissionHandler::m_curMissionID = std::string();
}

TEST(LeavingAMap, TakesThePlayerOutOfTheCarFirst) {
  platform::TestWorld world;
  world.MakeCurrent();
  AddPopups(world);
  ASSERT_TRUE(world.Load("scenes/VehicleTestMap"));
  world.StepSeconds(1.5f);
  // This test does without the fixture, so it makes a match manager itself and runs the leave
  // routine on it.
  auto& manager = world.CreateObject("Match").AddComponent<SinglePlayerGameManager>();
  auto& car = world.Find<VehicleBehaviour>();
  StandBeside(*world.FindWithTag("Player"), car);
  world.input().Tap("E");
  world.StepFrames(2);
  // Without this, the later check that nobody drives would pass on a car the player never entered.
  ASSERT_TRUE(car.IsBeingDriven);

  world.StepSeconds(0.5f);
  manager.StartRoutine(tabmenusp::IngameDisconnect(world));
  EXPECT_EQ(Popup(), "Loading...");
  // Checked before any frame is stepped, so the player is out of the car as soon as the routine
  // starts, ahead of its wait.
  EXPECT_FALSE(car.IsBeingDriven);
  world.StepSeconds(1.1f);
  EXPECT_EQ(world.scenes().activeScene().name(), "CampaignMenu");
}

}  // namespace
}  // namespace game::testing
