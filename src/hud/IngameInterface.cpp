/*
 * Drives the match HUD: upgrade points with their gain popup, the weapon name and picture, and the
 * vehicle crosshair. Awake publishes the instance and switches the component off outside a room;
 * Start opens the first screen and fills the scoreboard. Point changes come in through
 * upgradePoints, which announces a gain, or AddUpgradePointsQuietly, which does not. Both update
 * one running total and redraw it through ShowUpgradePoints.
 */
#include "hud/IngameInterface.h"

#include <string>

#include "core/eztimer.h"
#include "match/ScoreBoard.h"
#include "match/ScoreboardDM.h"
#include "net/RoomProtocol.h"
#include "net/RoomScores.h"
#include "platform/ads/ads.h"
#include "platform/field_codec.h"
#include "platform/net/network.h"
#include "platform/resources.h"

namespace game {

namespace {

// Measured in real seconds, not game time.
constexpr float kGainPopupSeconds = 2;

}  // namespace

void IngameInterface::Describe(platform::TypeInfo<IngameInterface>& t) {
  t.field("TDMBestTeamKills", &IngameInterface::TDMBestTeamKills)
      .field("deathUIText", &IngameInterface::deathUIText)
      .field("restartTimer", &IngameInterface::restartTimer)
      .field("expForKillText", &IngameInterface::expForKillText)
      .field("upgradePointsText", &IngameInterface::upgradePointsText)
      .field("m_WeaponIcon", &IngameInterface::m_WeaponIcon)
      .field("m_WeaponNameText", &IngameInterface::m_WeaponNameText)
      .field("Menu", &IngameInterface::Menu)
      .field("Scores", &IngameInterface::Scores)
      .field("ScoresDM", &IngameInterface::ScoresDM)
      .field("Settings", &IngameInterface::Settings)
      .field("TimeAndScoresTDM", &IngameInterface::TimeAndScoresTDM)
      .field("TimeAndScoresDM", &IngameInterface::TimeAndScoresDM)
      .field("WinMatch", &IngameInterface::WinMatch)
      .field("LoseMatch", &IngameInterface::LoseMatch)
      .field("DrawMatch", &IngameInterface::DrawMatch)
      .field("WinScreen", &IngameInterface::WinScreen)
      .field("ScoreBoard", &IngameInterface::ScoreBoard)
      .field("DMBoard", &IngameInterface::DMBoard)
      .field("Time", &IngameInterface::Time)
      .field("TeamAScore", &IngameInterface::TeamAScore)
      .field("TeamBScore", &IngameInterface::TeamBScore)
      .field("TimeDM", &IngameInterface::TimeDM)
      .field("BestPlayerScore", &IngameInterface::BestPlayerScore)
      .field("BestPlayerKills", &IngameInterface::BestPlayerKills)
      .field("QualityLevel", &IngameInterface::QualityLevel)
      .field("Sensitivity", &IngameInterface::Sensitivity)
      .field("nadeCount", &IngameInterface::nadeCount)
      .field("WinText", &IngameInterface::WinText)
      .field("WinSound", &IngameInterface::WinSound)
      .field("LoseSound", &IngameInterface::LoseSound)
      .field("DrawSound", &IngameInterface::DrawSound)
      .field("VehicleCrosshair", &IngameInterface::VehicleCrosshair)
      .field("ReloadingSprite", &IngameInterface::ReloadingSprite);
}
PLATFORM_COMPONENT(IngameInterface);

void IngameInterface::Awake() {
  platform::ads::Ads::Of(world()).Initialize();
  // Set before the room check, so the instance can be reached even where the component is
  // disabled.
  instance = Self<IngameInterface>();
  if (!platform::net::Network::Of(world()).client().InRoom()) {
    SetEnabled(false);
    return;
  }
  // In gun game the counter's parent is hidden, which takes the whole grenade display away and not
  // just the number.
  if (room::IsMode(world(), protocol::mode::GunGame) && nadeCount)
    if (auto* parent = nadeCount->transform().parent()) parent->gameObject().SetActive(false);
}

void IngameInterface::Start() {
  // A match opens on the scoreboard.
  SetScreen(1);
  FeedScoreboard();
}

void IngameInterface::upgradePoints(int value) {
  // The argument is the new total, not the gain. Going from 100 to 150 shows "+$50"; an equal or
  // lower total changes the figure without a popup.
  if (value > _upgradePoints) {
    std::string line = "+$" + std::to_string(value - _upgradePoints);
    if (headshot) {
      line += "<color=red> HEADSHOT !!!</color>";
      // The mark is used up by the gain that shows it, so the next kill is not called a headshot
      // as well. A call without a gain leaves it set.
      headshot = false;
    }
    if (expForKillText) {
      expForKillText->text = line;
      expForKillText->gameObject().SetActive(true);
      StartRoutine(HideGainPopup());
    }
  }
  // Stored only after the popup text is built, since the gain is the difference from the old
  // total.
  _upgradePoints = value;
  ShowUpgradePoints();
}

void IngameInterface::AddUpgradePointsQuietly(int gain) {
  // Takes a gain rather than a total, unlike upgradePoints: 50 added to 100 gives 150. The
  // headshot mark is not touched.
  _upgradePoints += gain;
  ShowUpgradePoints();
}

void IngameInterface::ShowUpgradePoints() {
  // Shows the whole total despite the plus sign; the space after the dollar sign sets it apart
  // from the popup's text.
  if (upgradePointsText) upgradePointsText->text = "+$ " + std::to_string(_upgradePoints);
}

platform::Routine IngameInterface::HideGainPopup() {
  // Real time, so that a pause does not hold the popup up.
  co_await platform::WaitForSecondsRealtime(kGainPopupSeconds);
  // Goes through the shared method, which checks the text again, as it may have gone during the
  // wait.
  HideExpForKillPopup();
}

void IngameInterface::HideExpForKillPopup() {
  if (expForKillText) expForKillText->gameObject().SetActive(false);
}

void IngameInterface::SetWeaponSelection(std::string weaponName) {
  if (m_WeaponIcon) {
    // Pictures are found by weapon name, so a weapon's name must match its file under GunImage.
    m_WeaponIcon->texture = world().resources().Load<platform::Texture>("GunImage/" + weaponName);
    // No picture shows nothing rather than a blank box.
    m_WeaponIcon->SetEnabled(static_cast<bool>(m_WeaponIcon->texture));
  }
  // The name is moved away last, because the picture's path above still needs it.
  if (m_WeaponNameText) m_WeaponNameText->text = std::move(weaponName);
}

void IngameInterface::ShowCrosshair(platform::ui::Sprite sprite) {
  if (!VehicleCrosshair) return;
  // The sprite is replaced before the image is enabled, so the previous crosshair is not shown
  // again.
  VehicleCrosshair->sprite = std::move(sprite);
  VehicleCrosshair->SetEnabled(true);
}

void IngameInterface::HideCrosshair() {
  // Only the image is disabled; its sprite stays until ShowCrosshair sets another.
  if (VehicleCrosshair) VehicleCrosshair->SetEnabled(false);
}

}  // namespace game
