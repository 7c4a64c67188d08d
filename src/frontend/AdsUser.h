#pragma once
// What the scene components that show ads share: they set the ads package up
// when they are created (once the player has answered the consent question),
// show interstitials and rewarded videos, and hear how those end.

#include <string>

#include "platform/behaviour.h"

namespace game {

class AdsUser : public platform::Behaviour {
 public:
  void Awake() override;

  // The player watched the rewarded video to its end, or skipped it.
  virtual void CompleteMethod(bool completed);

 protected:
  explicit AdsUser(bool setsUpAds = true) : setsUpAds_(setsUpAds) {}
  void ShowInterstitial();
  void ShowRewardedAd();
  // The same two lines for every reward and every skip.
  void LogReward() const;
  void LogSkipped() const;

 private:
  void InterstitialClosed(const std::string& advertiser);
  bool setsUpAds_;
};

}  // namespace game
