#pragma once
// The graphics quality levels of the platform: their names, the current one
// (level 3 until set), the shadows it casts and whether it draws fog, which
// the renderer applies. Choosing a level resets the shadows to the level's.

#include <string>
#include <vector>

#include "platform/world_system.h"

namespace platform {

class World;

struct QualityLevel {
  std::string name;
  bool shadows = false;
  bool fog = false;
};

enum class ShadowQuality { Disable, HardOnly, All };
enum class ShadowResolution { Low, Medium, High, VeryHigh };
enum class ShadowProjection { CloseFit, StableFit };
enum class ShadowmaskMode { Shadowmask, DistanceShadowmask };

struct ShadowSettings {
  ShadowQuality quality = ShadowQuality::All;
  ShadowResolution resolution = ShadowResolution::Medium;
  ShadowProjection projection = ShadowProjection::StableFit;
  float distance = 60;        // metres in front of the camera that receive shadows
  float nearPlaneOffset = 3;  // metres
  int cascades = 2;
  ShadowmaskMode shadowmaskMode = ShadowmaskMode::DistanceShadowmask;
};

class QualitySettings : public WorldSystem {
 public:
  static constexpr int kDefaultLevel = 3;

  explicit QualitySettings(World&) { SetQualityLevel(kDefaultLevel); }

  static const std::vector<QualityLevel>& levels();
  static std::vector<std::string> names();

  int GetQualityLevel() const { return level_; }
  // Out-of-range levels are clamped to the list.
  void SetQualityLevel(int index);
  void IncreaseLevel() { SetQualityLevel(level_ + 1); }
  void DecreaseLevel() { SetQualityLevel(level_ - 1); }

  const std::string& name() const { return levels()[static_cast<size_t>(level_)].name; }
  bool shadows() const { return shadowSettings.quality != ShadowQuality::Disable; }
  bool fog() const { return levels()[static_cast<size_t>(level_)].fog; }

  // The current level's until the game changes them.
  ShadowSettings shadowSettings;

 private:
  int level_ = kDefaultLevel;
};

}  // namespace platform
