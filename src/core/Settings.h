#pragma once
// The player's live settings: look sensitivity (base and live), graphics
// quality and keyboard layout, kept in the preferences store and shown on the
// settings panel of the login scene, the lobby or the match HUD.

#include <string>

#include "platform/behaviour.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/world_local.h"

namespace game {

enum class KeyboardStyle { wasd = 0, zqsd = 1 };

class Settings : public platform::Behaviour {
 public:
  static constexpr float kMinSensitivity = 0.1f;
  static constexpr float kMaxSensitivity = 10;
  static constexpr int kDefaultQuality = 3;

  static inline platform::WorldLocal<platform::Ref<Settings>> instance;

  float realSensitivity = 2;  // used when the stored sensitivity is 0
  float OriginalSensitivity = 0;
  platform::Ref<platform::ui::Slider> SensitivitySider;  // the login scene's
  bool IsInGame = false;
  platform::Ref<platform::ui::Text> QualityLevel;  // the login scene's
  float Sensitivity = 1.5f;                        // live, read by the look components
  KeyboardStyle style = KeyboardStyle::wasd;

  static void Describe(platform::TypeInfo<Settings>& t);
  void Awake() override { instance = Self<Settings>(); }
  void Start() override { OnStart(); }

  // Applies the stored settings; the connection menu runs it again after every scene load.
  void OnStart();
  void ApplyFeedback();
  void SetNextQualityLevel();
  void SetPreviousQualityLevel();
  void UpdateSensitivity(float sens);
  void UpdateKeyboardStyle(KeyboardStyle s);

  // The layout the scene's settings apply when it starts: the stored one, else the live one.
  static KeyboardStyle CurrentStyle();

 private:
  bool InSingleplayerMenus() const;
  bool InLogin() const;
  platform::Ref<platform::ui::Text> QualityText() const;
  platform::Ref<platform::ui::Slider> SensitivitySlider() const;
  void StepQuality(int step);
};

}  // namespace game
