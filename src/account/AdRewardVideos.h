#pragma once
// Rewarded videos that pay "XP" on the display counter or a level.

#include "frontend/AdsUser.h"

namespace game {

// 1000 "XP" for a video watched to the end, 5 for one skipped.
class RewardXP : public AdsUser {
 public:
  static void Describe(platform::TypeInfo<RewardXP>& t);
  void ShowRewardedVideo() { ShowRewardedAd(); }
  // 1000 "XP" without an ad, for testing builds.
  void ShowFREE_XP();
  void CompleteMethod(bool completed) override;
};

// 1000 "XP" for a video watched to the end.
class r_XPRewarded : public AdsUser {
 public:
  static void Describe(platform::TypeInfo<r_XPRewarded>& t);
  void ShowRewardedVideo() { ShowRewardedAd(); }
  // 1000 "XP" without an ad, for testing builds.
  void XXXXPPPPPtestttt();
  void CompleteMethod(bool completed) override;
};

// Shows no video; its test handler adds to the plain "XP" key.
class r_XPRewardedv1 : public AdsUser {
 public:
  r_XPRewardedv1() : AdsUser(false) {}
  static void Describe(platform::TypeInfo<r_XPRewardedv1>& t);
  void ShowRewardedVideo() {}
  void XXXXPPPPPtestttt();
};

// One level for a video watched to the end.
class r_RankUPRewardControllercv1 : public AdsUser {
 public:
  static void Describe(platform::TypeInfo<r_RankUPRewardControllercv1>& t);
  void ShowRewardedVideo() { ShowRewardedAd(); }
  void CompleteMethod(bool completed) override;
};

}  // namespace game
