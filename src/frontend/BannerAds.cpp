/*
 * Ties the ads package's banner to a scene object's life: shown at Start, hidden by the OnDestroy
 * that bannerAds inherits.
 */
#include "frontend/BannerAds.h"

#include "platform/ads/ads.h"
#include "platform/field_codec.h"

namespace game {

void UpbannerAds::Describe(platform::TypeInfo<UpbannerAds>&) {}
PLATFORM_COMPONENT(UpbannerAds);

void UpbannerAds::OnDestroy() { platform::ads::Ads::Of(world()).HideBanner(); }

void bannerAds::Describe(platform::TypeInfo<bannerAds>&) {}
PLATFORM_COMPONENT(bannerAds);

void bannerAds::Start() {
  auto& ads = platform::ads::Ads::Of(world());
  // Asked once only; a banner that becomes available later is not shown from here.
  if (ads.IsBannerAvailable()) ads.ShowBanner(platform::ads::BannerType::Smart, platform::ads::BannerPosition::Bottom);
}

}  // namespace game
