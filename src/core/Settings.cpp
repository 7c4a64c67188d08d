/*
 * Loads, applies and stores the player's sensitivity, graphics quality and movement keys. OnStart
 * takes the stored values into the fields, the quality system, the input and the visible controls;
 * the setters apply a change and write it to the preferences at once. The text and slider in use
 * depend on the place: the object's own in the login scene, those of IngameInterface when IsInGame
 * is set, otherwise those of LobbyInterface.
 */
#include "core/Settings.h"

#include "core/m_PrefsHandler.h"
#include "hud/IngameInterface.h"
#include "match/LobbyInterface.h"
#include "platform/field_codec.h"
#include "platform/quality_settings.h"
#include "platform/scene.h"

namespace game {

namespace {
constexpr const char* kSensitivityKey = "sensitivity";
constexpr const char* kQualityKey = "quality";
constexpr const char* kKeyboardStyleKey = "KeyboardStyle";
}  // namespace

void Settings::Describe(platform::TypeInfo<Settings>& t) {
  t.field("realSensitivity", &Settings::realSensitivity)
      .field("OriginalSensitivity", &Settings::OriginalSensitivity)
      .field("SensitivitySider", &Settings::SensitivitySider)
      .field("IsInGame", &Settings::IsInGame)
      .field("QualityLevel", &Settings::QualityLevel)
      .field("Sensitivity", &Settings::Sensitivity)
      .field("style", &Settings::style)
      .message("OnStart", &Settings::OnStart)
      .message("ApplyFeedback", &Settings::ApplyFeedback)
      .message("SetNextQualityLevel", &Settings::SetNextQualityLevel)
      .message("SetPreviousQualityLevel", &Settings::SetPreviousQualityLevel)
      .message("UpdateSensitivity", &Settings::UpdateSensitivity);
}
PLATFORM_COMPONENT(Settings);

bool Settings::InSingleplayerMenus() const {
  const std::string& scene = world().scenes().activeScene().name();
  return scene == "Singleplayer menu" || scene == "CampaignMenu";
}

bool Settings::InLogin() const { return world().scenes().activeScene().name() == "LOGIN"; }

// The login scene is tested first, so it wins over IsInGame. The result is null when the interface
// in question does not exist, and callers check for that.
platform::Ref<platform::ui::Text> Settings::QualityText() const {
  if (InLogin()) return QualityLevel;
  if (IsInGame) return IngameInterface::instance.get() ? IngameInterface::instance->QualityLevel : nullptr;
  return LobbyInterface::instance.get() ? LobbyInterface::instance->QualityLevel : nullptr;
}

platform::Ref<platform::ui::Slider> Settings::SensitivitySlider() const {
  if (InLogin()) return SensitivitySider;
  if (IsInGame) return IngameInterface::instance.get() ? IngameInterface::instance->Sensitivity : nullptr;
  return LobbyInterface::instance.get() ? LobbyInterface::instance->Sensitivity : nullptr;
}

void Settings::OnStart() {
  // The stored value is the player's: it is written only when there is none yet.
  if (!m_PrefsHandler::HasKey(kSensitivityKey)) m_PrefsHandler::SetFloat(kSensitivityKey, Sensitivity);
  // The single-player menus get no further than the stored sensitivity: no slider, quality or
  // keyboard style is applied there.
  if (InSingleplayerMenus()) return;

  float stored = m_PrefsHandler::GetFloat(kSensitivityKey, m_PrefsHandler::kNoDefaultFloat);
  // Zero counts as no choice made, so it is caught here and not clamped up to the minimum.
  if (stored == 0) {
    OriginalSensitivity = InLogin() ? 1.0f : 1.5f;
    Sensitivity = realSensitivity;
  } else {
    Sensitivity = OriginalSensitivity = platform::math::Clamp(stored, kMinSensitivity, kMaxSensitivity);
  }
  // Set without a notification, so that showing the loaded value does not count as a change made
  // by the player.
  if (auto slider = SensitivitySlider()) slider->SetValueWithoutNotify(Sensitivity);

  int quality = m_PrefsHandler::GetInt(kQualityKey, m_PrefsHandler::kNoDefault);
  world().system<platform::QualitySettings>().SetQualityLevel(quality == 0 ? kDefaultQuality : quality);
  // Comes after the quality level is set, because it shows the name of the level now active.
  ApplyFeedback();

  if (m_PrefsHandler::HasKey(kKeyboardStyleKey))
    UpdateKeyboardStyle(m_PrefsHandler::GetInt(kKeyboardStyleKey, m_PrefsHandler::kNoDefault) != 0 ? KeyboardStyle::zqsd
                                                                                                    : KeyboardStyle::wasd);
}

void Settings::ApplyFeedback() {
  if (InSingleplayerMenus()) return;
  if (auto text = QualityText()) text->text = world().system<platform::QualitySettings>().name();
}

void Settings::StepQuality(int step) {
  auto& quality = world().system<platform::QualitySettings>();
  quality.SetQualityLevel(quality.GetQualityLevel() + step);
  if (auto text = QualityText()) text->text = quality.name();
  // Stores the level read back from the quality system, not the sum asked for, so the preference
  // matches what is really in force after a step at either end.
  m_PrefsHandler::SetInt(kQualityKey, quality.GetQualityLevel());
}

void Settings::SetNextQualityLevel() { StepQuality(1); }
void Settings::SetPreviousQualityLevel() { StepQuality(-1); }

// Clamped before anything is kept, so the fields and the preference hold the same value within the
// range.
void Settings::UpdateSensitivity(float sens) {
  sens = platform::math::Clamp(sens, kMinSensitivity, kMaxSensitivity);
  Sensitivity = OriginalSensitivity = sens;
  m_PrefsHandler::SetFloat(kSensitivityKey, sens);
}

// OnStart also passes the stored style through here, so a loaded style reaches the input by the
// same path as a new choice; the preference is then written again.
void Settings::UpdateKeyboardStyle(KeyboardStyle s) {
  m_PrefsHandler::SetInt(kKeyboardStyleKey, static_cast<int>(s));
  style = s;
  world().input().SetMovementKeys(s == KeyboardStyle::zqsd ? platform::MovementKeys::ZQSD : platform::MovementKeys::WASD);
}

// The stored style comes first, so this works without a live Settings object; the live one is
// asked only when nothing is stored, and wasd is the last resort. Any stored number but 0 means
// zqsd, as in OnStart.
KeyboardStyle Settings::CurrentStyle() {
  if (m_PrefsHandler::HasKey(kKeyboardStyleKey))
    return m_PrefsHandler::GetInt(kKeyboardStyleKey, m_PrefsHandler::kNoDefault) != 0 ? KeyboardStyle::zqsd : KeyboardStyle::wasd;
  platform::Ref<Settings> live = instance.get();
  return live ? live->style : KeyboardStyle::wasd;
}

}  // namespace game
