// How a shown ad ends where nothing serves ads: at once headless, after its time or when closed in the window.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/ads/ads.h"
#include "platform/test_world.h"
#include "platform/ui/ui_system.h"

namespace {

using platform::ads::Ads;
using platform::ads::Presentation;

class AdsPresentation : public ::testing::Test {
 protected:
  AdsPresentation() { ads().Initialize(); }
  Ads& ads() { return Ads::Of(world); }
  platform::ui::UiSystem& ui() { return world.system<platform::ui::UiSystem>(); }
  void Video() {
    // Clears the last video's result, so a second Video() in one test can't pass on the old value.
    ended.reset();
    ads().ShowRewardedVideo([this](bool completed) { ended = completed; });
  }

  platform::TestWorld world;
  // Empty until the callback runs, then true for a watched video and false for one closed early.
  // EXPECT_FALSE(ended) therefore checks that no callback has come, while comparing with false
  // asks for a skipped video.
  std::optional<bool> ended;
};

TEST_F(AdsPresentation, HeadlessAVideoEndsWatchedAndAnInterstitialClosesAtTheFramesEnd) {
  Video();
  EXPECT_FALSE(ended) << "not inside the call that showed it";
  world.StepFrames(1);
  EXPECT_EQ(ended, true);
  std::string advertiser;
  ads().ShowInterstitial([&](const std::string& from) { advertiser = from; });
  world.StepFrames(1);
  EXPECT_EQ(advertiser, "Placeholder");
  EXPECT_TRUE(ui().CanvasesOnScreen().empty()) << "nothing is drawn headless";
}

TEST_F(AdsPresentation, InTheWindowAPlaceholderStandsForTheAdUntilItsTimeOrUntilClosed) {
  ads().presentation = Presentation::Placeholder;
  Video();
  world.StepFrames(1);
  EXPECT_TRUE(ui().IsShown("Ad Placeholder"));
  EXPECT_EQ(ui().ShownText("Ad Placeholder Title"), "Advertisement placeholder");
  // With one frame already stepped, slightly less than a second is left, which the countdown
  // rounds up to 1.
  world.StepSeconds(Ads::kRewardedVideoSeconds - 1);
  EXPECT_FALSE(ended);
  EXPECT_EQ(ui().ShownText("Ad Placeholder Countdown"), "Ends in 1 s");
  world.StepSeconds(1.1f);
  EXPECT_EQ(ended, true) << "watched to its end";
  // The result comes first; one more frame passes before the placeholder must be gone.
  world.StepFrames(1);
  EXPECT_FALSE(ui().IsShown("Ad Placeholder"));

  Video();
  world.StepSeconds(3);
  ASSERT_TRUE(ui().Press("Ad Placeholder Close"));
  EXPECT_EQ(ended, false) << "closed early, a video is skipped";
  // A whole video's length passes after the close; a timer still running would turn false into
  // true.
  world.StepSeconds(Ads::kRewardedVideoSeconds);
  EXPECT_EQ(ended, false) << "and ends only once";

  ads().ShowBanner(platform::ads::BannerType::Smart, platform::ads::BannerPosition::Bottom);
  world.StepFrames(2);
  EXPECT_EQ(ui().ShownText("Ad Banner Label"), "Advertisement banner placeholder");
  ads().HideBanner();
  world.StepFrames(2);
  EXPECT_FALSE(ui().IsShown("Ad Banner Strip"));
}

}  // namespace
