#include "platform/ads/ads.h"

namespace platform::ads {

void Ads::ShowInterstitial(InterstitialClosed closed) {
  if (initialized_ && interstitialAvailable_ && !interstitialShowing()) interstitialClosed_ = std::move(closed);
}

void Ads::ShowRewardedVideo(RewardedVideoEnded ended) {
  if (initialized_ && videoAvailable_ && !rewardedVideoShowing()) videoEnded_ = std::move(ended);
}

void Ads::CloseInterstitial(const std::string& advertiser) {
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
