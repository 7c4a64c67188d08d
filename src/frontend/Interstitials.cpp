/*
 * Publishes the ad handlers as messages and decides what the end of a rewarded video does. In
 * InterstitialNotShow, and in Interstitial through inheritance, a completed video raises the level
 * through AdRewards; Interstitial_OnStart only logs the outcome.
 */
#include "frontend/Interstitials.h"

#include "account/AdRewards.h"
#include "platform/field_codec.h"

namespace game {

namespace {
// T needs public members of these three names; Interstitial gets by with the ones it inherits.
template <class T>
void DescribeShows(platform::TypeInfo<T>& t) {
  t.message("exitShowAds", &T::exitShowAds)
      .message("ShowRewardedVideo", &T::ShowRewardedVideo)
      .message("CompleteMethod", &T::CompleteMethod);
}
}  // namespace

void InterstitialNotShow::Describe(platform::TypeInfo<InterstitialNotShow>& t) { DescribeShows(t); }
PLATFORM_COMPONENT(InterstitialNotShow);

void InterstitialNotShow::CompleteMethod(bool completed) {
  if (!completed) return LogSkipped();
  LogReward();
  AdRewards::RaiseLevel();
}

void Interstitial::Describe(platform::TypeInfo<Interstitial>& t) {
  DescribeShows(t);
  t.message("ShowLevelUpFree", &Interstitial::ShowLevelUpFree).message("ShowLEVELtest", &Interstitial::ShowLEVELtest);
}
PLATFORM_COMPONENT(Interstitial);

void Interstitial::ShowLevelUpFree() {
  LogReward();
  AdRewards::LevelUpFree();
}

// Makes the same AdRewards call as ShowLevelUpFree, but without LogReward.
void Interstitial::ShowLEVELtest() { AdRewards::LevelUpFree(); }

void Interstitial_OnStart::Describe(platform::TypeInfo<Interstitial_OnStart>& t) { DescribeShows(t); }
PLATFORM_COMPONENT(Interstitial_OnStart);

void Interstitial_OnStart::Start() {
  world().time().SetTargetFrameRate(300);
  ShowInterstitial();
}

void Interstitial_OnStart::CompleteMethod(bool completed) {
  if (completed) LogReward();
  else LogSkipped();
}

}  // namespace game
