#pragma once
// The graphics quality levels of the platform: their names, the current one
// (level 3 until set), and the shadow and fog switches each implies, which
// the renderer applies.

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

class QualitySettings : public WorldSystem {
 public:
  static constexpr int kDefaultLevel = 3;

  explicit QualitySettings(World&) {}

  static const std::vector<QualityLevel>& levels();
  static std::vector<std::string> names();

  int GetQualityLevel() const { return level_; }
  // Out-of-range levels are clamped to the list.
  void SetQualityLevel(int index);
  void IncreaseLevel() { SetQualityLevel(level_ + 1); }
  void DecreaseLevel() { SetQualityLevel(level_ - 1); }

  const std::string& name() const { return levels()[static_cast<size_t>(level_)].name; }
  bool shadows() const { return levels()[static_cast<size_t>(level_)].shadows; }
  bool fog() const { return levels()[static_cast<size_t>(level_)].fog; }

 private:
  int level_ = kDefaultLevel;
};

}  // namespace platform
