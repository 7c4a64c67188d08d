/*
 * Holds the fixed table of quality levels and switches between them, rebuilding the shadow
 * settings from defaults on each switch.
 */
#include "platform/quality_settings.h"

#include <algorithm>

namespace platform {

const std::vector<QualityLevel>& QualitySettings::levels() {
  static const std::vector<QualityLevel> kLevels = {
      {"Very Low", false, false}, {"Low", false, true},      {"Medium", true, true},
      {"High", true, true},       {"Very High", true, true}, {"Ultra", true, true},
  };
  return kLevels;
}

std::vector<std::string> QualitySettings::names() {
  std::vector<std::string> n;
  for (const auto& l : levels()) n.push_back(l.name);
  return n;
}

void QualitySettings::SetQualityLevel(int index) {
  // IncreaseLevel at 5 asks for 6 and stays at 5. Even then the next line discards the game's own
  // shadow changes.
  level_ = std::clamp(index, 0, static_cast<int>(levels().size()) - 1);
  shadowSettings = ShadowSettings{};
  if (!levels()[static_cast<size_t>(level_)].shadows) shadowSettings.quality = ShadowQuality::Disable;
}

}  // namespace platform
