/*
 * Passes ad requests to the world's ads package and brings the results back to the component that
 * asked. Rewarded videos end in the virtual CompleteMethod, which derived components override;
 * interstitials end in a debug log line.
 */
#include "frontend/AdsUser.h"

#include "platform/ads/ads.h"

namespace game {

void AdsUser::Awake() {
  if (setsUpAds_) platform::ads::Ads::Of(world()).InitializeIfConsentSet();
}

void AdsUser::CompleteMethod(bool) {}

void AdsUser::ShowInterstitial() {
  // The callback holds a reference it can test, because this component may be destroyed before the
  // ad ends.
  platform::Ref<AdsUser> self = Self<AdsUser>();
  platform::ads::Ads::Of(world()).ShowInterstitial([self](const std::string& advertiser) {
    if (self) self->InterstitialClosed(advertiser);
  });
}

void AdsUser::ShowRewardedAd() {
  platform::Ref<AdsUser> self = Self<AdsUser>();
  platform::ads::Ads::Of(world()).ShowRewardedVideo([self](bool completed) {
    if (self) self->CompleteMethod(completed);
  });
}

void AdsUser::LogReward() const { world().log().Info("Give reward"); }
void AdsUser::LogSkipped() const { world().log().Info("Ad skipped -> no reward for you"); }

void AdsUser::InterstitialClosed(const std::string& advertiser) {
  auto& ads = platform::ads::Ads::Of(world());
  // Outside debug mode a closed interstitial leaves no trace.
  if (!ads.debug) return;
  const std::string line = "Interstitial closed from: " + advertiser + " -> Resume Game ";
  world().log().Info(line);
  ads.WriteDebug(line);
}

}  // namespace game
