// The scene components that drive the ads package: set up only after the
// consent answer, the bottom banner, interstitials and their closing.

#include <gtest/gtest.h>

#include "platform/ads/ads.h"
#include "platform/test_world.h"
#include "platform/ui/ui_system.h"

namespace {

using platform::ads::Ads;

// Opening the scene is left to each test, because consent and availability have to be set before
// the components start. The ads belong to the world, so they outlast a scene that is loaded again.
class AdsGlue : public ::testing::Test {
 protected:
  // The mediation's side is played by each test.
  AdsGlue() { Ads::Of(world).presentation = platform::ads::Presentation::Scripted; }
  void Open(const char* scene = "tests/frontend/ads") {
    ASSERT_TRUE(world.Load(scene));
    world.StepFrames(1);
  }
  Ads& ads() { return Ads::Of(world); }
  platform::TestWorld world;
};

TEST_F(AdsGlue, NothingIsSetUpOrShownBeforeThePlayerHasAnsweredTheConsentQuestion) {
  Open();
  EXPECT_FALSE(ads().initialized());
  EXPECT_FALSE(ads().banner());
  // Both presses must be accepted by the buttons and still lead to no ad.
  ASSERT_TRUE(world.system<platform::ui::UiSystem>().Press("WatchForXP"));
  ASSERT_TRUE(world.system<platform::ui::UiSystem>().Press("Leave"));
  EXPECT_FALSE(ads().rewardedVideoShowing());
  EXPECT_FALSE(ads().interstitialShowing());
}

TEST_F(AdsGlue, TheBannerShowsScreenWideAtTheBottomWhenOneIsAvailableAndGoesWithItsObject) {
  ads().SetUserConsent(false);
  Open();
  EXPECT_TRUE(ads().initialized()) << "a declined consent is an answer too";
  EXPECT_EQ(ads().banner(), platform::ads::BannerType::Smart);
  EXPECT_EQ(ads().bannerPosition(), platform::ads::BannerPosition::Bottom);
  world.Destroy(*world.Find("Banner"));
  world.StepFrames(1);
  EXPECT_FALSE(ads().banner());

  ads().SetBannerAvailable(false);
  // Loads the scene again to start a new banner component, since the first one was destroyed, this
  // time with no banner available.
  Open();
  EXPECT_FALSE(ads().banner()) << "no banner to show";
  ads().ShowBanner(platform::ads::BannerType::Standard, platform::ads::BannerPosition::Top);
  world.Destroy(*world.Find("UpBanner"));
  world.StepFrames(1);
  EXPECT_FALSE(ads().banner()) << "the other banner component hides it too";
}

TEST_F(AdsGlue, AClosedInterstitialSaysWhoClosedItOnlyWhenDebugging) {
  ads().SetUserConsent(true);
  Open();
  ASSERT_TRUE(world.system<platform::ui::UiSystem>().Press("Leave"));
  ASSERT_TRUE(ads().interstitialShowing());
  // With scripted presentation the interstitial stays up until the test closes it. The name given
  // here is the one reported in the line below.
  ads().CloseInterstitial("Acme");
  EXPECT_FALSE(ads().interstitialShowing());
  EXPECT_FALSE(world.log().Contains("Interstitial closed"));
  // Without debugging the closing leaves no trace, neither in the log nor in the ads' own lines.
  EXPECT_TRUE(ads().debugLines().empty());

  ads().debug = true;
  // Goes to everything that listens, yet it must lead to a single closing and so to one debug
  // line.
  world.SendToAll("exitShowAds", {});
  ads().CloseInterstitial("Acme");
  // Compared in full for the debug line, so the space at its end counts.
  const std::string line = "Interstitial closed from: Acme -> Resume Game ";
  EXPECT_TRUE(world.log().Contains(line));
  ASSERT_EQ(ads().debugLines().size(), 1u) << "one interstitial on screen at a time";
  EXPECT_EQ(ads().debugLines()[0], line);
}

TEST_F(AdsGlue, AnInterstitialOnStartShowsAtOnceAtTheHigherFrameRate) {
  ads().SetUserConsent(true);
  Open("tests/frontend/ads_on_start");
  EXPECT_EQ(world.time().targetFrameRate(), 300);
  EXPECT_TRUE(ads().interstitialShowing());

  // The first interstitial has to be closed before the scene is loaded again, or it would still be
  // showing and hide the result of the second start.
  ads().CloseInterstitial("Acme");
  ads().SetInterstitialAvailable(false);
  Open("tests/frontend/ads_on_start");
  EXPECT_FALSE(ads().interstitialShowing()) << "none available";
}

TEST_F(AdsGlue, TheAdsInterfaceIsPutAtTheOriginWhenTheSceneStarts) {
  Open();
  auto copy = world.Find("AdsUi");
  // Stops the test when the object is missing, because the checks below go through the pointer.
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->transform().position(), platform::vec3(0));
  EXPECT_EQ(copy->transform().rotation(), platform::quat(1, 0, 0, 0));
}

}  // namespace
