/*
 * Runs one full-screen ad at a time, from request to callback. A Show method stores the callback
 * and Present sets an end time according to the presentation mode. UpdateEnd, which has to be
 * called regularly, compares that time with the clock and finishes the ad through EndShown.
 */
#include "platform/ads/ads.h"

namespace platform::ads {

namespace {
constexpr const char* kPlaceholderAdvertiser = "Placeholder";
}

void Ads::ShowInterstitial(InterstitialClosed closed) {
  // A refused request is dropped, and its callback is not called.
  if (!initialized_ || !interstitialAvailable_ || interstitialShowing() || rewardedVideoShowing()) return;
  interstitialClosed_ = std::move(closed);
  Present("An interstitial ad", kInterstitialSeconds);
}

void Ads::ShowRewardedVideo(RewardedVideoEnded ended) {
  if (!initialized_ || !videoAvailable_ || interstitialShowing() || rewardedVideoShowing()) return;
  videoEnded_ = std::move(ended);
  Present("A rewarded video", kRewardedVideoSeconds);
}

void Ads::Present(const std::string& what, float seconds) {
  const double now = world_.time().realtimeSinceStartup();
  switch (presentation) {
    case Presentation::Scripted:
      // No end time is set, so UpdateEnd leaves the ad open until CloseInterstitial or
      // EndRewardedVideo is called.
      return;
    case Presentation::Instant:
      // The next UpdateEnd finds no time left and ends the ad as watched to the end.
      endsAt_ = now;
      return;
    case Presentation::Placeholder:
      endsAt_ = now + seconds;
      // Closed before its time, a video counts as skipped.
      panel_.Open(world_, what, [this] { EndShown(false); });
      panel_.ShowSecondsLeft(static_cast<int>(seconds));
      return;
  }
}

void Ads::EndShown(bool toTheEnd) {
  endsAt_.reset();
  panel_.Close(world_);
  if (interstitialShowing()) CloseInterstitial(kPlaceholderAdvertiser);
  else EndRewardedVideo(toTheEnd);
}

void Ads::UpdateEnd() {
  if (presentation == Presentation::Placeholder) bannerStrip_.Show(world_, banner_.has_value());
  if (!endsAt_) return;
  const double left = *endsAt_ - world_.time().realtimeSinceStartup();
  // Rounds up for the viewer: 4.2 seconds left shows 5, and 0.3 shows 1.
  if (left <= 0) EndShown(true);
  else panel_.ShowSecondsLeft(static_cast<int>(left) + 1);
}

void Ads::CloseInterstitial(const std::string& advertiser) {
  // The member is emptied before the call, so a callback that requests another ad doesn't have its
  // new callback wiped.
  auto closed = std::move(interstitialClosed_);
  interstitialClosed_ = nullptr;
  if (closed) closed(advertiser);
}

void Ads::EndRewardedVideo(bool completed) {
  auto ended = std::move(videoEnded_);
  videoEnded_ = nullptr;
  if (ended) ended(completed);
}

}  // namespace platform::ads
