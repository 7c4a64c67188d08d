/*
 * Pays the player for rewarded ads, with the amount and target chosen by which component handles
 * the outcome. Handlers are reached through the message names registered in Describe; an ad
 * started by ShowRewardedVideo ends in CompleteMethod, whose flag tells a watched video from a
 * skipped one. The payment itself is left to AdRewards, so no balance is kept here.
 */
#include "account/AdRewardVideos.h"

#include "account/AdRewards.h"
#include "platform/field_codec.h"

namespace game {

namespace {
constexpr int kVideoXP = 1000;
}

void RewardXP::Describe(platform::TypeInfo<RewardXP>& t) {
  t.message("ShowRewardedVideo", &RewardXP::ShowRewardedVideo)
      .message("ShowFREE_XP", &RewardXP::ShowFREE_XP)
      .message("CompleteMethod", &RewardXP::CompleteMethod);
}
PLATFORM_COMPONENT(RewardXP);

void RewardXP::ShowFREE_XP() { AdRewards::AddXP(kVideoXP); }

// A skipped video takes the same path with a smaller amount: from 200, a finished one leaves 1200
// and a skipped one 205.
void RewardXP::CompleteMethod(bool completed) { AdRewards::AddXP(completed ? kVideoXP : 5); }

void r_XPRewarded::Describe(platform::TypeInfo<r_XPRewarded>& t) {
  t.message("ShowRewardedVideo", &r_XPRewarded::ShowRewardedVideo)
      .message("XXXXPPPPPtestttt", &r_XPRewarded::XXXXPPPPPtestttt)
      .message("CompleteMethod", &r_XPRewarded::CompleteMethod);
}
PLATFORM_COMPONENT(r_XPRewarded);

void r_XPRewarded::XXXXPPPPPtestttt() { AdRewards::AddXP(kVideoXP); }

void r_XPRewarded::CompleteMethod(bool completed) {
  // Leaving here keeps a skipped video from being logged as a reward or paid.
  if (!completed) return LogSkipped();
  LogReward();
  AdRewards::AddXP(kVideoXP);
}

void r_XPRewardedv1::Describe(platform::TypeInfo<r_XPRewardedv1>& t) {
  t.message("ShowRewardedVideo", &r_XPRewardedv1::ShowRewardedVideo)
      .message("XXXXPPPPPtestttt", &r_XPRewardedv1::XXXXPPPPPtestttt);
}
PLATFORM_COMPONENT(r_XPRewardedv1);

// Bypasses the prefixed counter, so the figure that AddXP feeds does not move.
void r_XPRewardedv1::XXXXPPPPPtestttt() { AdRewards::AddPlainXP(kVideoXP); }

void r_RankUPRewardControllercv1::Describe(platform::TypeInfo<r_RankUPRewardControllercv1>& t) {
  t.message("ShowRewardedVideo", &r_RankUPRewardControllercv1::ShowRewardedVideo)
      .message("CompleteMethod", &r_RankUPRewardControllercv1::CompleteMethod);
}
PLATFORM_COMPONENT(r_RankUPRewardControllercv1);

// Through the account, so that its next level-up does not write the old level back over the reward.
void r_RankUPRewardControllercv1::CompleteMethod(bool completed) {
  if (!completed) return LogSkipped();
  AdRewards::RaiseLevel();
  world().log().Info("Give XP reward");
}

}  // namespace game
