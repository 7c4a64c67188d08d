#pragma once
// Interstitials on the way out of a screen, and rewarded videos that raise
// the current account's level when watched to the end.

#include "frontend/AdsUser.h"

namespace game {

class InterstitialNotShow : public AdsUser {
 public:
  static void Describe(platform::TypeInfo<InterstitialNotShow>& t);
  void exitShowAds() { ShowInterstitial(); }
  void ShowRewardedVideo() { ShowRewardedAd(); }
  void CompleteMethod(bool completed) override;
};

class Interstitial : public InterstitialNotShow {
 public:
  static void Describe(platform::TypeInfo<Interstitial>& t);
  // A level without an ad, for testing builds.
  void ShowLevelUpFree();
  void ShowLEVELtest();
};

// Shows an interstitial as soon as its scene starts; its videos pay nothing.
class Interstitial_OnStart : public AdsUser {
 public:
  static void Describe(platform::TypeInfo<Interstitial_OnStart>& t);
  void Start() override;
  void exitShowAds() { ShowInterstitial(); }
  void ShowRewardedVideo() { ShowRewardedAd(); }
  void CompleteMethod(bool completed) override;
};

}  // namespace game
