#pragma once
// The advertisement mediation of one world. Nothing serves ads here yet: it records that the game
// asked to be set up, the user's consent and the banner it asked for, which later requests need.

#include <optional>

#include "platform/world.h"

namespace platform::ads {

enum class BannerType { Standard, Smart };  // Smart: as wide as the screen
enum class BannerPosition { Top, Bottom };

class Ads : public WorldSystem {
 public:
  explicit Ads(World&) {}
  static Ads& Of(World& world) { return world.system<Ads>(); }

  // Safe to call again: the first call sets the mediation up, later ones do nothing.
  void Initialize() { initialized_ = true; }
  bool initialized() const { return initialized_; }

  // Whether ads may be personalised for this user; unset until the user answers.
  bool UserConsentWasSet() const { return consent_.has_value(); }
  void SetUserConsent(bool consent) { consent_ = consent; }
  std::optional<bool> userConsent() const { return consent_; }

  void ShowBanner(BannerType type, BannerPosition position) {
    banner_ = type;
    bannerPosition_ = position;
  }
  // The banner asked for, if any.
  std::optional<BannerType> banner() const { return banner_; }
  BannerPosition bannerPosition() const { return bannerPosition_; }

 private:
  bool initialized_ = false;
  std::optional<bool> consent_;
  std::optional<BannerType> banner_;
  BannerPosition bannerPosition_ = BannerPosition::Bottom;
};

}  // namespace platform::ads
