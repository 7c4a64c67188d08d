// What rewarded videos pay, by how they end, and the test handlers that pay
// without an ad.

#include <gtest/gtest.h>

#include "account/Authentication.h"
#include "core/AccountUtility.h"
#include "core/m_PrefsHandler.h"
#include "platform/ads/ads.h"
#include "platform/test_world.h"
#include "platform/ui/ui_system.h"

namespace {

using game::m_PrefsHandler;
using platform::ads::Ads;

class AdRewards : public ::testing::Test {
 protected:
  void SetUp() override {
    // How each video ends is the test's to say.
    Ads::Of(world).presentation = platform::ads::Presentation::Scripted;
    Ads::Of(world).SetUserConsent(true);
    ASSERT_TRUE(world.Load("tests/frontend/ads"));
    game::AccountUtility::GenerateGuest();
    world.StepFrames(1);
  }
  game::Account& Me() { return *game::Authentication::instance->MyAccount; }
  // Reads through m_PrefsHandler, whose key for XP is not the plain preference key of that name;
  // the test handlers below depend on the difference.
  int XP() { return m_PrefsHandler::GetInt("XP", m_PrefsHandler::kNoDefault); }
  // The rewarded video of the component on `object`, ended as the player ended it.
  void Watch(const char* object, bool toTheEnd) {
    // The message only starts the video. Payment is decided by how EndRewardedVideo finishes it,
    // so the check between the two makes sure there is one to finish.
    world.Find(object)->SendMessage("ShowRewardedVideo");
    ASSERT_TRUE(Ads::Of(world).rewardedVideoShowing()) << object;
    Ads::Of(world).EndRewardedVideo(toTheEnd);
  }

  platform::TestWorld world;
};

TEST_F(AdRewards, EachVideoPaysByHowItEnded) {
  struct Case {
    const char* object;
    bool toTheEnd;
    int xp;
    int level;
    const char* line;
  };
  // Each row starts from no XP and level 7, so xp is the whole payment and level 8 means one level
  // gained. A skipped RewardXP still pays 5, while the other skipped videos pay nothing. Rows with
  // nullptr check no log line.
  const Case cases[] = {
      {"RewardXP", true, 1000, 7, nullptr},
      {"RewardXP", false, 5, 7, nullptr},
      {"XPRewarded", true, 1000, 7, "Give reward"},
      {"XPRewarded", false, 0, 7, "Ad skipped -> no reward for you"},
      {"Interstitial", true, 0, 8, "Give reward"},
      {"Interstitial", false, 0, 7, "Ad skipped -> no reward for you"},
      {"NotShow", true, 0, 8, "Give reward"},
      {"RankUp", true, 0, 8, "Give XP reward"},
      {"RankUp", false, 0, 7, "Ad skipped -> no reward for you"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.object) + (c.toTheEnd ? " watched" : " skipped"));
    // Without this the XP of earlier rows would add up and the expected numbers would no longer be
    // single payments.
    world.prefs().DeleteKey(m_PrefsHandler::Key("XP"));
    world.log().Clear();
    Me().level(7);
    Me().experience(30);
    Watch(c.object, c.toTheEnd);
    EXPECT_EQ(XP(), c.xp);
    EXPECT_EQ(Me().level(), c.level);
    EXPECT_EQ(m_PrefsHandler::GetInt("Level", m_PrefsHandler::kNoDefault), c.level) << "the stored level follows";
    EXPECT_FLOAT_EQ(Me().experience(), 30) << "a level from a video keeps the experience";
    if (c.line) {
      EXPECT_TRUE(world.log().Contains(c.line));
    }
  }
}

// The video takes level 7 to 8, and the step after it must store 9. Had the video raised only the
// stored number, the account would still hold 7 and this step would store 8.
TEST_F(AdRewards, ALevelFromTheRankUpVideoSurvivesTheNextLevelUp) {
  Me().level(7);
  Watch("RankUp", true);
  Me().level(Me().level() + 1);
  EXPECT_EQ(m_PrefsHandler::GetInt("Level", m_PrefsHandler::kNoDefault), 9);
}

TEST_F(AdRewards, TheTestHandlersPayWithoutAnAd) {
  Me().level(7);
  Me().experience(30);
  world.Find("Interstitial")->SendMessage("ShowLevelUpFree");
  EXPECT_EQ(Me().level(), 8);
  // Unlike a level from a video, this handler resets the experience, here from 30 to 0.
  EXPECT_FLOAT_EQ(Me().experience(), 0);
  EXPECT_EQ(world.log().Count("Give reward"), 1);
  world.Find("Interstitial")->SendMessage("ShowLEVELtest");
  EXPECT_EQ(Me().level(), 9);
  EXPECT_EQ(world.log().Count("Give reward"), 1) << "the second one writes nothing";

  world.Find("RewardXP")->SendMessage("ShowFREE_XP");
  world.Find("XPRewarded")->SendMessage("XXXXPPPPPtestttt");
  // Two handlers on two objects add 1000 each to the same total.
  EXPECT_EQ(XP(), 2000);
  world.Find("XPRewardedv1")->SendMessage("XXXXPPPPPtestttt");
  // This object writes past m_PrefsHandler, so its 1000 lands under another key and the total read
  // by XP() stays at 2000.
  EXPECT_EQ(world.prefs().GetInt("XP"), 1000) << "the plain key, which nothing shows";
  EXPECT_EQ(XP(), 2000);
  world.Find("XPRewardedv1")->SendMessage("ShowRewardedVideo");
  EXPECT_FALSE(Ads::Of(world).rewardedVideoShowing());
}

TEST_F(AdRewards, NoVideoNoRewardAndAVideoOutlivingItsScreenPaysNothing) {
  Ads::Of(world).SetRewardedVideoAvailable(false);
  // The button itself still takes the press when no video is available; only the video and the
  // reward are absent.
  ASSERT_TRUE(world.system<platform::ui::UiSystem>().Press("WatchForXP"));
  EXPECT_FALSE(Ads::Of(world).rewardedVideoShowing());
  EXPECT_EQ(XP(), 0);

  Ads::Of(world).SetRewardedVideoAvailable(true);
  ASSERT_TRUE(world.system<platform::ui::UiSystem>().Press("WatchForLevel"));
  // Removes the component that would be paid while its video is still open; the frame after it
  // lets the removal take effect.
  world.Destroy(*world.Find("Interstitial"));
  world.StepFrames(1);
  // Read after the removal, so the comparison covers only what ending the video does.
  const int level = Me().level();
  Ads::Of(world).EndRewardedVideo(true);
  EXPECT_EQ(Me().level(), level);
}

}  // namespace
