#pragma once
// The bottom banner: `bannerAds` shows it when its scene starts, if one is
// available; both hide it when their object goes.

#include "frontend/AdsUser.h"

namespace game {

class UpbannerAds : public AdsUser {
 public:
  static void Describe(platform::TypeInfo<UpbannerAds>& t);
  void OnDestroy() override;
};

class bannerAds : public UpbannerAds {
 public:
  static void Describe(platform::TypeInfo<bannerAds>& t);
  void Start() override;
};

}  // namespace game
