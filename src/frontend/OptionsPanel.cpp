/*
 * Fills the panel's controls from the stored settings and carries the player's changes to the game
 * and back to the store. For fog, sensitivity, quality and shadows, Start sets the control without
 * notifying and then calls its handler itself, so startup and a later change share one path. A
 * control may be missing, and its handler then does nothing.
 */
#include "frontend/OptionsPanel.h"

#include "core/AudioManager.h"
#include "core/m_PrefsHandler.h"
#include "frontend/SceneFog.h"
#include "platform/audio.h"
#include "platform/quality_settings.h"
#include "platform/world.h"

namespace game {

namespace {
constexpr const char* kSensitivity = "SensX";
constexpr const char* kQuality = "QualitySettingsS";
constexpr const char* kShadows = "ShadowsS";
constexpr const char* kVolume = "musicVolume";
// The game settings' own keys for the same choices.
constexpr const char* kSettingsQuality = "quality";
constexpr const char* kSettingsVolume = "Volume";

// Hard, low-resolution shadows close to the camera.
void ApplyShadows(platform::World& world, bool on) {
  auto& shadows = world.system<platform::QualitySettings>().shadowSettings;
  // Switching off touches only the quality; the other values stay as they were and are set afresh
  // when shadows come back on.
  if (!on) {
    shadows.quality = platform::ShadowQuality::Disable;
    return;
  }
  shadows.shadowmaskMode = platform::ShadowmaskMode::Shadowmask;
  shadows.quality = platform::ShadowQuality::HardOnly;
  shadows.resolution = platform::ShadowResolution::Low;
  shadows.projection = platform::ShadowProjection::CloseFit;
  shadows.distance = 40;
  shadows.nearPlaneOffset = 2;
  shadows.cascades = 1;
}
}  // namespace

void OptionsPanel::Start() {
  StartFirst();
  auto& prefs = world().prefs();

  if (auto fog = SceneFog::Stored(world(), fogTrue); fog && fogtoggle) fogtoggle->SetIsOnWithoutNotify(*fog);
  FogChangedboolean();

  if (mousesenseslider)
    mousesenseslider->SetValueWithoutNotify(prefs.HasKey(kSensitivity) ? prefs.GetFloat(kSensitivity) : 1.0f);
  mousesenschanged();
  if (dropdownquality)
    dropdownquality->SetValueWithoutNotify(prefs.HasKey(kQuality) ? prefs.GetInt(kQuality)
                                                                  : platform::QualitySettings::kDefaultLevel);
  // Quality goes before shadows because a level brings its own. The toggle still holds the scene's
  // state here; the stored choice is applied at the end of Start.
  DropDownChange();

  // Seeded first, so that Load finds a value and the slider stands at 1 on a first run.
  if (!prefs.HasKey(kVolume)) prefs.SetFloat(kVolume, 1);
  Load();

  const std::string shadows = prefs.HasKey(kShadows) ? prefs.GetString(kShadows) : shadowsByDefault() ? "Trye" : "Frye";
  // Any other stored string leaves the toggle as the scene set it, and ShadowsChangedboolean then
  // stores that state as one of these two words.
  if (shadowstoggle && (shadows == "Trye" || shadows == "Frye")) shadowstoggle->SetIsOnWithoutNotify(shadows == "Trye");
  ShadowsChangedboolean();
}

void OptionsPanel::FogChangedboolean() {
  if (fogtoggle) SceneFog::Switch(world(), fogtoggle->isOn());
}

void OptionsPanel::mousesenschanged() {
  if (mousesenseslider) world().prefs().SetFloat(kSensitivity, mousesenseslider->value());
}

void OptionsPanel::DropDownChange() {
  if (!dropdownquality) return;
  auto& quality = world().system<platform::QualitySettings>();
  quality.SetQualityLevel(dropdownquality->value());
  // Stores the level read back from the settings, not the dropdown's value, so both keys hold the
  // level in force.
  world().prefs().SetInt(kQuality, quality.GetQualityLevel());
  m_PrefsHandler::SetInt(kSettingsQuality, quality.GetQualityLevel());
  // A level brings its own shadows; the panel's choice stands over them.
  if (shadowstoggle) ApplyShadows(world(), shadowstoggle->isOn());
}

void OptionsPanel::ShadowsChangedboolean() {
  if (!shadowstoggle) return;
  ApplyShadows(world(), shadowstoggle->isOn());
  world().prefs().SetString(kShadows, shadowstoggle->isOn() ? "Trye" : "Frye");
}

void OptionsPanel::ChangeVolume() {
  if (!audioslider) return;
  const float volume = audioslider->value();
  platform::AudioListener::SetVolume(world(), volume);
  // The volume keeper hands its own value to the listener every step.
  AudioManager::volume(volume);
  Save();
}

void OptionsPanel::Load() {
  if (audioslider) audioslider->SetValueWithoutNotify(world().prefs().GetFloat(kVolume));
}

void OptionsPanel::Save() {
  if (!audioslider) return;
  world().prefs().SetFloat(kVolume, audioslider->value());
  m_PrefsHandler::SetFloat(kSettingsVolume, audioslider->value());
}

}  // namespace game
