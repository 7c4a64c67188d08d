#pragma once
// The advertisement mediation of one world. Nothing serves ads here: it records that the game asked to
// be set up, the user's consent, the banner it asked for and the full-screen ad on screen. How a shown
// ad ends depends on where the game runs: headless it ends at once (a video watched to its end); in the
// window a placeholder panel says what it stands for and ends it after the time the ad would take, or
// when the player closes it; in tests that script the other side, it ends when the test says so.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/placeholder.h"
#include "platform/world.h"

namespace platform::ads {

enum class BannerType { Standard, Smart };  // Smart: as wide as the screen
enum class BannerPosition { Top, Bottom };
enum class Presentation { Instant, Placeholder, Scripted };

class Ads : public WorldSystem {
 public:
  // Called with the name of the advertiser whose interstitial the player closed.
  using InterstitialClosed = std::function<void(const std::string& advertiser)>;
  // Called with whether the player watched the video to its end.
  using RewardedVideoEnded = std::function<void(bool completed)>;

  explicit Ads(World& world) : world_(world) {}
  static Ads& Of(World& world) { return world.system<Ads>(); }

  Presentation presentation = Presentation::Instant;
  // How long the placeholder stands for each kind of ad, in seconds of real time.
  static constexpr float kInterstitialSeconds = 5;
  static constexpr float kRewardedVideoSeconds = 15;

  // Safe to call again: the first call sets the mediation up, later ones do nothing.
  void Initialize() { initialized_ = true; }
  bool initialized() const { return initialized_; }
  // Sets the mediation up only once the user has answered the consent question.
  void InitializeIfConsentSet() {
    if (UserConsentWasSet()) Initialize();
  }

  // Whether ads may be personalised for this user; unset until the user answers.
  bool UserConsentWasSet() const { return consent_.has_value(); }
  void SetUserConsent(bool consent) { consent_ = consent; }
  std::optional<bool> userConsent() const { return consent_; }

  bool IsBannerAvailable() const { return initialized_ && bannerAvailable_; }
  void ShowBanner(BannerType type, BannerPosition position) {
    banner_ = type;
    bannerPosition_ = position;
  }
  void HideBanner() { banner_.reset(); }
  // The banner asked for, if any.
  std::optional<BannerType> banner() const { return banner_; }
  BannerPosition bannerPosition() const { return bannerPosition_; }

  // Shown only when set up and one is available; otherwise nothing shows and the callback never comes.
  void ShowInterstitial(InterstitialClosed closed);
  void ShowRewardedVideo(RewardedVideoEnded ended);
  bool interstitialShowing() const { return static_cast<bool>(interstitialClosed_); }
  bool rewardedVideoShowing() const { return static_cast<bool>(videoEnded_); }

  // The package's debug switch and its on-screen debug writer.
  bool debug = false;
  void WriteDebug(std::string line) { debugLines_.push_back(std::move(line)); }
  const std::vector<std::string>& debugLines() const { return debugLines_; }

  // The mediation's side.
  void SetBannerAvailable(bool available) { bannerAvailable_ = available; }
  void SetInterstitialAvailable(bool available) { interstitialAvailable_ = available; }
  void SetRewardedVideoAvailable(bool available) { videoAvailable_ = available; }
  // The player closes the interstitial on screen, if any.
  void CloseInterstitial(const std::string& advertiser);
  // The video on screen, if any, ends: watched to the end or skipped.
  void EndRewardedVideo(bool completed);

  void UpdateEnd() override;

 private:
  void Present(const std::string& what, float seconds);
  void EndShown(bool toTheEnd);

  World& world_;
  PlaceholderPanel panel_;
  PlaceholderBanner bannerStrip_;
  // When the ad on screen ends by itself; an instant one at this frame's end.
  std::optional<double> endsAt_;
  bool initialized_ = false;
  std::optional<bool> consent_;
  std::optional<BannerType> banner_;
  BannerPosition bannerPosition_ = BannerPosition::Bottom;
  bool bannerAvailable_ = true;
  bool interstitialAvailable_ = true;
  bool videoAvailable_ = true;
  InterstitialClosed interstitialClosed_;
  RewardedVideoEnded videoEnded_;
  std::vector<std::string> debugLines_;
};

}  // namespace platform::ads
